/*
 * Reads the live list through its view and model and writes it as tab separated text. The widgets
 * are found by their object names, so renaming one in the page changes or ends the dump. It only
 * reads, and needs the page alive, so main calls it before the plug-in is shut down.
 */
#include "LiveListDump.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QStringList>
#include <QTextStream>
#include <QTreeView>

bool DumpLiveList(const QWidget* pPage, const QString& strPath, QString& strError)
{
    const auto* pView = pPage ? pPage->findChild<const QTreeView*>(QStringLiteral("m_pAlarmView")) : nullptr;
    if (pView == nullptr || pView->model() == nullptr) {
        strError = QStringLiteral("the page has no live list");
        return false;
    }
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        strError = QStringLiteral("cannot write %1: %2").arg(strPath, file.errorString());
        return false;
    }
    QTextStream out(&file);
    QStringList boxes;
    // A box that is not found is left out without an error, so the first line then has fewer
    // texts.
    for (const char* pszName : {"m_pAlarmChBox", "m_pExceptionChBox", "m_pRecoverChBox", "m_pOperationChBox"})
        if (const auto* pBox = pPage->findChild<const QCheckBox*>(QLatin1String(pszName)))
            boxes << pBox->text();
    out << "# " << boxes.join(QLatin1Char('\t')) << '\n';

    // The shown columns are picked once, so that the headers and every row agree. With four
    // columns and column 1 hidden the list is 0, 2, 3: the model's order, even if the header shows
    // them in another.
    const QAbstractItemModel* pModel = pView->model();
    QList<int> columns;
    for (int i = 0; i < pModel->columnCount(); ++i)
        if (!pView->isColumnHidden(i))
            columns << i;
    QStringList cells;
    for (int iColumn : columns)
        cells << pModel->headerData(iColumn, Qt::Horizontal).toString();
    out << cells.join(QLatin1Char('\t')) << '\n';
    for (int iRow = 0; iRow < pModel->rowCount(); ++iRow) {
        cells.clear();
        for (int iColumn : columns)
            cells << pModel->index(iRow, iColumn).data().toString();
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    // The flush comes before the error test, so that a failed write of the last text is seen.
    out.flush();
    return file.error() == QFile::NoError;
}
