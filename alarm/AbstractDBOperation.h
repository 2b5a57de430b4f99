#pragma once

#include <calyxdesk/IAbstractDBOperation.h>
#include <tessarel/DBCheck.h>

namespace KorvanePlugin {

// The module's database as the host's import service sees it.
class CAbstractDBOperation : public calyxdesk::IAbstractDBOperation, public Tessarel::CDBImportImplHelper
{
public:
    // Imports a file whose path ends with the database name; true for such a
    // path whatever the import gives (ErrorMsg then holds the failure).
    bool ImportDB(const QString& strPath) override;
    void GetDBNameList(std::vector<std::string>& vecNames) override;

    QString ErrorMsg() const { return m_strError; }

private:
    QString m_strError;
};

} // namespace KorvanePlugin
