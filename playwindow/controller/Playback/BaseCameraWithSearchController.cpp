/*
 * Closes a camera playback and, on request, also wipes the two searches that feed it. The searches
 * are reached only as QObject pointers and called by method name, so no search class is needed
 * here. Both are held in QPointers: one destroyed elsewhere reads as null and is skipped.
 */
#include "BaseCameraWithSearchController.h"

#include <QMetaObject>

namespace CalyxPlayWindow {

CBaseCameraWithSearchController::~CBaseCameraWithSearchController() = default;

void CBaseCameraWithSearchController::Close(bool bClearSearches)
{
    // Virtual, so a derived class's own Close() runs here, before the searches are cleared.
    Close();
    if (!bClearSearches)
        return;
    ClearSearchOf(m_pSearchLabelFileController);
    ClearSearchOf(m_pSearchCameraFileController);
}

void CBaseCameraWithSearchController::ClearSearchOf(QObject* pController)
{
    if (pController)
        QMetaObject::invokeMethod(pController, "ClearSearch", Qt::DirectConnection);
}

void CBaseCameraWithSearchController::SetSearchCameraFileController(QObject* pController)
{
    m_pSearchCameraFileController = pController;
}

void CBaseCameraWithSearchController::SetSearchLabelFileController(QObject* pController)
{
    m_pSearchLabelFileController = pController;
}

QObject* CBaseCameraWithSearchController::GetSearchCameraFileController() const
{
    return m_pSearchCameraFileController;
}

QObject* CBaseCameraWithSearchController::GetSearchLabelFileController() const
{
    return m_pSearchLabelFileController;
}

void CBaseCameraWithSearchController::SetSkyletSession(const std::string& strSession)
{
    m_strSkyletSession = strSession;
}

std::string CBaseCameraWithSearchController::GetSkyletSession() const
{
    return m_strSkyletSession;
}

} // namespace CalyxPlayWindow
