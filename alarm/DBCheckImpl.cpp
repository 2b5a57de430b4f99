/*
 * Runs the host's check on the module's database and merges one database file into another by the
 * host's merge keys, passing the failure text on.
 */
#include "DBCheckImpl.h"
#include "KorvaneGlobal.h"

#include <migrand/DBUpdate.h>

namespace KorvanePlugin {

int CDBCheckImpl::CheckDB() { return CheckSingleDBExisted(m_strError, kDatabaseName); }

QString CDBCheckImpl::GetErrorMsg() { return m_strError; }

bool CDBCheckImpl::ImportData(QString& strError, const std::string& strSource, const std::string& strDest)
{
    const bool bImported =
        Migrand::CDBUpdate::ImportData(strSource, strDest, Tessarel::HostMergeKeys(kDatabaseName));
    // strError is written only on failure; after a success it keeps its earlier content.
    if (!bImported)
        strError = QString::fromStdString(Migrand::CDBUpdate::GetLastErrorMsg());
    return bImported;
}

bool CheckDatabaseFile(std::string& strError)
{
    auto* pCheck = new CDBCheckImpl;
    Tessarel::CDBCheckOperation operation(pCheck); // the operation owns the check
    if (operation.Exec() == Tessarel::DBCheckOK)
        return true;
    // The operation is still in scope here, so the check it owns can still be read.
    strError = pCheck->GetErrorMsg().toStdString();
    return false;
}

} // namespace KorvanePlugin
