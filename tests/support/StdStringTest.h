#pragma once
// std::string in QtTest tables and failure messages.

#include <QMetaType>
#include <QString>
#include <QtTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

namespace QTest {
template <>
inline char* toString(const std::string& text)
{
    return QTest::toString(QString::fromStdString(text));
}
} // namespace QTest
