#pragma once

#include <QString>
#include <QVector>

class QTextStream;

// One Contact ID report: account (4), message type (2), qualifier (1), event
// code (3), group (2), zone or user (3), checksum (1). The sixteen digit
// values (0 counting as 10, B-F as 11-15) sum to a multiple of 15.
struct ContactIdMessage
{
    QString strAccount;   // 4 characters, 0-9 or B-F
    int iMessageType = 18; // 18 or 98
    int iQualifier = 1;    // 1 new event, 3 restore, 6 status
    int iEventCode = 0;    // 000-999
    int iGroup = 0;        // partition, 00-99
    int iZone = 0;         // 000: none
    int iLine = 0;         // line of its file; 0 when not read from one

    // The qualifier followed by the event code: 1 and 130 give "1130".
    QString CIDCode() const;
};

// Contact ID lines, read and written.
class CContactIdReader
{
public:
    // false with the reason in strError.
    static bool Parse(const QString& strLine, ContactIdMessage& message, QString& strError);
    // The 16 characters of the message, with its checksum digit.
    static QString Compose(const ContactIdMessage& message);

    // A line as it may be shown back: its first characters, what is not
    // printable as \xNN, and the size when cut ("...(N bytes)").
    static QString Excerpt(const QString& strLine);

    // Every message of a file, one a line; blank lines and lines starting
    // with '#' are skipped. A line that fails is reported on errors as
    // "FILE:LINE: reason: excerpt" and skipped. false if the file cannot be read.
    static bool ReadFile(const QString& strPath, QVector<ContactIdMessage>& messages, QTextStream& errors,
                         QString& strError);
};
