#include "SearchCameraFileController.h"

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/TextConvert.h>
#include <retrova/PlaybackFile.h>
#include <retrova/SearchCameraRecordFilesParam.h>
#include <retrova/SearchFileCamera.h>

namespace CalyxPlayWindow {

namespace {

constexpr int kFirstTradeType = 1;
constexpr int kLastTradeType = 10;
constexpr int kAnyTradeType = 0;
constexpr int kNoATMInfo = 0;

int StreamType(int iRecordField, int iSubStream)
{
    return iRecordField == iSubStream ? iSubStream : 0;
}

} // namespace

CSearchCameraFileController::CSearchCameraFileController(QObject* pParent)
    : CAbstractSearchFileController(pParent)
    , m_pSearch(std::make_unique<Retrova::CSearchFileCamera>())
{
    m_pSearch->RegisterObserver(this);
}

CSearchCameraFileController::~CSearchCameraFileController()
{
    ClearSearch();
    if (m_pSearchAgain) {
        m_pSearchAgain->SyncUnregisterObserver(this);
        m_pSearchAgain.reset();
    }
    m_pSearch->SyncUnregisterObserver(this);
    m_pSearch.reset();
}

Retrova::CSearchFileCamera* CSearchCameraFileController::Search() const
{
    return static_cast<Retrova::CSearchFileCamera*>(m_pSearch.get());
}

Retrova::CSearchFileCamera* CSearchCameraFileController::SearchAgain()
{
    if (!m_pSearchAgain) {
        m_pSearchAgain = std::make_unique<Retrova::CSearchFileCamera>();
        m_pSearchAgain->RegisterObserver(this);
    }
    return static_cast<Retrova::CSearchFileCamera*>(m_pSearchAgain.get());
}

void CSearchCameraFileController::InterruptSearch()
{
    m_pSearch->InterruptSearch();
    // Both objects share the searching flag: a repeated search still running
    // would end the next one's.
    if (m_pSearchAgain)
        m_pSearchAgain->InterruptSearch();
}

void CSearchCameraFileController::ClearFiles()
{
    Search()->ClearFiles();
}

bool CSearchCameraFileController::GetFiles(std::vector<Retrova::CPlaybackFile*>& files)
{
    files.clear();
    if (IsSearching())
        return false;
    return m_pSearch->GetFiles(files);
}

void CSearchCameraFileController::ClearSearch()
{
    InterruptSearch();
    DeliverQueuedNotifications();
    emit SignalAboutToClearSearch();
    ClearFiles();
    m_pCamera = nullptr;
    m_cameraStruct = calyxdesk::CameraStruct();
    m_i64Start = kNoTime;
    m_i64End = kNoTime;
    emit SignalClearSearch();
}

uint64_t CSearchCameraFileController::CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End)
{
    if (!m_pSearch)
        return 0;
    return Search()->CalculateTotalSizeByTime(i64Start, i64End);
}

QString CSearchCameraFileController::GetFailedText()
{
    return tr("Failed to search file.");
}

bool CSearchCameraFileController::StartSearch(Retrova::CSearchFileCamera* pSearch, calyxdesk::ICamera* pCamera,
                                              int64_t i64Start, int64_t i64End, int iFileType, int iATMInfoType,
                                              const std::string& strCardNumber, int iTradeType, unsigned int uValue,
                                              bool bInstantStream)
{
    m_pCamera = pCamera;
    m_cameraStruct = pCamera->GetCameraStruct();
    m_i64Start = i64Start;
    m_i64End = i64End;
    const int iStreamType = StreamType(
        bInstantStream ? m_cameraStruct.iSubSearchStreamType : m_cameraStruct.iMainSearchStreamType, kSubStream);
    const Retrova::SearchCameraRecordFilesParam request(pCamera, i64Start, i64End, iStreamType, iFileType,
                                                        kAllLockTypes, iATMInfoType, strCardNumber, iTradeType,
                                                        uValue, false);
    SetSearching(pSearch->SearchRecordFiles(request));
    if (!IsSearching())
        ReportRefusedSearch(CalyxGUIToolkit::ConvertToUnicode(pCamera->GetCameraName()));
    return IsSearching();
}

bool CSearchCameraFileController::SearchInstantPlaybackFiles(calyxdesk::ICamera* pCamera, int64_t i64Start,
                                                             int64_t i64End)
{
    if (!pCamera || !CheckPlaybackRight(pCamera->GetCameraStruct()))
        return false;
    ClearSearch();
    const bool bSearching = StartSearch(Search(), pCamera, i64Start, i64End, kAllFileTypes, kNoATMInfo,
                                        std::string(), kAnyTradeType, kAllEvents, true);
    m_strSkyletSession = Search()->GetSkyletSession();
    return bSearching;
}

bool CSearchCameraFileController::SearchRecordFiles(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End,
                                                    int iFileType, int iATMInfoType, const QString& strCardNumber,
                                                    int iTradeType, unsigned int uValue)
{
    if (!pCamera || !CheckPlaybackRight(pCamera->GetCameraStruct()))
        return false;
    ClearSearch();
    return StartSearch(Search(), pCamera, i64Start, i64End, iFileType, iATMInfoType,
                       CalyxGUIToolkit::ConvertFromUnicode(strCardNumber), MapTradeType(iTradeType), uValue, false);
}

bool CSearchCameraFileController::SearchRecordFilesAgain()
{
    calyxdesk::ICamera* pCamera = m_pCamera;
    if (!pCamera || !CheckPlaybackRight(m_cameraStruct))
        return false;
    const bool bSearching = StartSearch(SearchAgain(), pCamera, m_i64Start, m_i64End, kAllFileTypes, kNoATMInfo,
                                        std::string(), kAnyTradeType, kAllEvents, true);
    m_strSkyletSessionAgain = SearchAgain()->GetSkyletSession();
    return bSearching;
}

int CSearchCameraFileController::MapTradeType(int iTradeType)
{
    if (iTradeType >= kFirstTradeType && iTradeType <= kLastTradeType)
        return iTradeType;
    return kAnyTradeType;
}

bool CSearchCameraFileController::HasFileAtTime(int64_t i64Start, int64_t i64End)
{
    std::vector<Retrova::CPlaybackFile*> files;
    GetFiles(files);
    for (const Retrova::CPlaybackFile* pFile : files) {
        const int64_t i64Begin = pFile->GetFileBegTime();
        const int64_t i64FileEnd = pFile->GetFileEndTime();
        const bool bStartInside = i64Begin <= i64Start && i64Start <= i64FileEnd;
        const bool bEndInside = i64Begin <= i64End && i64End <= i64FileEnd;
        const bool bFileInside = i64Start <= i64Begin && i64FileEnd <= i64End;
        if (bStartInside || bEndInside || bFileInside)
            return true;
    }
    return false;
}

void CSearchCameraFileController::FreeSession()
{
    Search()->FreeSession();
    m_strSkyletSession.clear();
}

void CSearchCameraFileController::FreeSessionAgain()
{
    if (m_pSearchAgain)
        static_cast<Retrova::CSearchFileCamera*>(m_pSearchAgain.get())->FreeSession();
    m_strSkyletSessionAgain.clear();
}

} // namespace CalyxPlayWindow
