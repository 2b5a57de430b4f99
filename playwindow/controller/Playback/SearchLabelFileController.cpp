#include "SearchLabelFileController.h"

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/TextConvert.h>
#include <retrova/SearchLabelFile.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

namespace CalyxPlayWindow {

CSearchLabelFileController::CSearchLabelFileController(QObject* pParent)
    : CAbstractSearchFileController(pParent)
    , m_pSearch(std::make_unique<Retrova::CSearchLabelFile>())
{
    m_pSearch->RegisterObserver(this);
}

CSearchLabelFileController::~CSearchLabelFileController()
{
    InterruptSearch();
    DeliverQueuedNotifications();
    emit SignalAboutToClearSearch();
    ClearFiles();
    m_pCamera = nullptr;
    emit SignalClearSearch();
    m_pSearch->SyncUnregisterObserver(this);
    m_pSearch.reset();
}

Retrova::CSearchLabelFile* CSearchLabelFileController::LabelSearch() const
{
    if (!m_pCamera)
        return nullptr;
    return dynamic_cast<Retrova::CSearchLabelFile*>(m_pSearch.get());
}

void CSearchLabelFileController::InterruptSearch()
{
    m_pSearch->InterruptSearch();
}

void CSearchLabelFileController::ClearFiles()
{
    m_pSearch->ClearFiles();
}

bool CSearchLabelFileController::GetFiles(std::vector<Retrova::CPlaybackFile*>& files)
{
    files.clear();
    if (IsSearching())
        return false;
    return m_pSearch->GetFiles(files);
}

void CSearchLabelFileController::ClearSearch()
{
    InterruptSearch();
    DeliverQueuedNotifications();
    emit SignalAboutToClearSearch();
    ClearFiles();
    m_pCamera = nullptr;
    emit SignalClearSearch();
}

uint64_t CSearchLabelFileController::CalculateTotalSizeByTime(int64_t, int64_t)
{
    return 0;
}

QString CSearchLabelFileController::GetFailedText()
{
    return tr("Failed to search label file.");
}

bool CSearchLabelFileController::SearchLabelFiles(calyxdesk::ICamera* pCamera,
                                                  const std::vector<Retrova::CPlaybackFile*>& files,
                                                  const std::string& strName)
{
    if (files.empty() || !pCamera || !CheckPlaybackRight(pCamera->GetCameraStruct()))
        return false;
    ClearSearch();
    m_pCamera = pCamera;
    auto* pSearch = static_cast<Retrova::CSearchLabelFile*>(m_pSearch.get());
    SetSearching(pSearch->SearchLabelFiles(pCamera, files, strName));
    if (!IsSearching())
        ReportRefusedSearch(CalyxGUIToolkit::ConvertToUnicode(pCamera->GetCameraName()));
    return IsSearching();
}

int CSearchLabelFileController::InsertLabelFile(int64_t i64Time, int iStreamHandle, const std::string& strName)
{
    Retrova::CSearchLabelFile* pSearch = LabelSearch();
    if (!pSearch)
        return kNoLabel;
    const QString strCameraName = CalyxGUIToolkit::ConvertToUnicode(m_pCamera->GetCameraName());
    const int iIndex = pSearch->InsertLabelFile(i64Time, iStreamHandle, strName);
    if (iIndex == kNoLabel) {
        Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(CPublicClientController::Instance()->GetErrorInfo(),
                                                                strCameraName, tr("insert label failed!"),
                                                                TopLevelWindow());
        return kNoLabel;
    }
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
        strCameraName + QLatin1Char(' ') + tr("insert label successful."), TopLevelWindow(), false, false, false);
    emit SignalInsertLabelFile(uint(iIndex));
    return iIndex;
}

bool CSearchLabelFileController::DeleteLabelFiles(unsigned int uIndex)
{
    Retrova::CSearchLabelFile* pSearch = LabelSearch();
    if (!pSearch || !pSearch->DeleteLabelFiles(uIndex))
        return false;
    emit SignalDeleteLabelFile(uIndex);
    return true;
}

bool CSearchLabelFileController::ModifyLabelFile(unsigned int uIndex, const std::string& strName)
{
    Retrova::CSearchLabelFile* pSearch = LabelSearch();
    if (!pSearch || !pSearch->ModifyLabelFile(uIndex, strName))
        return false;
    emit SignalModifyLabelName(uIndex, strName);
    return true;
}

} // namespace CalyxPlayWindow
