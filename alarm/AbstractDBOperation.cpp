/*
 * Lets the host import the module's database and learn its name.
 */
#include "AbstractDBOperation.h"
#include "KorvaneGlobal.h"

namespace KorvanePlugin {

bool CAbstractDBOperation::ImportDB(const QString& strPath)
{
    // Only the path's end is compared, case included: "x/CurrentKorvane" passes,
    // "x/CurrentKorvane.db" is refused.
    if (!strPath.endsWith(QString::fromStdString(kDatabaseName), Qt::CaseSensitive))
        return false;
    ImportSingleDB2x(m_strError, strPath, kDatabaseName);
    return true;
}

void CAbstractDBOperation::GetDBNameList(std::vector<std::string>& vecNames)
{
    vecNames.clear();
    vecNames.push_back(kDatabaseName);
}

} // namespace KorvanePlugin
