#include "RegExpValidator.h"

namespace CalyxGUIToolkit {

namespace {

QRegularExpression PatternOf(int iKind)
{
    switch (iKind) {
    case CRegExpValidator::KindStreamKey:
        return QRegularExpression(QStringLiteral("[0-9A-Za-z]*"));
    case CRegExpValidator::KindFileName:
        // Runs of allowed characters joined by single dots; no look-ahead, so
        // a partial input is judged as it stands.
        return QRegularExpression(QStringLiteral("\\.?(?:%1+(?:\\.%1+)*\\.?)?")
                                      .arg(QStringLiteral("[^.\\\\/:*?\"<>|\\x00-\\x1f]")));
    default:
        return QRegularExpression(QStringLiteral(".*"));
    }
}

} // namespace

CRegExpValidator::CRegExpValidator(int iKind, QObject* pParent)
    : QRegularExpressionValidator(PatternOf(iKind), pParent), m_iKind(iKind)
{
}

int CRegExpValidator::GetKind() const
{
    return m_iKind;
}

} // namespace CalyxGUIToolkit
