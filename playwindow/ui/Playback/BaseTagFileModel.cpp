#include "BaseTagFileModel.h"

#include <controller/Playback/SearchLabelFileController.h>

#include <calyxguitoolkit/FileSize.h>
#include <calyxguitoolkit/TextConvert.h>
#include <retrova/PlaybackFile.h>

#include <QDateTime>
#include <QPixmap>
#include <QPixmapCache>

namespace CalyxPlayWindow {

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
const char kEditIcon[] = ":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/Edit.png";
const char kDeleteIcon[] = ":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/Delete.png";
const char kLocateIcon[] = ":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/Switch.png";
constexpr int kSizeDecimals = 2;

// Each icon is read once, not once per row.
QPixmap Icon(const char* pszPath)
{
    const QString strPath = QString::fromLatin1(pszPath);
    QPixmap pixmap;
    if (!QPixmapCache::find(strPath, &pixmap)) {
        pixmap.load(strPath);
        QPixmapCache::insert(strPath, pixmap);
    }
    return pixmap;
}

} // namespace

CBaseTagFileModel::CBaseTagFileModel(const QList<int>& listColumnCodes, CSearchLabelFileController* pTagController,
                                     CAbstractSearchFileController* pSizeSource, QObject* pParent)
    : CBaseFileModel(listColumnCodes, pParent)
    , m_pTagController(pTagController)
    , m_pSizeSource(pSizeSource)
{
    if (pTagController) {
        connect(pTagController, &CAbstractSearchFileController::SignalSearchFileStart, this,
                &CalyxGUIToolkit::CStandardItemModel::OnRemoveAllRows);
        connect(pTagController, &CAbstractSearchFileController::SignalSearchFileComplete, this,
                &CBaseTagFileModel::OnReLoadFileModel);
        connect(pTagController, &CSearchLabelFileController::SignalInsertLabelFile, this,
                &CBaseTagFileModel::OnInsertLabelFile);
        connect(pTagController, &CSearchLabelFileController::SignalDeleteLabelFile, this,
                &CBaseTagFileModel::OnDeleteLabelFile);
        connect(pTagController, &CSearchLabelFileController::SignalModifyLabelName, this,
                &CBaseTagFileModel::OnModifyLabelName);
    }
    OnReLoadFileModel();
}

void CBaseTagFileModel::OnReLoadFileModel()
{
    if (!m_pTagController)
        return;
    std::vector<Retrova::CPlaybackFile*> files;
    m_pTagController->GetFiles(files);
    // Rows left from before (a search cleared without a new start) would stand twice.
    Rebuild(files);
}

void CBaseTagFileModel::OnInsertLabelFile(uint uIndex)
{
    if (!m_pTagController)
        return;
    std::vector<Retrova::CPlaybackFile*> files;
    m_pTagController->GetFiles(files);
    // A row the table cannot take where the files have it: the table is out of
    // step with the search, so it is built anew.
    if (uIndex >= files.size() || int(uIndex) > rowCount()) {
        Rebuild(files);
        return;
    }
    InsertFileRow(*files[uIndex], int(uIndex));
}

void CBaseTagFileModel::Rebuild(const std::vector<Retrova::CPlaybackFile*>& files)
{
    OnRemoveAllRows();
    for (size_t i = 0; i < files.size(); ++i)
        InsertFileRow(*files[i], int(i));
}

void CBaseTagFileModel::OnDeleteLabelFile(uint uIndex)
{
    if (int(uIndex) < rowCount())
        removeRow(int(uIndex));
}

void CBaseTagFileModel::OnModifyLabelName(uint uIndex, const std::string& strName)
{
    const int iColumn = GetColumnByCode(kTagNameColumn);
    if (iColumn < 0 || int(uIndex) >= rowCount())
        return;
    if (QStandardItem* pItem = item(int(uIndex), iColumn))
        pItem->setText(CalyxGUIToolkit::ConvertToUnicode(strName));
}

void CBaseTagFileModel::InsertFileRow(const Retrova::CPlaybackFile& file, int iRow)
{
    const uint64_t u64Size = m_pSizeSource
                                 ? m_pSizeSource->CalculateTotalSizeByTime(file.GetFileBegTime(), file.GetFileEndTime())
                                 : 0;
    QList<QStandardItem*> items;
    for (int iColumn = 0; iColumn < columnCount(); ++iColumn) {
        QStandardItem* pItem = MakeItem(ColumnCode(iColumn), file, iRow, u64Size);
        pItem->setEditable(false);
        items.append(pItem);
    }
    if (!items.isEmpty()) {
        const QString strNumber = QString::number(iRow + 1);
        items.first()->setText(strNumber);
        items.first()->setData(iRow + 1, kRowNumberRole);
    }
    insertRow(iRow, items);
}

QStandardItem* CBaseTagFileModel::MakeItem(int iCode, const Retrova::CPlaybackFile& file, int iRow,
                                           uint64_t u64Size) const
{
    auto* pItem = new QStandardItem;
    switch (iCode) {
    case kCheckIndexColumn:
        pItem->setText(QString::number(iRow + 1));
        pItem->setCheckable(true);
        pItem->setCheckState(Qt::Unchecked);
        pItem->setData(QVariant::fromValue<quint64>(u64Size), kFileSizeRole);
        break;
    case kIndexColumn:
        pItem->setText(QString::number(iRow + 1));
        break;
    case kTagNameColumn:
        pItem->setText(CalyxGUIToolkit::ConvertToUnicode(file.GetFileName()));
        break;
    case kTimeColumn:
        pItem->setText(QDateTime::fromSecsSinceEpoch(file.GetFileBegTime()).toString(QLatin1String(kTimeFormat)));
        break;
    case kSizeColumn:
        pItem->setText(CalyxGUIToolkit::GetFileSize(u64Size, QString(), kSizeDecimals));
        break;
    case kStatusColumn:
        pItem->setText(tr("Wait"));
        break;
    case kEditColumn:
        pItem->setData(Icon(kEditIcon), kActionIconRole);
        break;
    case kDeleteColumn:
        pItem->setData(Icon(kDeleteIcon), kActionIconRole);
        break;
    case kLocatingColumn:
        pItem->setData(Icon(kLocateIcon), kActionIconRole);
        pItem->setData(QVariant::fromValue<qint64>(file.GetFileBegTime()), kLocateTimeRole);
        break;
    default:
        break;
    }
    return pItem;
}

} // namespace CalyxPlayWindow
