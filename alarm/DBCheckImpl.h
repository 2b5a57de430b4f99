#pragma once

#include <tessarel/DBCheck.h>

#include <QString>

#include <string>

namespace KorvanePlugin {

// Plugs the module's database into the host's database check.
class CDBCheckImpl : public Tessarel::CBaseDBCheckImpl, public Tessarel::CDBCheckImplHelper
{
public:
    int CheckDB() override;
    QString GetErrorMsg() override;
    bool ImportData(QString& strError, const std::string& strSource, const std::string& strDest) override;

private:
    QString m_strError;
};

// Runs the host's check of the module's database: a missing file is made, an
// incomplete one completed. false with the reason in strError.
bool CheckDatabaseFile(std::string& strError);

} // namespace KorvanePlugin
