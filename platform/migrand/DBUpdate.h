#pragma once

#include <string>

namespace Migrand {

// Database file import.
class CDBUpdate
{
public:
    // Brings every table of the source file into the destination file:
    // creates what the destination lacks, then copies the source's rows.
    // The destination is created when missing. false on failure (see GetLastErrorMsg).
    static bool ImportData(const std::string& strSourcePath, const std::string& strDestPath);
    // Text of the last failure on this thread.
    static std::string GetLastErrorMsg();
};

} // namespace Migrand
