#pragma once
// What the live list and the history page share about an alarm row: the
// module's icon folder, the category and operation icons with their texts,
// and reading a row back into a log record or a link target.

#include "logical/Database/ProcessAlarmLogRecord.h"

#include <QModelIndex>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <string>

namespace KorvanePlugin {
namespace AlarmRowCommon {

// ":/CalyxDesk/Korvane/Images/Korvane/" and the name, with ".png" when the
// name has no suffix of its own.
QString IconPath(const QString& strName);
QString IconFolder();

constexpr int kCategoryCount = 4; // 1 Alarm .. 4 Operation
bool IsCategory(int iCategory);
// "Alarm", "Exception", "Recover", "Operation"; null for other categories.
const char* CategoryName(int iCategory);

// Icons and texts of a row's type cell and operation cell, translated in the
// given context. GUI thread (pixmaps).
struct RowDecorations
{
    QPixmap pixCategory[kCategoryCount + 1]; // [0] empty
    QString strCategory[kCategoryCount + 1]; // [0] empty
    QPixmap pixProcess;
    QPixmap pixPreview;
    QPixmap pixMap;
    QString strProcessTip;
    QString strPreviewTip;
    QString strMapTip;

    static RowDecorations Load(const char* pszContext);
};

// Where a page keeps the values of a row, and under which of its roles.
struct RowColumns
{
    int iTime = -1;
    int iGUID = -1;
    int iAddress = -1;   // display text; -1: the page has none
    int iDeviceName = -1;
    int iCIDCode = -1;
    int iUser = -1;
    int iZone = -1;
    int iPartition = -1;
    int iCategory = -1;  // -1: the page has none (0 in the record)

    int iTimeRole = -1;     // the alarm time (qint64)
    int iGUIDRole = -1;     // the device GUID
    int iNumberRole = -1;   // user type, zone, partition (int)
    int iUserNameRole = -1;
    int iCategoryRole = -1;
};

// The log record of a row marked processed (id -1, channel -1), the row found
// by time, device GUID, CID code and zone.
ProcessAlarmLogRecord ProcessedRecord(const QModelIndex& miRow, const RowColumns& columns);

// What a preview or a map switch needs from a row.
struct LinkTarget
{
    std::string strDeviceGUID;
    int iZone = -1;
    int64_t i64AlarmTime = 0;
};
LinkTarget LinkTargetOf(const QModelIndex& miRow, const RowColumns& columns);

} // namespace AlarmRowCommon
} // namespace KorvanePlugin
