#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory that GetCurExeDirUtf8 reports while the object lives.
class CTestDataDir
{
public:
    CTestDataDir();
    ~CTestDataDir();
    CTestDataDir(const CTestDataDir&) = delete;
    CTestDataDir& operator=(const CTestDataDir&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& strName) const { return m_dir.filePath(strName); }
    // Creates strName in the directory from the host's schema for that database.
    bool CreateDatabase(const QString& strName = QStringLiteral("CurrentKorvane")) const;

private:
    QTemporaryDir m_dir;
};
