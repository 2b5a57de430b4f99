/*
 * Turns column and role numbers supplied by a page into typed values read from a model row, and
 * builds the icon paths, pixmaps and translated texts for alarm categories 1 to 4. Both record
 * builders go through Cell, so a column the page left at -1 reads as an empty value instead of
 * failing. RowDecorations::Load walks the categories once, and its result is then indexed by
 * category number.
 */
#include "AlarmRowCommon.h"

#include <QCoreApplication>

namespace KorvanePlugin {
namespace AlarmRowCommon {

namespace {

const char* const kCategoryNames[kCategoryCount] = {"Alarm", "Exception", "Recover", "Operation"};

// Only the row of miRow matters; sibling picks the wanted column in the same model. A negative
// column gives an invalid QVariant, which the callers' conversions turn into an empty string or 0.
QVariant Cell(const QModelIndex& miRow, int iColumn, int iRole)
{
    return iColumn < 0 ? QVariant() : miRow.sibling(miRow.row(), iColumn).data(iRole);
}

std::string Utf8(const QModelIndex& miRow, int iColumn, int iRole)
{
    return Cell(miRow, iColumn, iRole).toString().toStdString();
}

} // namespace

QString IconFolder()
{
    return QStringLiteral(":/CalyxDesk/Korvane/Images/Korvane/");
}

QString IconPath(const QString& strName)
{
    // A dot anywhere in the name counts as a suffix: "Process" becomes Process.png, "a.svg" stays
    // as it is.
    return IconFolder() + strName + (strName.contains(QLatin1Char('.')) ? QString() : QStringLiteral(".png"));
}

bool IsCategory(int iCategory)
{
    return iCategory >= 1 && iCategory <= kCategoryCount;
}

const char* CategoryName(int iCategory)
{
    // Categories count from 1 and the array from 0, so 3 reads entry 2, "Recover".
    return IsCategory(iCategory) ? kCategoryNames[iCategory - 1] : nullptr;
}

RowDecorations RowDecorations::Load(const char* pszContext)
{
    const auto tr = [pszContext](const char* pszText) { return QCoreApplication::translate(pszContext, pszText); };
    RowDecorations decorations;
    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory) {
        decorations.pixCategory[iCategory] = QPixmap(IconPath(QLatin1String(CategoryName(iCategory))));
        decorations.strCategory[iCategory] = tr(CategoryName(iCategory));
    }
    decorations.pixProcess = QPixmap(IconPath(QStringLiteral("Process")));
    decorations.pixPreview = QPixmap(IconPath(QStringLiteral("Preview")));
    decorations.pixMap = QPixmap(IconPath(QStringLiteral("MapLink")));
    decorations.strProcessTip = tr("Process");
    decorations.strPreviewTip = tr("Preview");
    decorations.strMapTip = tr("Map");
    return decorations;
}

// The arguments are positional with several ints in a row, so swapping two still compiles; keep
// them in the order of the ProcessAlarmLogRecord constructor.
ProcessAlarmLogRecord ProcessedRecord(const QModelIndex& miRow, const RowColumns& columns)
{
    // The time comes from the number kept with the row, not from its local
    // display text (which repeats in the hour the clocks go back).
    return ProcessAlarmLogRecord(
        -1, Cell(miRow, columns.iTime, columns.iTimeRole).toLongLong(),
        Utf8(miRow, columns.iGUID, columns.iGUIDRole), Utf8(miRow, columns.iAddress, Qt::DisplayRole),
        Utf8(miRow, columns.iDeviceName, Qt::DisplayRole), Utf8(miRow, columns.iCIDCode, Qt::DisplayRole),
        Cell(miRow, columns.iUser, columns.iNumberRole).toInt(), Utf8(miRow, columns.iUser, columns.iUserNameRole),
        Cell(miRow, columns.iZone, columns.iNumberRole).toInt(),
        Cell(miRow, columns.iPartition, columns.iNumberRole).toInt(), -1,
        Cell(miRow, columns.iCategory, columns.iCategoryRole).toInt(), true);
}

LinkTarget LinkTargetOf(const QModelIndex& miRow, const RowColumns& columns)
{
    LinkTarget target;
    target.strDeviceGUID = Utf8(miRow, columns.iGUID, columns.iGUIDRole);
    target.iZone = Cell(miRow, columns.iZone, columns.iNumberRole).toInt();
    target.i64AlarmTime = Cell(miRow, columns.iTime, columns.iTimeRole).toLongLong();
    return target;
}

} // namespace AlarmRowCommon
} // namespace KorvanePlugin
