/*
 * Converts between 8-bit strings and Unicode with Qt text codecs, passing lengths so that zero
 * bytes inside a text are kept.
 */
#include "TextConvert.h"

#include <QTextCodec>

namespace CalyxGUIToolkit {

namespace {
QTextCodec* CodecOf(const char* pszCodec)
{
    QTextCodec* pCodec = pszCodec ? QTextCodec::codecForName(pszCodec) : nullptr;
    // A null or unknown codec name falls back to the locale's codec.
    return pCodec ? pCodec : QTextCodec::codecForLocale();
}
} // namespace

QString ConvertToUnicode(const std::string& strText, const char* pszCodec)
{
    return CodecOf(pszCodec)->toUnicode(strText.data(), static_cast<int>(strText.size()));
}

std::string ConvertFromUnicode(const QString& strText, const char* pszCodec)
{
    const QByteArray baText = CodecOf(pszCodec)->fromUnicode(strText);
    return std::string(baText.constData(), static_cast<size_t>(baText.size()));
}

} // namespace CalyxGUIToolkit
