#pragma once

#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <ui/LiveViewPlaybackPlugin.h>

#include <cstdint>

namespace KorvanePlugin {

// Gives the preview tiles the camera of the host's encoding-device groups for an id.
class CAlarmHostLiveViewPlugin : public CalyxPlayWindow::CLiveViewControllerPlugin
{
public:
    calyxdesk::ICamera* GetCameraByID(int iCameraID) override;
};

// Gives the preview tiles the alarm's time window for instant playback.
class CAlarmHostLiveViewPlaybackPlugin : public CalyxPlayWindow::CLiveViewPlaybackPlugin
{
public:
    void SetStartTime(int64_t i64Time) { m_i64StartTime = i64Time; }
    void SetEndTime(int64_t i64Time) { m_i64EndTime = i64Time; }
    void SetPlayTime(int64_t i64Time) { m_i64PlayTime = i64Time; }

    int64_t GetStartTime() override { return m_i64StartTime; }
    int64_t GetEndTime() override { return m_i64EndTime; }
    int64_t GetPlayTime() override { return m_i64PlayTime; }

private:
    int64_t m_i64StartTime = 0;
    int64_t m_i64EndTime = 0;
    int64_t m_i64PlayTime = 0;
};

} // namespace KorvanePlugin
