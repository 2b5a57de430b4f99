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

    // A name of at most this many characters, without control characters.
    struct MaxLength
    {
        int iLength = 0;
    };

    explicit CRegExpValidator(int iKind, QObject* pParent = nullptr);
    CRegExpValidator(MaxLength length, QObject* pParent = nullptr);

    int GetKind() const;
    // The length limit of a MaxLength validator, -1 for a kind validator.
    int GetMaxLength() const;

private:
    int m_iKind = 0;
    int m_iMaxLength = -1;
};

} // namespace CalyxGUIToolkit
