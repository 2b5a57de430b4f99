#pragma once

#include <QString>

#include <string>

namespace CalyxGUIToolkit {

// Text from the host's local 8-bit encoding (or the named codec) to Unicode.
QString ConvertToUnicode(const std::string& strText, const char* pszCodec = nullptr);

} // namespace CalyxGUIToolkit
