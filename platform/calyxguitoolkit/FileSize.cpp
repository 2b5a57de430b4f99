/*
 * Scales a byte count by repeated division and formats it with its unit.
 */
#include "FileSize.h"

namespace CalyxGUIToolkit {

namespace {
constexpr double kUnitStep = 1024.0;
const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
constexpr int kUnitCount = int(sizeof kUnits / sizeof kUnits[0]);
} // namespace

QString GetFileSize(uint64_t u64Bytes, const QString& strSuffix, int iDecimals)
{
    double dValue = double(u64Bytes);
    int iUnit = 0;
    // With two decimals, 1536 is divided once and gives "1.50 KB"; the index check stops at the
    // last unit, so 2048 TB stays "2048.00 TB".
    while (dValue >= kUnitStep && iUnit + 1 < kUnitCount) {
        dValue /= kUnitStep;
        ++iUnit;
    }
    const QString strNumber = iUnit == 0 ? QString::number(u64Bytes)
                                         : QString::number(dValue, 'f', qMax(0, iDecimals));
    return strNumber + QLatin1Char(' ') + QLatin1String(kUnits[iUnit]) + strSuffix;
}

} // namespace CalyxGUIToolkit
