/*
 * Starts and stops the module for the host. Init must get past the database check before the log
 * and the database operation are set up, and Uninit takes those two down again. The UI has its own
 * pair of calls, which Uninit does not touch; the destructor frees a UI or operation still held.
 */
#include "KorvanePlugin.h"
#include "AbstractDBOperation.h"
#include "DBCheckImpl.h"
#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "KorvaneUI.h"
#include "PluginStateHolder.h"
#include "logical/Log/KorvaneLog.h"

#include <tessarel/DBCheck.h>

namespace KorvanePlugin {

CKorvanePlugin::CKorvanePlugin(QObject* pParent) : QObject(pParent) {}

CKorvanePlugin::~CKorvanePlugin()
{
    delete m_pUI;
    delete m_pDBOperation;
}

std::string CKorvanePlugin::GetPluginName() { return "KorvanePlugin"; }

void CKorvanePlugin::SetLinkPreviewFlag(int iFlag) { PluginStateHolder::Instance()->SetLinkPreviewFlag(iFlag); }

calyxdesk::IAbstractDBOperation* CKorvanePlugin::GetDBOperation() { return m_pDBOperation; }

bool CKorvanePlugin::InitDatabase() const
{
    std::string strError;
    if (CheckDatabaseFile(strError))
        return true;
    KORVANE_LOG_FATAL("InitDatabase error, msg: " + strError);
    return false;
}

bool CKorvanePlugin::Init()
{
    if (!InitDatabase())
        return false;
    CKorvaneLog::Init();
    // A second Init without Uninit keeps the existing operation, so a pointer the host already
    // holds stays valid.
    if (!m_pDBOperation)
        m_pDBOperation = new CAbstractDBOperation;
    return true;
}

void CKorvanePlugin::Uninit()
{
    CKorvaneLog::Uninit();
    delete m_pDBOperation;
    // Cleared so that the destructor does not delete it again and a later Init makes a new one.
    m_pDBOperation = nullptr;
}

calyxdesk::IAbstractAppUI* CKorvanePlugin::CreateUI()
{
    // A UI made by an earlier call is left as it is; only the newest is kept.
    m_pUI = new CKorvaneUI;
    return m_pUI;
}

void CKorvanePlugin::DestroyUI()
{
    delete m_pUI;
    m_pUI = nullptr;
}

calyxdesk::IAbstractAppUI* CKorvanePlugin::GetUI() { return m_pUI; }

} // namespace KorvanePlugin
