#pragma once

#include <cstdarg>
#include <string>

namespace Corvel {
namespace StringUtil {

// Replaces every occurrence of `from` by `to`; a text longer than
// maxLength * 1024 bytes is left as it is.
std::string StringReplace(const std::string& text, int maxLength, const std::string& from, const std::string& to);
std::string StringReplace(const std::string& text, const std::string& from, const std::string& to);

// printf into a string of whatever length the result needs.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// Decimal value of the text, 0 when it does not start with a number (as atoi).
long ToLong(const std::string& text);

} // namespace StringUtil
} // namespace Corvel
