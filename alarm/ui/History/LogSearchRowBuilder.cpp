/*
 * Turns one log record into one new table row, which the caller then owns. Prepare loads pixmaps
 * and translated texts and must run before the first Build; Build reads the record's getters and
 * fills the columns. Texts that recur between rows come from caches that Build fills as it goes
 * and Reset empties. The caches have no lock, so one builder serves one thread at a time.
 */
#include "LogSearchRowBuilder.h"

#include "LogSearchData.h"

#include "logical/CIDReportFilter.h"
#include "ui/AlarmRowCommon.h"

#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TreeViewItem.h>

#include <QColor>
#include <QCoreApplication>
#include <QPixmap>

#include <ctime>

namespace KorvanePlugin {

namespace {

using CalyxGUIToolkit::CTreeViewItem;

// Translations are looked up under this context; with a name the translation files don't have, Tr
// returns the English source text.
const char kContext[] = "KorvanePlugin::CLogSearchThread";

QString Tr(const char* pszText)
{
    return QCoreApplication::translate(kContext, pszText);
}

// Expects 0 to 99: 7 gives "07", while 100 would put a non-digit in the first place.
void PutTwoDigits(char* p, int iValue)
{
    p[0] = char('0' + iValue / 10);
    p[1] = char('0' + iValue % 10);
}

} // namespace

void CLogSearchRowBuilder::Prepare()
{
    const AlarmRowCommon::RowDecorations decorations = AlarmRowCommon::RowDecorations::Load(kContext);
    for (int iCategory = 1; iCategory <= AlarmRowCommon::kCategoryCount; ++iCategory) {
        m_categoryPixmaps[iCategory] = decorations.pixCategory[iCategory];
        m_categoryTexts[iCategory] = decorations.strCategory[iCategory];
    }
    m_processPixmap = decorations.pixProcess;
    m_previewPixmap = decorations.pixPreview;
    m_mapPixmap = decorations.pixMap;
    m_processTip = decorations.strProcessTip;
    m_previewTip = decorations.strPreviewTip;
    m_mapTip = decorations.strMapTip;
    m_processedText = Tr("Processed");
    m_unprocessText = Tr("UnProcess");
    m_userTexts[0] = Tr("KeyBoard User");
    m_userTexts[1] = Tr("Phone User");
    m_userTexts[2] = Tr("System User");
    m_dash = QStringLiteral("-");
    m_greyColor = QColor(134, 134, 134, 255);
    m_strWebUser = Tr("Web User");
    m_strZone = Tr("Zone");
    // Cached texts contain the translated prefixes just replaced, so old entries must go or rows
    // would mix languages.
    Reset();
}

void CLogSearchRowBuilder::Reset()
{
    m_texts.clear();
    m_webUsers.clear();
    m_descriptions.clear();
    m_zones.clear();
    m_partitions.clear();
}

QString CLogSearchRowBuilder::LocalTimeText(int64_t i64Time)
{
    // Only the low 32 bits count, so the last distinct second is 4294967295; TimeRole in Build
    // keeps the full 64-bit value.
    const time_t tTime = time_t(uint32_t(i64Time));
    struct tm local = {};
    if (localtime_r(&tTime, &local) == nullptr)
        return QString();
    // Formatted by hand: a QDateTime per row costs more than the rest of the row.
    char szText[20];
    // tm_year counts from 1900. For 2024 the digits are 2024 / 1000 % 10 = 2, 2024 / 100 % 10 = 0,
    // then 24.
    const int iYear = local.tm_year + 1900;
    szText[0] = char('0' + iYear / 1000 % 10);
    szText[1] = char('0' + iYear / 100 % 10);
    PutTwoDigits(szText + 2, iYear % 100);
    szText[4] = '-';
    PutTwoDigits(szText + 5, local.tm_mon + 1);
    szText[7] = '-';
    PutTwoDigits(szText + 8, local.tm_mday);
    szText[10] = ' ';
    PutTwoDigits(szText + 11, local.tm_hour);
    szText[13] = ':';
    PutTwoDigits(szText + 14, local.tm_min);
    szText[16] = ':';
    PutTwoDigits(szText + 17, local.tm_sec);
    // No terminator is written, so the length must be passed.
    return QString::fromLatin1(szText, 19);
}

const QVariant& CLogSearchRowBuilder::Shared(std::unordered_map<std::string, QVariant>& cache,
                                             const std::string& strText)
{
    // The text is converted from UTF-8 only the first time; later rows reuse the result. The
    // returned reference survives later insertions, since unordered_map does not move its
    // elements, but not a Reset.
    auto it = cache.find(strText);
    if (it == cache.end())
        it = cache.emplace(strText, QString::fromStdString(strText)).first;
    return it->second;
}

const QVariant& CLogSearchRowBuilder::NumberText(std::unordered_map<int, QVariant>& cache, const QString& strPrefix,
                                                 int iNumber)
{
    // The key is the number without its prefix, so each cache must keep to one prefix; zones and
    // partitions therefore need separate maps.
    auto it = cache.find(iNumber);
    if (it == cache.end())
        it = cache.emplace(iNumber, strPrefix + QString::number(iNumber)).first;
    return it->second;
}

QVariant CLogSearchRowBuilder::UserText(int iUserType, const std::string& strUserName)
{
    switch (iUserType) {
    case 0: {
        // Web users need a cache of their own because m_texts holds the same name, under the same
        // key, without the prefix.
        auto it = m_webUsers.find(strUserName);
        if (it == m_webUsers.end()) {
            const QString strText = m_strWebUser + QStringLiteral(": ") + QString::fromStdString(strUserName);
            it = m_webUsers.emplace(strUserName, strText).first;
        }
        return it->second;
    }
    case 1:
    case 2:
    case 3:
        return m_userTexts[iUserType - 1];
    default:
        return m_dash;
    }
}

CTreeViewItem* CLogSearchRowBuilder::Build(const CLogSearchData& data)
{
    using namespace CalyxGUIToolkit;

    const int iCategory = data.GetCIDEventType();
    const int iZone = data.GetZone();
    const int iPartition = data.GetPartition();
    const bool bProcessed = data.GetIsProcessed();

    auto* pItem = new CTreeViewItem(kColumnCount);
    // 23 values of its own and the page key the paged view adds.
    pItem->Reserve(24 + (bProcessed ? kColumnCount : 0));
    // Each column's roles in ascending order, columns in order: every value
    // is appended to the row's block.
    const auto foreground = [&](int iColumn) {
        if (bProcessed)
            pItem->SetData(iColumn, Qt::ForegroundRole, m_greyColor);
    };

    foreground(ColumnType);
    pItem->SetData(ColumnType, CategoryRole, iCategory);
    // The test also guards the array index: any other category keeps its number in CategoryRole
    // but gets no icon or tip.
    if (iCategory >= 1 && iCategory <= 4) {
        pItem->SetData(ColumnType, OperationIcon1Role, m_categoryPixmaps[iCategory]);
        pItem->SetData(ColumnType, OperationTip1Role, m_categoryTexts[iCategory]);
    }

    pItem->SetData(ColumnTime, Qt::DisplayRole, LocalTimeText(data.GetOccurTime()));
    foreground(ColumnTime);
    pItem->SetData(ColumnTime, TimeRole, qint64(data.GetOccurTime()));

    pItem->SetData(ColumnDeviceName, Qt::DisplayRole, Shared(m_texts, data.GetDeviceName()));
    foreground(ColumnDeviceName);
    pItem->SetData(ColumnDeviceName, GUIDRole, Shared(m_texts, data.GetStrGUID()));

    const std::string strCode = data.GetCIDCode();
    pItem->SetData(ColumnCIDCode, Qt::DisplayRole, Shared(m_texts, strCode));
    foreground(ColumnCIDCode);

    const std::string strUserName = data.GetUserName();
    pItem->SetData(ColumnUser, Qt::DisplayRole, UserText(data.GetUserType(), strUserName));
    foreground(ColumnUser);
    pItem->SetData(ColumnUser, NumberRole, data.GetUserType());
    pItem->SetData(ColumnUser, UserNameRole, Shared(m_texts, strUserName));

    // Zones are stored from 0 and shown from 1: zone 4 is cached under 5 and reads "Zone5" before
    // translation. Partitions below are shown unshifted, so 0 reads "P0".
    pItem->SetData(ColumnZone, Qt::DisplayRole, iZone == -1 ? m_dash : NumberText(m_zones, m_strZone, iZone + 1));
    foreground(ColumnZone);
    // The cast turns -1 into 4294967295, so a reader of NumberRole must test for that or cast back
    // to int.
    pItem->SetData(ColumnZone, NumberRole, uint(iZone));

    pItem->SetData(ColumnPartition, Qt::DisplayRole,
                   iPartition == -1 ? m_dash : NumberText(m_partitions, QStringLiteral("P"), iPartition));
    foreground(ColumnPartition);
    pItem->SetData(ColumnPartition, NumberRole, uint(iPartition));

    // The event text is looked up once per distinct code. toInt gives 0 for a code that is not a
    // decimal number, so such codes get the text for 0.
    auto itDescription = m_descriptions.find(strCode);
    if (itDescription == m_descriptions.end())
        itDescription = m_descriptions.emplace(strCode, CIDEventText(QString::fromStdString(strCode).toInt())).first;
    pItem->SetData(ColumnDescription, Qt::DisplayRole, itDescription->second);
    foreground(ColumnDescription);

    pItem->SetData(ColumnProcess, Qt::DisplayRole, bProcessed ? m_processedText : m_unprocessText);
    foreground(ColumnProcess);

    foreground(ColumnOperation);
    pItem->SetData(ColumnOperation, OperationIcon1Role, m_processPixmap);
    // Without a zone the row has no preview or map operation. The test is repeated for the tips
    // because all icon roles must be set before the tip roles to keep the ascending order.
    if (iZone != -1) {
        pItem->SetData(ColumnOperation, OperationIcon2Role, m_previewPixmap);
        pItem->SetData(ColumnOperation, OperationIcon3Role, m_mapPixmap);
    }
    pItem->SetData(ColumnOperation, OperationTip1Role, m_processTip);
    if (iZone != -1) {
        pItem->SetData(ColumnOperation, OperationTip2Role, m_previewTip);
        pItem->SetData(ColumnOperation, OperationTip3Role, m_mapTip);
    }
    return pItem;
}

} // namespace KorvanePlugin
