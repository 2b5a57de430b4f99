#pragma once

#include "logical/AlarmSubscriptionItem.h"
#include "ui/AlarmRowCommon.h"
#include "logical/CIDReportFilter.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <deque>

namespace KorvanePlugin {

struct CIDAlarmRecord;
class CCIDAlarmInfoEvent;

// The live alarm list: newest row first, at most 1000 rows. Every alarm is
// logged; only subscribed codes are listed.
// Rows live in a deque, so a new row at the top and the oldest leaving at the
// bottom cost the same however full the list is (an item model of cells
// searches for each cell it drops, which grows with the rows above it).
class CCurrentAlarmShowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnType = 0,
        ColumnAlarmTime,
        ColumnDeviceIP,
        ColumnDeviceName,
        ColumnCIDCode,
        ColumnUser,
        ColumnZone,
        ColumnPartition,
        ColumnEventType,
        ColumnEventDescription,
        ColumnOperation,
        ColumnCount
    };

    // Data the page reads back (beside the toolkit's roles 396, 436-438, 466-468).
    enum Role
    {
        ValueRole = Qt::UserRole + 1,   // 257: column 0 true, column 1 pulse time (qint64), column 2 device GUID
        NumberRole = Qt::UserRole + 2,  // 258: user type, region number, sub-system number (int, -1 none)
        UserNameRole = Qt::UserRole + 3, // 259
        CategoryRole = Qt::UserRole + 4, // 260: column 8, the category (int)
    };

    static constexpr int kMaxRows = 1000;

    explicit CCurrentAlarmShowModel(QObject* pParent = nullptr);
    ~CCurrentAlarmShowModel() override;

    int rowCount(const QModelIndex& miParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& miParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& miIndex, int iRole = Qt::DisplayRole) const override;
    QVariant headerData(int iSection, Qt::Orientation enumOrientation, int iRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& miIndex) const override;
    bool removeRows(int iRow, int iCount, const QModelIndex& miParent = QModelIndex()) override;

    void UpdateFilterCIDCode(const QVector<AlarmSubscriptionItem>& items);
    bool IsFilteredCIDCode(const QString& strCIDCode) const;
    void AddAlarmLog(const CIDAlarmRecord& record);

    // "Filter" and the category as two digits: Filter00 .. Filter04.
    static QString CategoryFilterKey(int iCategory);
    static QString CategoryText(int iCategory);

signals:
    void SignalAddFilterCount(const CIDReportFilter::AlarmCategory eCategory);
    void SignalRemoveFilterCount(const CIDReportFilter::AlarmCategory eCategory);

public slots:
    void OnAlarmInfoEvent(QObject* pEvent);

private:
    // One listed alarm, its texts made once.
    struct Row
    {
        int iCategory = 0;
        qint64 i64Time = 0;
        QString strTime;
        QString strAddress;
        QString strGUID;
        QString strDeviceName;
        QString strCIDCode;
        int iUserType = 0;
        QString strUserName;
        QString strUser;
        int iRegion = -1;
        QString strZone;
        int iSubSys = -1;
        QString strPartition;
        QString strDescription;
    };

    void AddAlarmRow(const CCIDAlarmInfoEvent& event);
    Row BuildRow(const CIDAlarmRecord& record) const;
    QString UserText(uint32_t uUserType, const QString& strUserName) const;
    QVariant CellData(const Row& row, int iColumn, int iRole) const;

    std::deque<Row> m_rows;
    QVector<AlarmSubscriptionItem> m_vecItems;
    QVector<QString> m_vecUnsubscribed;
    QStringList m_lstHeaders;
    AlarmRowCommon::RowDecorations m_decorations;
};

} // namespace KorvanePlugin
