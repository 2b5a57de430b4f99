#include "DBCheck.h"

#include <corvel/FileUtil.h>
#include <migrand/DBUpdate.h>
#include <tabulon/SQLite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <signal.h>
#include <unistd.h>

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

namespace {

// Work folders of a creation in progress: "<name>.creating-<pid>-XXXXXX" beside
// the database, so the finished file is moved into place on the same file system.
QString WorkDirPrefix(const std::string& strDBName)
{
    return QString::fromStdString(strDBName) + QStringLiteral(".creating-");
}

// Removes the work folders of creations whose process is gone (killed during
// its start-up); a live process's folder is left alone.
void RemoveStaleWorkDirs(const QString& strDir, const std::string& strDBName)
{
    const QString strPrefix = WorkDirPrefix(strDBName);
    const QFileInfoList entries =
        QDir(strDir).entryInfoList({strPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        bool bNumber = false;
        const qint64 pid = entry.fileName().mid(strPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&bNumber);
        const bool bAlive = bNumber && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!bAlive)
            QDir(entry.filePath()).removeRecursively();
    }
}

// Runs the schema on a file that exists: what is missing is created, every
// stored row stays. A file that is no database is reported and left as it is.
int CompleteExistingDB(QString& strError, const std::string& strPath, const QStringList& schema)
{
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(strPath, false, std::string());
        if (!conn.Begin())
            throw Tabulon::CSQlite3Error(0, "cannot begin a transaction");
        for (const QString& statement : schema)
            conn.Execute(statement.toStdString());
        if (!conn.Commit())
            throw Tabulon::CSQlite3Error(0, "cannot commit the schema");
    } catch (const Tabulon::CSQlite3Error& e) {
        strError = QStringLiteral("Database %1 is not usable: %2")
                       .arg(QString::fromStdString(strPath), QString::fromStdString(e.GetErrorMessage()));
        return DBCheckIncomplete;
    }
    return DBCheckOK;
}

} // namespace

Migrand::MergeKeys HostMergeKeys(const std::string& strDBName)
{
    if (strDBName == "CurrentKorvane")
        return {{"AlarmSubscription", {"CIDCode"}}}; // one choice per code
    return {};
}

int CDBCheckImplHelper::CheckSingleDBExisted(QString& strError, const std::string& strDBName)
{
    const QString strDir = QString::fromStdString(Corvel::FileUtil::GetCurExeDirUtf8());
    const std::string strPath = Corvel::FileUtil::GetCurExeDirUtf8() + strDBName;
    RemoveStaleWorkDirs(strDir, strDBName);

    const QStringList schema = HostSchema(strDBName);
    if (Corvel::FileUtil::FileExists(strPath))
        return schema.isEmpty() ? int(DBCheckOK) : CompleteExistingDB(strError, strPath, schema);
    if (schema.isEmpty()) {
        strError = QStringLiteral("No schema for database %1.").arg(QString::fromStdString(strDBName));
        return DBCheckNoSchema;
    }

    // The template and the imported file are made in a work folder and the
    // finished file is linked into place: a crash at any point leaves no
    // half-made file under the database's own name.
    QTemporaryDir workDir(QDir(strDir).filePath(WorkDirPrefix(strDBName) +
                                                 QString::number(QCoreApplication::applicationPid()) +
                                                 QStringLiteral("-XXXXXX")));
    if (!workDir.isValid()) {
        strError = QStringLiteral("Cannot create a work folder in %1.").arg(strDir);
        return DBCheckTemplateFailed;
    }
    const std::string strTemplate = QDir(workDir.path()).filePath(QStringLiteral("template")).toStdString();
    const std::string strMade = QDir(workDir.path()).filePath(QString::fromStdString(strDBName)).toStdString();
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(strTemplate, true, std::string());
        for (const QString& statement : schema)
            conn.Execute(statement.toStdString());
    } catch (const Tabulon::CSQlite3Error& e) {
        strError = QString::fromStdString(e.GetErrorMessage());
        return DBCheckTemplateFailed;
    }

    if (!ImportData(strError, strTemplate, strMade)) {
        if (strError.isEmpty())
            strError = QStringLiteral("Import of database %1 failed.").arg(QString::fromStdString(strDBName));
        return DBCheckImportFailed;
    }
    // Every connection is closed: the write-ahead log has gone into the file.
    if (QFileInfo(QString::fromStdString(strMade + "-wal")).size() > 0) {
        strError = QStringLiteral("Database %1 was left unfinished.").arg(QString::fromStdString(strDBName));
        return DBCheckImportFailed;
    }
    // link() never replaces: a file made meanwhile by another process is kept.
    if (::link(strMade.c_str(), strPath.c_str()) != 0 && errno != EEXIST) {
        strError = QStringLiteral("Cannot place database %1: %2")
                       .arg(QString::fromStdString(strPath), QString::fromLocal8Bit(std::strerror(errno)));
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
    if (!Migrand::CDBUpdate::ImportData(strPath.toStdString(), strDest, HostMergeKeys(strDBName))) {
        strError = QString::fromStdString(Migrand::CDBUpdate::GetLastErrorMsg());
        return false;
    }
    return true;
}

} // namespace Tessarel
