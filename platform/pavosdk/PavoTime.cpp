/*
 * Converts between a count of seconds and the broken-down device record, in both directions
 * through the C library's struct tm and the local time zone of the process.
 */
#include "PavoTime.h"

#include <ctime>

PAVO_TIME PavoTimeFromSeconds(int64_t i64Seconds)
{
    const time_t t = static_cast<time_t>(i64Seconds);
    struct tm local = {};
    localtime_r(&t, &local);
    PAVO_TIME record{};
    record.dwYear = static_cast<uint32_t>(local.tm_year + 1900);
    record.dwMonth = static_cast<uint32_t>(local.tm_mon + 1);
    record.dwDay = static_cast<uint32_t>(local.tm_mday);
    record.dwHour = static_cast<uint32_t>(local.tm_hour);
    record.dwMinute = static_cast<uint32_t>(local.tm_min);
    record.dwSecond = static_cast<uint32_t>(local.tm_sec);
    return record;
}

bool PavoTimeToSeconds(const PAVO_TIME& record, int64_t& i64Seconds)
{
    // mktime would carry an hour of 24 into the next day instead of failing, so the ranges are
    // tested first. A refused record leaves i64Seconds untouched.
    if (record.dwMonth < 1 || record.dwMonth > 12 || record.dwDay < 1 || record.dwDay > 31 || record.dwHour > 23
        || record.dwMinute > 59 || record.dwSecond > 59 || record.dwYear < 1970 || record.dwYear > 2100)
        return false;
    struct tm local = {};
    local.tm_year = static_cast<int>(record.dwYear) - 1900;
    local.tm_mon = static_cast<int>(record.dwMonth) - 1;
    local.tm_mday = static_cast<int>(record.dwDay);
    local.tm_hour = static_cast<int>(record.dwHour);
    local.tm_min = static_cast<int>(record.dwMinute);
    local.tm_sec = static_cast<int>(record.dwSecond);
    // Minus one lets mktime work out whether daylight saving applies on that date; zero would put
    // summer times an hour off.
    local.tm_isdst = -1;
    i64Seconds = static_cast<int64_t>(mktime(&local));
    return true;
}
