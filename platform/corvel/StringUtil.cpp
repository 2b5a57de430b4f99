#include "StringUtil.h"

#include <cstdio>
#include <cstdlib>

namespace Corvel {
namespace StringUtil {

std::string StringReplace(const std::string& text, int maxLength, const std::string& from, const std::string& to)
{
    if (static_cast<long long>(text.size()) > static_cast<long long>(maxLength) * 1024)
        return text;
    return StringReplace(text, from, to);
}

std::string StringReplace(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    std::string::size_type start = 0;
    for (std::string::size_type found; (found = text.find(from, start)) != std::string::npos;
         start = found + from.size()) {
        result.append(text, start, found - start);
        result += to;
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatV(format, args);
    va_end(args);
    return result;
}

std::string FormatV(const char* format, va_list args)
{
    if (!format)
        return std::string();
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::string result(static_cast<size_t>(length), '\0');
    va_list write;
    va_copy(write, args);
    // The string's own terminator slot takes vsnprintf's '\0'.
    std::vsnprintf(&result[0], result.size() + 1, format, write);
    va_end(write);
    return result;
}

long ToLong(const std::string& text)
{
    // strtol saturates where atol has undefined behaviour.
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace StringUtil
} // namespace Corvel
