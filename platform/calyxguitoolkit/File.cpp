/*
 * Reads a whole file in one call; an unreadable file and an empty one both give an empty string.
 */
#include "File.h"

#include <QFile>

namespace CalyxGUIToolkit {

QString CFile::ReadAll(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace CalyxGUIToolkit
