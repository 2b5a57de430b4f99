#include "TimeUtil.h"

#include "Simulation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace Corvel {

namespace {

// The four-digit years keep the text fixed-width, so it sorts in time order.
constexpr int64_t kFirstTime = -62167219200LL; // 0000-01-01 00:00:00
constexpr int64_t kLastTime = 253402300799LL;  // 9999-12-31 23:59:59

std::atomic<bool> g_clockFixed{false};
std::atomic<int64_t> g_fixedTime{0};
std::atomic<int64_t> g_clockOffset{0};

// Year, month, day, hour, minute, second of t in UTC, in that order.
std::string FormatUtc(int64_t t, const char* format)
{
    const time_t clamped = static_cast<time_t>(std::clamp(t, kFirstTime, kLastTime));
    std::tm parts{};
    if (!gmtime_r(&clamped, &parts))
        return std::string();
    char text[80]; // room for any int fields, as the compiler counts
    std::snprintf(text, sizeof text, format, parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool ReadDigits(const std::string& text, size_t pos, size_t count, int& value)
{
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

namespace TimeUtil {

int64_t Now()
{
    if (g_clockFixed.load())
        return g_fixedTime.load();
    return static_cast<int64_t>(std::time(nullptr)) + g_clockOffset.load();
}

int64_t GotoDay(int days)
{
    return Now() + static_cast<int64_t>(days) * 86400;
}

std::string TimeT2StrDatetime(int64_t t)
{
    return FormatUtc(t, "%04d-%02d-%02d %02d:%02d:%02d");
}

std::string TimeT2StrShortDatetime(int64_t t)
{
    return FormatUtc(t, "%04d%02d%02d%02d%02d%02d");
}

bool StrDatetime2TimeT(const std::string& text, int64_t& t)
{
    // Exactly "yyyy-MM-dd hh:mm:ss": nothing before, nothing after.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return false;

    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    t = static_cast<int64_t>(timegm(&parts));
    return true;
}

} // namespace TimeUtil

namespace Simulation {

void SetClock(int64_t t)
{
    g_fixedTime.store(t);
    g_clockFixed.store(true);
}

void AdvanceClock(int64_t seconds)
{
    if (g_clockFixed.load())
        g_fixedTime.fetch_add(seconds);
    else
        g_clockOffset.fetch_add(seconds);
}

void ResetClock()
{
    g_clockFixed.store(false);
    g_clockOffset.store(0);
}

} // namespace Simulation
} // namespace Corvel
