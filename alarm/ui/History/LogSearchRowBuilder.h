#pragma once

#include <QString>
#include <QVariant>

#include <string>
#include <unordered_map>

namespace CalyxGUIToolkit {
class CTreeViewItem;
}

namespace KorvanePlugin {

class CLogSearchData;

// Makes the history table's row of one log row (ten columns: Type, Time,
// Device Name, CID Code, User, Zone, Partition, Description, Process,
// Operation). Texts are those of CLogSearchThread's translation context.
//
// Built for 100,000 rows: the pixmaps, fixed texts and colour are made once
// and shared by every row, and repeated texts (device names, codes, users)
// are converted once per run and shared too.
class CLogSearchRowBuilder
{
public:
    enum Column
    {
        ColumnType,
        ColumnTime,
        ColumnDeviceName,
        ColumnCIDCode,
        ColumnUser,
        ColumnZone,
        ColumnPartition,
        ColumnDescription,
        ColumnProcess,
        ColumnOperation,
        ColumnCount
    };
    // Data roles of the row (the operation icons use the toolkit's roles).
    enum Role
    {
        CategoryRole = Qt::UserRole,     // column 0: category number, by which the column sorts
        GUIDRole = Qt::UserRole + 1,     // column 2: device GUID
        TimeRole = Qt::UserRole + 1,     // column 1: alarm time, seconds since 1970 (qint64)
        NumberRole = Qt::UserRole + 2,   // columns 4 to 6: user kind, zone, partition
        UserNameRole = Qt::UserRole + 3, // column 4: user name
    };
    static constexpr int kColumnCount = ColumnCount;

    // GUI thread (pixmaps may be made nowhere else): loads the icons and the
    // translated texts the rows share.
    void Prepare();
    // Forgets the texts of the previous run.
    void Reset();
    // Any thread, after Prepare: a new row with no parent, the caller's.
    CalyxGUIToolkit::CTreeViewItem* Build(const CLogSearchData& data);

    // "yyyy-MM-dd hh:mm:ss" in local time of the low 32 bits of t (unsigned).
    static QString LocalTimeText(int64_t i64Time);

private:
    const QVariant& Shared(std::unordered_map<std::string, QVariant>& cache, const std::string& strText);
    const QVariant& NumberText(std::unordered_map<int, QVariant>& cache, const QString& strPrefix, int iNumber);
    QVariant UserText(int iUserType, const std::string& strUserName);

    QVariant m_categoryPixmaps[5];
    QVariant m_categoryTexts[5];
    QVariant m_processPixmap;
    QVariant m_previewPixmap;
    QVariant m_mapPixmap;
    QVariant m_processTip;
    QVariant m_previewTip;
    QVariant m_mapTip;
    QVariant m_processedText;
    QVariant m_unprocessText;
    QVariant m_userTexts[3]; // user kinds 1 KeyBoard, 2 Phone, 3 System
    QVariant m_dash;
    QVariant m_greyColor;
    QString m_strWebUser;
    QString m_strZone;

    std::unordered_map<std::string, QVariant> m_texts;
    std::unordered_map<std::string, QVariant> m_webUsers;
    std::unordered_map<std::string, QVariant> m_descriptions; // by code text
    std::unordered_map<int, QVariant> m_zones;
    std::unordered_map<int, QVariant> m_partitions;
};

} // namespace KorvanePlugin
