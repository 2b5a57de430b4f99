#pragma once

#include <calyxdesk/CameraStruct.h>

class QWidget;

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

// The operator's playback rights on a camera; with bShow the host shows its refusal.
class CPlaybackPermission
{
public:
    static constexpr int kSnapshotRight = 3;
    static constexpr int kPlaybackRight = 7;
    static constexpr int kDownloadRight = 8;
    static constexpr int kRecordRight = 9;

    bool CheckPlaybackRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const;
    bool CheckRecordRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const;
    bool CheckSnapshotRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const;
    bool CheckDownloadRight(calyxdesk::ICamera* pCamera, QWidget* pParent, bool bShow) const;

private:
    // Without a camera nothing is asked.
    bool CheckCameraRight(int iRight, const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const;
};

} // namespace CalyxPlayWindow
