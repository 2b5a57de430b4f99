#pragma once

#include <QString>

#include <cstdint>

namespace CalyxGUIToolkit {

// A byte count as the tables show it: the largest unit of B, KB, MB, GB, TB
// (1024 apart) that keeps the number at 1 or more, with iDecimals decimals
// (whole bytes have none), then strSuffix ("/s" for a rate, or empty).
// 0 is "0 B" followed by the suffix.
QString GetFileSize(uint64_t u64Bytes, const QString& strSuffix, int iDecimals);

} // namespace CalyxGUIToolkit
