/*
 * Turns an input kind or a length limit into the pattern for QRegularExpressionValidator, which
 * matches it against the whole input.
 */
#include "RegExpValidator.h"

#include <algorithm>

namespace CalyxGUIToolkit {

namespace {

QRegularExpression PatternOf(int iKind)
{
    switch (iKind) {
    case CRegExpValidator::KindStreamKey:
        return QRegularExpression(QStringLiteral("[0-9A-Za-z]*"));
    // Accepts "a.b", ".a." and the empty text; refuses ".." and "a..b", since each inner dot needs
    // an allowed character after it.
    case CRegExpValidator::KindFileName:
        // Runs of allowed characters joined by single dots; no look-ahead, so
        // a partial input is judged as it stands.
        return QRegularExpression(QStringLiteral("\\.?(?:%1+(?:\\.%1+)*\\.?)?")
                                      .arg(QStringLiteral("[^.\\\\/:*?\"<>|\\x00-\\x1f]")));
    default:
        return QRegularExpression(QStringLiteral(".*"));
    }
}

QRegularExpression PatternOfLength(int iLength)
{
    // A negative limit counts as 0 and admits only the empty text, which also keeps the repeat
    // count in the pattern well formed.
    return QRegularExpression(QStringLiteral("[^\\x00-\\x1f\\x7f]{0,%1}").arg(std::max(iLength, 0)));
}

} // namespace

CRegExpValidator::CRegExpValidator(MaxLength length, QObject* pParent)
    : QRegularExpressionValidator(PatternOfLength(length.iLength), pParent), m_iMaxLength(std::max(length.iLength, 0))
{
}

CRegExpValidator::CRegExpValidator(int iKind, QObject* pParent)
    : QRegularExpressionValidator(PatternOf(iKind), pParent), m_iKind(iKind)
{
}

int CRegExpValidator::GetKind() const
{
    return m_iKind;
}

int CRegExpValidator::GetMaxLength() const
{
    return m_iMaxLength;
}

} // namespace CalyxGUIToolkit
