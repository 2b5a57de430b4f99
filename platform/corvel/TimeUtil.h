#pragma once

#include <cstdint>
#include <string>

namespace Corvel {
namespace TimeUtil {

// Seconds since 1970 (UTC), from the library's clock (settable for tests).
int64_t Now();

// The time a number of days away from now (exactly days * 86400 seconds).
int64_t GotoDay(int days);

// "yyyy-MM-dd hh:mm:ss" in UTC: zero-padded, so the text sorts in time order.
// Times outside the years 0000 to 9999 are clamped to them.
std::string TimeT2StrDatetime(int64_t t);

// The reverse of TimeT2StrDatetime; false for a text not in that form.
bool StrDatetime2TimeT(const std::string& text, int64_t& t);

// "yyyyMMddhhmmss" in UTC, for file names.
std::string TimeT2StrShortDatetime(int64_t t);

} // namespace TimeUtil
} // namespace Corvel
