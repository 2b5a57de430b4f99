#pragma once

#include <QString>

#include <string>
#include <vector>

namespace calyxdesk {

// A plug-in's database, as the host's import service sees it.
class IAbstractDBOperation
{
public:
    virtual ~IAbstractDBOperation() = default;
    virtual bool ImportDB(const QString& strPath) = 0;
    virtual void GetDBNameList(std::vector<std::string>& vecNames) = 0;
};

} // namespace calyxdesk
