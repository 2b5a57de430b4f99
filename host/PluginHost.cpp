/*
 * Loads the plug-in library and takes it through its life: Load, then Start, then Shutdown.
 * m_bStarted guards the last step, so Shutdown does nothing before Start or on a second call.
 */
#include "PluginHost.h"

#include <calyxdesk/IAbstractAppUI.h>
#include <calyxdesk/IAbstractWidget.h>
#include <calyxdesk/IClientAppPluginAPI.h>

#include <QJsonObject>

CPluginHost::~CPluginHost() { Shutdown(); }

bool CPluginHost::Load(const QString& strPath, QString& strError)
{
    m_loader.setFileName(strPath);
    const QJsonObject meta = m_loader.metaData();
    // Qt reads the metadata without running the library's code, so another library is turned away
    // before it is loaded.
    if (meta.value(QStringLiteral("IID")).toString() != QLatin1String("KorvanePlugin")) {
        strError = QStringLiteral("%1 is not a Korvane plug-in: %2").arg(strPath, m_loader.errorString());
        return false;
    }
    QObject* pInstance = m_loader.instance();
    m_pPlugin = qobject_cast<calyxdesk::IClientAppPluginAPI*>(pInstance);
    // A failed load gives a null instance, and the cast of null is null, so one test covers both
    // that and a missing interface.
    if (!m_pPlugin) {
        strError = QStringLiteral("Cannot load %1: %2").arg(strPath, m_loader.errorString());
        return false;
    }
    return true;
}

bool CPluginHost::Start()
{
    if (!m_pPlugin)
        return false;
    const bool bInit = m_pPlugin->Init();
    m_pPlugin->CreateUI();
    calyxdesk::IAbstractAppUI* pUI = m_pPlugin->GetUI();
    m_pPage = pUI ? pUI->GetAbstractWidget() : nullptr;
    m_pPlugin->SetLinkPreviewFlag(1);
    m_bStarted = true;
    return bInit;
}

void CPluginHost::Shutdown()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    // DestroyUI ends the page's life, so Page() gives null from here on.
    m_pPage = nullptr;
    m_pPlugin->DestroyUI();
    m_pPlugin->Uninit();
}
