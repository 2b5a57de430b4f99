#pragma once

#include <map>
#include <string>
#include <vector>

namespace Migrand {

// Per table, the columns that tell two rows are the same entry.
using MergeKeys = std::map<std::string, std::vector<std::string>>;

// Database file import.
class CDBUpdate
{
public:
    // Brings every table of the source file into the destination file:
    // creates what the destination lacks, then brings every source row.
    // - A table's integer primary key is not copied: rows get new ids, in source order.
    // - A table with a merge key (given here, else the destination's first unique
    //   index) merges: a source row whose key is in the destination replaces the
    //   other values there (the first source row of each key counts); others are added.
    // - Other tables get every source row appended.
    // All or nothing: a row that cannot be brought fails the whole import.
    // The destination is created when missing. false on failure (see GetLastErrorMsg).
    static bool ImportData(const std::string& strSourcePath, const std::string& strDestPath,
                           const MergeKeys& mergeKeys = {});
    // Text of the last failure on this thread.
    static std::string GetLastErrorMsg();
};

} // namespace Migrand
