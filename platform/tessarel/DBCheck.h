#pragma once
// The host's database check and import services for plug-in databases.
// A plug-in database lives in the executable's directory under its own name.

#include <migrand/DBUpdate.h>

#include <QString>

#include <string>

namespace Tessarel {

// A plug-in's check of its database, run by CDBCheckOperation.
class CBaseDBCheckImpl
{
public:
    virtual ~CBaseDBCheckImpl() = default;
    virtual int CheckDB() = 0;            // 0: the database is usable
    virtual QString GetErrorMsg() = 0;
};

class CDBCheckImplHelper
{
public:
    // 0 when the database is usable. A file that exists gets what the host's
    // schema has and it lacks (its rows stay); a missing file is created from the
    // schema through ImportData (template file, new file) beside the database and
    // only then put under its name. Work folders of killed creations are removed.
    int CheckSingleDBExisted(QString& strError, const std::string& strDBName);

    // The plug-in's import of one database file into another.
    virtual bool ImportData(QString& strError, const std::string& strSource, const std::string& strDest) = 0;

protected:
    ~CDBCheckImplHelper() = default;
};

class CDBBaseOperation
{
public:
    virtual ~CDBBaseOperation() = default;
    virtual int Exec() = 0;               // 0: success
};

// Runs a plug-in's check. Owns the check object.
class CDBCheckOperation : public CDBBaseOperation
{
public:
    explicit CDBCheckOperation(CBaseDBCheckImpl* pCheck);
    ~CDBCheckOperation() override;
    CDBCheckOperation(const CDBCheckOperation&) = delete;
    CDBCheckOperation& operator=(const CDBCheckOperation&) = delete;
    int Exec() override;

private:
    CBaseDBCheckImpl* m_pCheck;
};

class CDBImportImplHelper
{
public:
    // Imports the file at strPath into the plug-in database strDBName; false with
    // the reason in strError on failure.
    bool ImportSingleDB2x(QString& strError, const QString& strPath, const std::string& strDBName);

protected:
    ~CDBImportImplHelper() = default;
};

// Check results.
enum DBCheckResult
{
    DBCheckOK = 0,
    DBCheckNoSchema = 1,
    DBCheckTemplateFailed = 2,
    DBCheckImportFailed = 3,
    DBCheckIncomplete = 4,   // an existing file that could not be completed
};

// The host's schema for a plug-in database: its statements, or none for an unknown name.
QStringList HostSchema(const std::string& strDBName);
// The columns by which an import merges a table's rows (see Migrand::CDBUpdate).
Migrand::MergeKeys HostMergeKeys(const std::string& strDBName);

} // namespace Tessarel
