#pragma once

#include <QString>

#include <string>

namespace CalyxGUIToolkit {

// Text from the host's local 8-bit encoding (or the named codec) to Unicode.
QString ConvertToUnicode(const std::string& strText, const char* pszCodec = nullptr);
// Unicode to the host's local 8-bit encoding (or the named codec).
std::string ConvertFromUnicode(const QString& strText, const char* pszCodec = nullptr);

} // namespace CalyxGUIToolkit
