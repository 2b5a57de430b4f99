#include "TextConvert.h"

#include <QTextCodec>

namespace CalyxGUIToolkit {

QString ConvertToUnicode(const std::string& strText, const char* pszCodec)
{
    QTextCodec* pCodec = pszCodec ? QTextCodec::codecForName(pszCodec) : nullptr;
    if (!pCodec)
        pCodec = QTextCodec::codecForLocale();
    return pCodec->toUnicode(strText.data(), static_cast<int>(strText.size()));
}

} // namespace CalyxGUIToolkit
