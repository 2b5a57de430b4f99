#pragma once

#include <QRegularExpressionValidator>

namespace CalyxGUIToolkit {

// A validator of one of the toolkit's fixed input kinds.
class CRegExpValidator : public QRegularExpressionValidator
{
    Q_OBJECT
public:
    enum Kind {
        KindStreamKey = 16, // ASCII letters and digits
        KindFileName = 17,  // one file name: no path separator, no "..", none of \ / : * ? " < > |
    };

    explicit CRegExpValidator(int iKind, QObject* pParent = nullptr);

    int GetKind() const;

private:
    int m_iKind = 0;
};

} // namespace CalyxGUIToolkit
