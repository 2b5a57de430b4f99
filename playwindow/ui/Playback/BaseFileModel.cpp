#include "BaseFileModel.h"

#include <QMetaObject>

namespace CalyxPlayWindow {

namespace {

struct ColumnSetup
{
    int iCode;
    const char* pszCaption;
    int iWidth;
};

constexpr int kIndexWidth = 60;
constexpr int kWideWidth = 160;
constexpr int kSizeWidth = 80;
constexpr int kStatusWidth = 120;
constexpr int kCheckable = 1;

const ColumnSetup kColumns[] = {
    {CBaseFileModel::kCheckIndexColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Index"), kIndexWidth},
    {CBaseFileModel::kIndexColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Index"), kIndexWidth},
    {CBaseFileModel::kCameraColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Camera"), kWideWidth},
    {CBaseFileModel::kTagNameColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Tag Name"), kWideWidth},
    {CBaseFileModel::kTimeColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Time"), kWideWidth},
    {CBaseFileModel::kStartTimeColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Start Time"),
     kWideWidth},
    {CBaseFileModel::kEndTimeColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "End Time"), kWideWidth},
    {CBaseFileModel::kSizeColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Size"), kSizeWidth},
    {CBaseFileModel::kStatusColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Status"), kStatusWidth},
    {CBaseFileModel::kEditColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Edit"), kIndexWidth},
    {CBaseFileModel::kDeleteColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Delete"), kIndexWidth},
    {CBaseFileModel::kLocatingColumn, QT_TRANSLATE_NOOP("CalyxPlayWindow::CBaseFileModel", "Locating"),
     kIndexWidth},
};

const ColumnSetup* FindColumn(int iCode)
{
    for (const ColumnSetup& column : kColumns) {
        if (column.iCode == iCode)
            return &column;
    }
    return nullptr;
}

} // namespace

CBaseFileModel::CBaseFileModel(const QList<int>& listColumnCodes, QObject* pParent) : CStandardItemModel(pParent)
{
    InitHeader(listColumnCodes);
    connect(this, &QAbstractItemModel::rowsInserted, this, &CBaseFileModel::ScheduleUpdateIndex);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CBaseFileModel::ScheduleUpdateIndex);
}

void CBaseFileModel::InitHeader(const QList<int>& listColumnCodes)
{
    const int iFirst = columnCount();
    insertColumns(iFirst, listColumnCodes.size());
    for (int i = 0; i < listColumnCodes.size(); ++i) {
        const int iColumn = iFirst + i;
        const int iCode = listColumnCodes.at(i);
        setHeaderData(iColumn, Qt::Horizontal, uint(iCode), kColumnCodeRole);
        setHeaderData(iColumn, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        const ColumnSetup* pSetup = FindColumn(iCode);
        if (!pSetup)
            continue;
        setHeaderData(iColumn, Qt::Horizontal, tr(pSetup->pszCaption), Qt::DisplayRole);
        setHeaderData(iColumn, Qt::Horizontal, pSetup->iWidth, kColumnWidthRole);
        if (iCode == kCheckIndexColumn) {
            setHeaderData(iColumn, Qt::Horizontal, int(Qt::Unchecked), Qt::CheckStateRole);
            setHeaderData(iColumn, Qt::Horizontal, kCheckable, kHeaderCheckableRole);
        }
    }
}

int CBaseFileModel::ColumnCode(int iColumn) const
{
    return headerData(iColumn, Qt::Horizontal, kColumnCodeRole).toInt();
}

int CBaseFileModel::GetColumnByCode(unsigned int uCode) const
{
    for (int iColumn = 0; iColumn < columnCount(); ++iColumn) {
        if (headerData(iColumn, Qt::Horizontal, kColumnCodeRole).toUInt() == uCode)
            return iColumn;
    }
    return -1;
}

void CBaseFileModel::SetIndexCheckable(bool bCheckable)
{
    const int iColumn = GetColumnByCode(kCheckIndexColumn);
    if (iColumn < 0)
        return;
    setHeaderData(iColumn, Qt::Horizontal, bCheckable ? kCheckable : 0, kHeaderCheckableRole);
    for (int iRow = 0; iRow < rowCount(); ++iRow) {
        if (QStandardItem* pItem = item(iRow, iColumn))
            pItem->setCheckable(bCheckable);
    }
}

QModelIndex CBaseFileModel::GetFirstCheckedIndex() const
{
    const int iColumn = GetColumnByCode(kCheckIndexColumn);
    if (iColumn < 0)
        return QModelIndex();
    for (int iRow = 0; iRow < rowCount(); ++iRow) {
        const QStandardItem* pItem = item(iRow, iColumn);
        if (pItem && pItem->checkState() == Qt::Checked)
            return pItem->index();
    }
    return QModelIndex();
}

void CBaseFileModel::ScheduleUpdateIndex()
{
    if (m_bUpdateIndexQueued)
        return;
    m_bUpdateIndexQueued = true;
    QMetaObject::invokeMethod(this, &CBaseFileModel::OnUpdateIndex, Qt::QueuedConnection);
}

void CBaseFileModel::OnUpdateIndex()
{
    m_bUpdateIndexQueued = false;
    for (int iRow = 0; iRow < rowCount(); ++iRow) {
        QStandardItem* pItem = item(iRow, 0);
        if (!pItem)
            continue;
        const int iNumber = iRow + 1;
        // Rows already numbered are left alone: no change signal for them.
        if (pItem->data(kRowNumberRole) == QVariant(iNumber))
            continue;
        pItem->setData(QString::number(iNumber), Qt::DisplayRole);
        pItem->setData(iNumber, kRowNumberRole);
    }
}

} // namespace CalyxPlayWindow
