/*
 * Keeps the live alarms in a deque, newest first, and serves them to the views cell by cell. An
 * event from the listener goes through AddAlarmRow, which writes the log if TakeLogTurn allows it,
 * drops unsubscribed codes, evicts the oldest rows at the limit and inserts the new row at the
 * top. BuildRow prepares the texts once, so CellData only picks a field by column and role. The
 * add and remove signals let a page count rows per category; removeRows sends neither, so whoever
 * calls it must adjust the count.
 */
#include "CurrentAlarmShowModel.h"

#include "listener/CIDAlarmInfoEvent.h"
#include "listener/KorvaneListener.h"
#include "logical/Database/ProcessAlarmLogRecord.h"
#include "logical/Log/KorvaneLog.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QBrush>
#include <QDateTime>

#include <cstdlib>

namespace KorvanePlugin {

namespace {

constexpr int kHeaderAlignment = Qt::AlignLeft | Qt::AlignVCenter; // 129

// One entry per column in the order of the Column enum. The context given with each string must
// equal the class name, because tr() in the constructor looks the texts up under it.
const char* const kHeaders[CCurrentAlarmShowModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Type"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Alarm Time"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Device IP"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Device Name"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "CID Code"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "User"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Zone"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Partition"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Event Type"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Event Description"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCurrentAlarmShowModel", "Operation"),
};

using AlarmRowCommon::IsCategory;

} // namespace

CCurrentAlarmShowModel::CCurrentAlarmShowModel(QObject* pParent) : QAbstractTableModel(pParent)
{
    for (const char* pszHeader : kHeaders)
        m_lstHeaders << tr(pszHeader);
    m_decorations = AlarmRowCommon::RowDecorations::Load(staticMetaObject.className());

    qRegisterMetaType<time_t>("time_t");
    connect(CKorvaneListener::Instance(), &CKorvaneListener::SignalAlarmInfoEvent, this,
            &CCurrentAlarmShowModel::OnAlarmInfoEvent);
}

CCurrentAlarmShowModel::~CCurrentAlarmShowModel() = default;

QString CCurrentAlarmShowModel::CategoryFilterKey(int iCategory)
{
    // Category 3 gives "Filter03". With the fixed two digits no category's key is a prefix of
    // another's, which matters because the keys become alternatives of a regular expression.
    return QStringLiteral("Filter%1").arg(iCategory, 2, 10, QLatin1Char('0'));
}

QString CCurrentAlarmShowModel::CategoryText(int iCategory)
{
    return IsCategory(iCategory) ? tr(AlarmRowCommon::CategoryName(iCategory)) : QString();
}

int CCurrentAlarmShowModel::rowCount(const QModelIndex& miParent) const
{
    // Rows have no children; a valid parent must answer 0, or a tree view would see the whole list
    // again under each row.
    return miParent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CCurrentAlarmShowModel::columnCount(const QModelIndex& miParent) const
{
    return miParent.isValid() ? 0 : ColumnCount;
}

QVariant CCurrentAlarmShowModel::headerData(int iSection, Qt::Orientation enumOrientation, int iRole) const
{
    if (enumOrientation != Qt::Horizontal || iSection < 0 || iSection >= ColumnCount)
        return QAbstractTableModel::headerData(iSection, enumOrientation, iRole);
    if (iRole == Qt::DisplayRole)
        return m_lstHeaders.at(iSection);
    if (iRole == Qt::TextAlignmentRole)
        return kHeaderAlignment;
    return QVariant();
}

Qt::ItemFlags CCurrentAlarmShowModel::flags(const QModelIndex& miIndex) const
{
    // A flat list: the view need not ask each row for children at every layout.
    return miIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant CCurrentAlarmShowModel::data(const QModelIndex& miIndex, int iRole) const
{
    // checkIndex refuses indexes of another model, rows or columns beyond the present size and
    // indexes with a parent, so the row lookup below stays inside m_rows.
    if (!checkIndex(miIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (iRole == Qt::ForegroundRole) {
        static const QBrush s_brushAlarm(QColor(255, 0, 0, 255));
        return s_brushAlarm;
    }
    return CellData(m_rows[static_cast<size_t>(miIndex.row())], miIndex.column(), iRole);
}

QVariant CCurrentAlarmShowModel::CellData(const Row& row, int iColumn, int iRole) const
{
    using namespace CalyxGUIToolkit;
    // Where bText is used, display and sorting read the same string. The time format puts the year
    // first and pads each part, so text order is time order, apart from the hour that repeats when
    // clocks go back.
    const bool bText = iRole == Qt::DisplayRole || iRole == SortFilterRole;
    switch (iColumn) {
    case ColumnType:
        switch (iRole) {
        case OperationIcon1Role:
            return IsCategory(row.iCategory) ? m_decorations.pixCategory[row.iCategory] : QPixmap();
        case OperationTip1Role:
            return IsCategory(row.iCategory) ? m_decorations.strCategory[row.iCategory] : QString();
        case SortFilterRole:
            // The page's proxy filters on this key in column 0, so the rows of an unchecked
            // category are hidden, not removed.
            return CategoryFilterKey(row.iCategory);
        case ValueRole:
            return true;
        default:
            return QVariant();
        }
    case ColumnAlarmTime:
        if (bText)
            return row.strTime;
        return iRole == ValueRole ? QVariant(row.i64Time) : QVariant();
    case ColumnDeviceIP:
        if (iRole == Qt::DisplayRole)
            return row.strAddress;
        return iRole == ValueRole ? QVariant(row.strGUID) : QVariant();
    case ColumnDeviceName:
        return bText ? QVariant(row.strDeviceName) : QVariant();
    case ColumnCIDCode:
        return bText ? QVariant(row.strCIDCode) : QVariant();
    case ColumnUser:
        if (bText)
            return row.strUser;
        if (iRole == NumberRole)
            return row.iUserType;
        return iRole == UserNameRole ? QVariant(row.strUserName) : QVariant();
    case ColumnZone:
        if (bText)
            return row.strZone;
        return iRole == NumberRole ? QVariant(row.iRegion) : QVariant();
    case ColumnPartition:
        if (bText)
            return row.strPartition;
        return iRole == NumberRole ? QVariant(row.iSubSys) : QVariant();
    case ColumnEventType:
        if (iRole == Qt::DisplayRole)
            return IsCategory(row.iCategory) ? m_decorations.strCategory[row.iCategory] : QString();
        return iRole == CategoryRole ? QVariant(row.iCategory) : QVariant();
    case ColumnEventDescription:
        return bText ? QVariant(row.strDescription) : QVariant();
    case ColumnOperation: {
        // Preview and map need a zone; without one the row offers only the process icon.
        const bool bZone = row.iRegion != -1;
        switch (iRole) {
        case OperationIcon1Role:
            return m_decorations.pixProcess;
        case OperationTip1Role:
            return m_decorations.strProcessTip;
        case OperationIcon2Role:
            return bZone ? QVariant(m_decorations.pixPreview) : QVariant();
        case OperationTip2Role:
            return bZone ? QVariant(m_decorations.strPreviewTip) : QVariant();
        case OperationIcon3Role:
            return bZone ? QVariant(m_decorations.pixMap) : QVariant();
        case OperationTip3Role:
            return bZone ? QVariant(m_decorations.strMapTip) : QVariant();
        default:
            return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

bool CCurrentAlarmShowModel::removeRows(int iRow, int iCount, const QModelIndex& miParent)
{
    // All or nothing: a range that runs past the end removes no row. With 10 rows, row 8 and count
    // 3 add up to 11 and the call returns false.
    if (miParent.isValid() || iRow < 0 || iCount <= 0 || iRow + iCount > rowCount())
        return false;
    // The last argument is inclusive: row 3 and count 2 announce 3 to 4. The erase must lie
    // between begin and end, or proxies and persistent indexes lose track of the rows.
    beginRemoveRows(QModelIndex(), iRow, iRow + iCount - 1);
    const auto it = m_rows.begin() + iRow;
    m_rows.erase(it, it + iCount);
    endRemoveRows();
    return true;
}

// Keeps the unsubscribed codes as decimal text, ready to compare with the text in a record. Codes
// not among the items count as subscribed, and rows already listed stay.
void CCurrentAlarmShowModel::UpdateFilterCIDCode(const QVector<AlarmSubscriptionItem>& items)
{
    m_vecItems = items;
    m_vecUnsubscribed.clear();
    for (const AlarmSubscriptionItem& item : m_vecItems)
        if (!item.m_bSubscribed)
            m_vecUnsubscribed.append(QString::number(item.m_iCIDCode));
}

bool CCurrentAlarmShowModel::IsFilteredCIDCode(const QString& strCIDCode) const
{
    // The comparison is on text and ignores the category, so one unsubscribed item hides its code
    // in every category.
    return m_vecUnsubscribed.contains(strCIDCode);
}

void CCurrentAlarmShowModel::OnAlarmInfoEvent(QObject* pEvent)
{
    // The listener keeps the event and frees it after every receiver has run.
    const auto* pInfo = qobject_cast<const CCIDAlarmInfoEvent*>(pEvent);
    if (pInfo != nullptr)
        AddAlarmRow(*pInfo);
}

void CCurrentAlarmShowModel::AddAlarmLog(const CIDAlarmRecord& record)
{
    // The id is -1 and the last argument false, for not yet processed;
    // AlarmRowCommon::ProcessedRecord builds the counterpart with true. atoi gives 0 for a channel
    // text that does not begin with a number.
    const ProcessAlarmLogRecord log(-1, record.m_i64PulseTime, record.m_strDeviceGUID,
                                    record.m_strAddress.toStdString(), record.m_strDeviceName.toStdString(),
                                    record.m_strCIDCode.toStdString(), static_cast<int>(record.m_uUserType),
                                    record.m_strUserName.toStdString(), static_cast<int>(record.m_uRegionNo),
                                    static_cast<int>(record.m_uSubSysNo), std::atoi(record.m_strChannelGUID.c_str()),
                                    static_cast<int>(record.m_eCategory), false);
    CKorvaneLog::InsertLog(log);
}

void CCurrentAlarmShowModel::AddAlarmRow(const CCIDAlarmInfoEvent& event)
{
    const CIDAlarmRecord record = event.GetAlarmRecord();
    // Logging comes before the filter, so an alarm with an unsubscribed code can still be recorded
    // although it gets no row.
    if (event.TakeLogTurn())
        AddAlarmLog(record);
    if (IsFilteredCIDCode(record.m_strCIDCode))
        return;

    // Room is made before the insert, so the list never holds more than kMaxRows. The signal goes
    // out first because it reads the category of the row about to be removed.
    while (rowCount() >= kMaxRows) {
        const int iLast = rowCount() - 1;
        emit SignalRemoveFilterCount(static_cast<CIDReportFilter::AlarmCategory>(m_rows.back().iCategory));
        removeRows(iLast, 1);
    }
    Row row = BuildRow(record);
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.push_front(std::move(row));
    endInsertRows();
    emit SignalAddFilterCount(record.m_eCategory);
}

QString CCurrentAlarmShowModel::UserText(uint32_t uUserType, const QString& strUserName) const
{
    switch (uUserType) {
    case 0:
        // Only type 0 shows the name: with "admin" it reads "Web User: admin". The other types
        // show a fixed text.
        return tr("Web User") + QStringLiteral(": ") + strUserName;
    case 1:
        return tr("KeyBoard User");
    case 2:
        return tr("Phone User");
    case 3:
        return tr("System User");
    default:
        return QStringLiteral("-");
    }
}

CCurrentAlarmShowModel::Row CCurrentAlarmShowModel::BuildRow(const CIDAlarmRecord& record) const
{
    Row row;
    row.iCategory = static_cast<int>(record.m_eCategory);
    row.i64Time = record.m_i64PulseTime;
    // The display is local time from the low 32 bits; the exact time stays in
    // ValueRole for processing (two alarms of the fall-back hour show one text).
    row.strTime = QDateTime::fromTime_t(static_cast<uint>(record.m_i64PulseTime & 0xffffffffLL))
                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.strAddress = record.m_strAddress;
    row.strGUID = QString::fromStdString(record.m_strDeviceGUID);
    row.strDeviceName = record.m_strDeviceName;
    row.strCIDCode = record.m_strCIDCode;
    row.iUserType = static_cast<int>(record.m_uUserType);
    row.strUserName = record.m_strUserName;
    row.strUser = UserText(record.m_uUserType, record.m_strUserName);
    // The cast has to turn kNone into -1, the value CellData tests before it offers preview and
    // map.
    row.iRegion = static_cast<int>(record.m_uRegionNo);
    // Region 0 is shown as "Zone1" while NumberRole keeps the raw 0. The partition below is shown
    // without that shift, so 0 becomes "P0".
    row.strZone = record.m_uRegionNo != CIDAlarmRecord::kNone ? tr("Zone") + QString::number(record.m_uRegionNo + 1)
                                                              : QStringLiteral("-");
    row.iSubSys = static_cast<int>(record.m_uSubSysNo);
    row.strPartition = record.m_uSubSysNo != CIDAlarmRecord::kNone ? QStringLiteral("P") + QString::number(record.m_uSubSysNo)
                                                                   : QStringLiteral("-");
    row.strDescription = CIDEventText(static_cast<int>(record.m_strCIDCode.toLong()));
    return row;
}

} // namespace KorvanePlugin
