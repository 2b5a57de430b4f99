#pragma once

#include <QString>

#include <cstdint>
#include <string>

// The first column of the first row strSql gives in the SQLite file at strFile (opened
// on its own, beside any connection the code under test holds); -1 without a row or
// when the file or the statement fails.
int64_t QueryInt(const QString& strFile, const std::string& strSql);
