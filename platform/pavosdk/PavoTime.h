#pragma once
// The device time record and seconds since 1970; devices keep local time.

#include "PavoSDK.h"

PAVO_TIME PavoTimeFromSeconds(int64_t i64Seconds);
// false for a record that names no valid time.
bool PavoTimeToSeconds(const PAVO_TIME& record, int64_t& i64Seconds);
