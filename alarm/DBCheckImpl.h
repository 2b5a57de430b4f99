#pragma once

#include <tessarel/DBCheck.h>

#include <QString>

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

} // namespace KorvanePlugin
