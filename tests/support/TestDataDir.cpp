/*
 * Redirects the simulated executable directory to a temporary one for the object's lifetime, and
 * creates databases there from the host schema.
 */
#include "TestDataDir.h"

#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>
#include <tessarel/DBCheck.h>

CTestDataDir::CTestDataDir()
{
    if (m_dir.isValid())
        Corvel::Simulation::SetCurExeDir(m_dir.path().toStdString());
}

CTestDataDir::~CTestDataDir() { Corvel::Simulation::SetCurExeDir(std::string()); }

bool CTestDataDir::CreateDatabase(const QString& strName) const
{
    // Only CSQlite3Error turns into false; an exception of another type reaches the calling test.
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(FilePath(strName).toStdString(), true, std::string());
        for (const QString& statement : Tessarel::HostSchema(strName.toStdString()))
            conn.Execute(statement.toStdString());
        return true;
    } catch (const Tabulon::CSQlite3Error&) {
        return false;
    }
}
