#include "DBCheck.h"

#include <corvel/FileUtil.h>
#include <migrand/DBUpdate.h>
#include <tabulon/SQLite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Tessarel {

QStringList HostSchema(const std::string& strDBName)
{
    if (strDBName == "CurrentKorvane") {
        return {
            QStringLiteral("CREATE TABLE IF NOT EXISTS AlarmSubscription ("
                           "CIDCode TEXT, OrderStatus INTEGER)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS ProcessAlarmLog ("
                           "ID INTEGER PRIMARY KEY, OccurTime TEXT, StrGUID TEXT, Address TEXT, "
                           "DeviceName TEXT, CIDCode TEXT, UserType INTEGER, UserName TEXT, "
                           "Zone INTEGER, Partition INTEGER, Channel INTEGER, CIDEventType INTEGER, "
                           "IsProcessed INTEGER)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ProcessAlarmLog_OccurTime "
                           "ON ProcessAlarmLog (OccurTime)"),
        };
    }
    return {};
}

int CDBCheckImplHelper::CheckSingleDBExisted(QString& strError, const std::string& strDBName)
{
    const std::string strPath = Corvel::FileUtil::GetCurExeDirUtf8() + strDBName;
    if (Corvel::FileUtil::FileExists(strPath))
        return DBCheckOK;

    const QStringList schema = HostSchema(strDBName);
    if (schema.isEmpty()) {
        strError = QStringLiteral("No schema for database %1.").arg(QString::fromStdString(strDBName));
        return DBCheckNoSchema;
    }

    // The template is built aside and imported, so a half-made file never
    // appears under the database's own name.
    QTemporaryDir tempDir;
    if (!tempDir.isValid()) {
        strError = QStringLiteral("Cannot create a temporary directory.");
        return DBCheckTemplateFailed;
    }
    const std::string strTemplate = QDir(tempDir.path()).filePath(QString::fromStdString(strDBName)).toStdString();
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(strTemplate, true, std::string());
        for (const QString& statement : schema)
            conn.Execute(statement.toStdString());
    } catch (const Tabulon::CSQlite3Error& e) {
        strError = QString::fromStdString(e.GetErrorMessage());
        return DBCheckTemplateFailed;
    }

    if (!ImportData(strError, strTemplate, strPath)) {
        QFile::remove(QString::fromStdString(strPath));
        if (strError.isEmpty())
            strError = QStringLiteral("Import of database %1 failed.").arg(QString::fromStdString(strDBName));
        return DBCheckImportFailed;
    }
    return DBCheckOK;
}

CDBCheckOperation::CDBCheckOperation(CBaseDBCheckImpl* pCheck) : m_pCheck(pCheck) {}

CDBCheckOperation::~CDBCheckOperation() { delete m_pCheck; }

int CDBCheckOperation::Exec()
{
    return m_pCheck ? m_pCheck->CheckDB() : DBCheckNoSchema;
}

bool CDBImportImplHelper::ImportSingleDB2x(QString& strError, const QString& strPath, const std::string& strDBName)
{
    const std::string strDest = Corvel::FileUtil::GetCurExeDirUtf8() + strDBName;
    if (!Migrand::CDBUpdate::ImportData(strPath.toStdString(), strDest)) {
        strError = QString::fromStdString(Migrand::CDBUpdate::GetLastErrorMsg());
        return false;
    }
    return true;
}

} // namespace Tessarel
