/*
 * Reads Contact ID lines into messages and writes messages back as lines, both directions sharing
 * one digit scale for the checksum. ReadFile drops blanks and remarks and hands the other lines to
 * Parse; a rejected line is reported with a printable excerpt and reading goes on. Parse fills the
 * message only when every check has passed. Compose works the other way and adds the digit that
 * makes the sum fit.
 */
#include "ContactIdReader.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr int kLength = 16;
constexpr int kExcerptLength = 64; // characters of a rejected line shown back

// Value of a digit in the sum: 0 is 10, B-F are 11-15; -1 if not allowed.
int DigitValue(QChar c, bool bHexAllowed)
{
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c == QLatin1Char('0'))
        return 10;
    // A is refused: its value, 10, is already that of 0.
    if (bHexAllowed && c >= QLatin1Char('B') && c <= QLatin1Char('F'))
        return c.unicode() - 'B' + 11;
    return -1;
}

// The inverse of DigitValue: 10 gives 0, and 13 gives B + 2, which is D.
QChar DigitOfValue(int iValue) // 1..15
{
    if (iValue == 10)
        return QLatin1Char('0');
    if (iValue < 10)
        return QLatin1Char(static_cast<char>('0' + iValue));
    return QLatin1Char(static_cast<char>('B' + iValue - 11));
}

bool AllDecimal(const QStringRef& text)
{
    // Compared with the ASCII digits, as isDigit would also accept those of other scripts.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString CContactIdReader::Excerpt(const QString& strLine)
{
    QString strShown;
    for (QChar c : strLine.left(kExcerptLength)) {
        if (c.isPrint())
            strShown += c;
        else if (c.unicode() <= 0xFF)
            strShown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            strShown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    // The size is that of the whole line in UTF-8, so it can exceed the number of characters.
    if (strLine.size() > kExcerptLength)
        strShown += QStringLiteral("...(%1 bytes)").arg(strLine.toUtf8().size());
    return strShown;
}

QString ContactIdMessage::CIDCode() const
{
    // Padded to three digits so that event 7 under qualifier 1 gives 1007, not 17.
    return QString::number(iQualifier) + QStringLiteral("%1").arg(iEventCode, 3, 10, QLatin1Char('0'));
}

bool CContactIdReader::Parse(const QString& strLine, ContactIdMessage& message, QString& strError)
{
    const QString strText = strLine.trimmed().toUpper();
    if (strText.size() != kLength) {
        strError = QStringLiteral("a message has %1 characters, not %2").arg(kLength).arg(strText.size());
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (DigitValue(strText.at(i), true) < 0) {
            strError = QStringLiteral("the account holds a character other than 0-9 or B-F");
            return false;
        }
    }
    // Characters 4 to 14. With these known to be digits, none of the number conversions below can
    // fail.
    if (!AllDecimal(strText.midRef(4, 11))) {
        strError = QStringLiteral("message type, event, group and zone must be decimal digits");
        return false;
    }
    const int iType = strText.midRef(4, 2).toInt();
    if (iType != 18 && iType != 98) {
        strError = QStringLiteral("message type %1 is not 18 or 98").arg(strText.mid(4, 2));
        return false;
    }
    const int iQualifier = strText.midRef(6, 1).toInt();
    if (iQualifier != 1 && iQualifier != 3 && iQualifier != 6) {
        strError = QStringLiteral("qualifier %1 is not 1, 3 or 6").arg(iQualifier);
        return false;
    }
    int iSum = 0;
    for (int i = 0; i < kLength; ++i) {
        // Letters are allowed in the account and the checksum only. The first 15 characters have
        // passed their checks by now, so a bad value can only be the checksum's.
        const int iValue = DigitValue(strText.at(i), i < 4 || i == kLength - 1);
        if (iValue < 0) {
            strError = QStringLiteral("the checksum is not 0-9 or B-F");
            return false;
        }
        iSum += iValue;
    }
    if (iSum % 15 != 0) {
        strError = QStringLiteral("checksum error (digit sum %1 is not a multiple of 15)").arg(iSum);
        return false;
    }
    message.strAccount = strText.left(4);
    message.iMessageType = iType;
    message.iQualifier = iQualifier;
    message.iEventCode = strText.midRef(7, 3).toInt();
    message.iGroup = strText.midRef(10, 2).toInt();
    message.iZone = strText.midRef(12, 3).toInt();
    return true;
}

QString CContactIdReader::Compose(const ContactIdMessage& message)
{
    // An account shorter than four is padded with zeros, each of which counts as 10 in the sum.
    QString strText = message.strAccount.left(4).rightJustified(4, QLatin1Char('0')).toUpper();
    strText += QStringLiteral("%1%2%3%4%5")
                   .arg(message.iMessageType, 2, 10, QLatin1Char('0'))
                   .arg(message.iQualifier)
                   .arg(message.iEventCode, 3, 10, QLatin1Char('0'))
                   .arg(message.iGroup, 2, 10, QLatin1Char('0'))
                   .arg(message.iZone, 3, 10, QLatin1Char('0'));
    int iSum = 0;
    for (QChar c : strText)
        iSum += qMax(0, DigitValue(c, true));
    // For 1234 18 1 130 01 001 the sum is 66, 66 % 15 is 6, and the digit 9 makes 75. A sum
    // already on a multiple of 15 gets 15, written F.
    return strText + DigitOfValue(15 - iSum % 15);
}

bool CContactIdReader::ReadFile(const QString& strPath, QVector<ContactIdMessage>& messages, QTextStream& errors,
                                QString& strError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        strError = QStringLiteral("cannot read the replay %1: %2").arg(strPath, file.errorString());
        return false;
    }
    QTextStream in(&file);
    int iLine = 0;
    while (!in.atEnd()) {
        const QString strLine = in.readLine();
        // Counted before blanks and remarks are skipped, so the number is that of the line in the
        // file.
        ++iLine;
        const QString strText = strLine.trimmed();
        if (strText.isEmpty() || strText.startsWith(QLatin1Char('#')))
            continue;
        ContactIdMessage message;
        QString strReason;
        if (!Parse(strText, message, strReason)) {
            errors << strPath << ':' << iLine << ": " << strReason << ": " << Excerpt(strText) << '\n';
            continue;
        }
        message.iLine = iLine;
        messages.append(message);
    }
    errors.flush();
    return true;
}
