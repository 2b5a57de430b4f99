#pragma once

#include "AbstractSearchFileController.h"

#include <calyxdesk/CameraStruct.h>

#include <QString>

#include <memory>
#include <string>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {
class CBaseSearchFile;
class CSearchFileCamera;
} // namespace Retrova

namespace CalyxPlayWindow {

// Finds the recorded files of a camera in a time range.
class CSearchCameraFileController : public CAbstractSearchFileController
{
    Q_OBJECT
public:
    static constexpr int64_t kNoTime = -1;

    explicit CSearchCameraFileController(QObject* pParent = nullptr);
    ~CSearchCameraFileController() override;

    void InterruptSearch() override;
    void ClearFiles() override;
    bool GetFiles(std::vector<Retrova::CPlaybackFile*>& files) override;
    void ClearSearch() override;
    uint64_t CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) override;
    QString GetFailedText() override;

    // Every file of the range, for instant playback.
    bool SearchInstantPlaybackFiles(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End);
    bool SearchRecordFiles(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End, int iFileType,
                           int iATMInfoType, const QString& strCardNumber, int iTradeType, unsigned int uValue);
    // The last range of the last camera again, on a second library object.
    bool SearchRecordFilesAgain();

    // Trade types 1 to 10 pass; anything else is 0 (any).
    static int MapTradeType(int iTradeType);
    // Whether a file found overlaps [start, end] (seconds, bounds inclusive).
    bool HasFileAtTime(int64_t i64Start, int64_t i64End);

    void FreeSession();
    void FreeSessionAgain();

    calyxdesk::ICamera* GetCamera() const { return m_pCamera; }
    calyxdesk::CameraStruct GetCameraStruct() const { return m_cameraStruct; }
    int64_t GetStartTime() const { return m_i64Start; }
    int64_t GetEndTime() const { return m_i64End; }
    std::string GetSkyletSession() const { return m_strSkyletSession; }
    std::string GetSkyletSessionAgain() const { return m_strSkyletSessionAgain; }

private:
    // Keeps the camera and range, then starts the request on the search object.
    bool StartSearch(Retrova::CSearchFileCamera* pSearch, calyxdesk::ICamera* pCamera, int64_t i64Start,
                     int64_t i64End, int iFileType, int iATMInfoType, const std::string& strCardNumber,
                     int iTradeType, unsigned int uValue, bool bInstantStream);
    Retrova::CSearchFileCamera* Search() const;
    Retrova::CSearchFileCamera* SearchAgain();

    static constexpr int kAllFileTypes = 255;
    static constexpr int kAllLockTypes = 255;
    static constexpr unsigned int kAllEvents = 0xFFFFFFFFu;
    static constexpr int kSubStream = 1;

    std::unique_ptr<Retrova::CBaseSearchFile> m_pSearch;
    calyxdesk::ICamera* m_pCamera = nullptr;
    calyxdesk::CameraStruct m_cameraStruct;
    int64_t m_i64Start = kNoTime;
    int64_t m_i64End = kNoTime;
    std::string m_strSkyletSession;
    std::unique_ptr<Retrova::CBaseSearchFile> m_pSearchAgain;
    std::string m_strSkyletSessionAgain;
};

} // namespace CalyxPlayWindow
