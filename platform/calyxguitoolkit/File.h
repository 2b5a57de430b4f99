#pragma once

#include <QString>

namespace CalyxGUIToolkit {

class CFile
{
public:
    // The whole file as UTF-8 text (resource paths ":/..." included); empty when unreadable.
    static QString ReadAll(const QString& strPath);
};

} // namespace CalyxGUIToolkit
