/*
 * Keeps the paging bar and the paged view in step around two numbers, the current page and the
 * page count. The view reports new totals through SignalPageReset, which puts the bar back on page
 * 1. The buttons and the page field only change the current page and emit SignalPageChanged. The
 * widget listens to that signal itself, and OnCurrentPageChanged then refreshes the buttons and
 * label and tells the view which page to show. Model, item and filter calls go straight through to
 * the view.
 */
#include "MutiPageWidget.h"

#include "FilterTreeViewEx.h"
#include "ui_MutiPageWidget.h"

#include <calyxguitoolkit/IntValidator.h>

namespace KorvanePlugin {

CMutiPageWidget::CMutiPageWidget(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::SimpleMutiPageWidgetUi)
{
    m_pUi->setupUi(this);

    // Filled and set to its first entry before the connections below, so that no index change
    // reaches the view during set-up. Each entry's data is the number of rows per page, with 0 for
    // adaptive.
    QComboBox* pCombo = m_pUi->pPageCmbBox;
    pCombo->setEditable(false);
    pCombo->addItem(tr("Adaptive"), 0);
    for (int iCount : {100, 200, 300, 500})
        pCombo->addItem(QString::number(iCount), iCount);
    pCombo->setCurrentIndex(0);

    CFilterTreeViewEx* pView = m_pUi->pTreeView;
    connect(pView, &CFilterTreeViewEx::SignalPageReset, this, &CMutiPageWidget::OnPageReset);
    connect(pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CMutiPageWidget::OnItemPerPageChanged);
    connect(m_pUi->pHomePageBtn, &QPushButton::clicked, this, &CMutiPageWidget::OnHomePageClicked);
    connect(m_pUi->pPreviousBtn, &QPushButton::clicked, this, &CMutiPageWidget::OnPreviousBtnClicked);
    connect(m_pUi->pNextBtn, &QPushButton::clicked, this, &CMutiPageWidget::OnNextBtnClicked);
    connect(m_pUi->pLastPageBtn, &QPushButton::clicked, this, &CMutiPageWidget::OnLastPageBtnClicked);
    connect(m_pUi->pJumpBtn, &QPushButton::clicked, this, &CMutiPageWidget::OnJump);
    connect(m_pUi->pPageEdit, &QLineEdit::returnPressed, this, &CMutiPageWidget::OnJump);
    connect(pView, &CFilterTreeViewEx::SignalCurrentIndexChanged, this, &CMutiPageWidget::SignalCurrentIndexChanged);
    connect(pView, &CFilterTreeViewEx::SignalClicked, this, &CMutiPageWidget::SignalClicked);
    // Connected before anyone outside can connect, so with direct connections the bar and view are
    // already on the new page when other listeners run.
    connect(this, &CMutiPageWidget::SignalPageChanged, this, &CMutiPageWidget::OnCurrentPageChanged);

    // Until a model brings pages, the bar shows one empty page with nowhere to go.
    OnPageReset(0, 1);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
CMutiPageWidget::~CMutiPageWidget() = default;

CFilterTreeViewEx* CMutiPageWidget::GetTreeView() const
{
    return m_pUi->pTreeView;
}

void CMutiPageWidget::SetModel(CalyxGUIToolkit::CTreeViewModel* pModel)
{
    if (pModel != nullptr)
        m_pUi->pTreeView->SetModel(pModel);
}

void CMutiPageWidget::SetItems(const QList<CalyxGUIToolkit::CTreeViewItem*>& items)
{
    m_pUi->pTreeView->SetItems(items);
}

void CMutiPageWidget::SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole)
{
    m_pUi->pTreeView->SetColumnFilter(pattern, iColumn, iRole);
}

void CMutiPageWidget::SetKeyword(const QString& strKeyword, int iRole, int iColumn)
{
    m_pUi->pTreeView->SetKeyword(strKeyword, iRole, iColumn);
}

void CMutiPageWidget::SetColumnLists(const std::vector<QStringList>& lists)
{
    m_pUi->pTreeView->SetColumnLists(lists);
}

void CMutiPageWidget::SetItemsPerPage(int iItemsPerPage)
{
    m_pUi->pTreeView->SetItemsPerPage(iItemsPerPage);
}

void CMutiPageWidget::SetBarVisible(bool bVisible)
{
    m_pUi->widget_3->setVisible(bVisible);
}

void CMutiPageWidget::Clear()
{
    // The rows go first, since OnPageReset ends by asking the view to show page 1.
    m_pUi->pTreeView->ClearItems();
    OnPageReset(0, 1);
}

void CMutiPageWidget::Reset()
{
    // This also makes the view show page 1, though its rows stay.
    OnPageReset(0, 1);
}

void CMutiPageWidget::ClearView()
{
    m_pUi->pTreeView->ClearItems();
}

CalyxGUIToolkit::CComboBox* CMutiPageWidget::GetPageComboBox() const
{
    return m_pUi->pPageCmbBox;
}

QLabel* CMutiPageWidget::GetPageLabel() const
{
    return m_pUi->pPageLabel;
}

int CMutiPageWidget::GetItemsPerPage() const
{
    return m_pUi->pTreeView->GetItemsPerPage();
}

void CMutiPageWidget::OnItemPerPageChanged(int iIndex)
{
    // An index of -1 has no data, which converts to 0 and so means adaptive.
    m_pUi->pTreeView->SetItemsPerPage(m_pUi->pPageCmbBox->itemData(iIndex).toInt());
}

void CMutiPageWidget::OnHomePageClicked()
{
    m_iCurrentPage = 1;
    emit SignalPageChanged();
}

void CMutiPageWidget::OnPreviousBtnClicked()
{
    // The slot is public and may be called while the button is disabled, so page 1 stays page 1.
    m_iCurrentPage = qMax(1, m_iCurrentPage - 1);
    emit SignalPageChanged();
}

void CMutiPageWidget::OnNextBtnClicked()
{
    m_iCurrentPage = qMin(m_iPageCount, m_iCurrentPage + 1);
    emit SignalPageChanged();
}

void CMutiPageWidget::OnLastPageBtnClicked()
{
    m_iCurrentPage = m_iPageCount;
    emit SignalPageChanged();
}

void CMutiPageWidget::OnJump()
{
    // Return gets here only with text the validator accepts, but the jump button has no such
    // check. Text that is no int converts to 0 and leads to page 1. With 7 pages, "99" becomes 7
    // and the field is rewritten to match.
    const QString strText = m_pUi->pPageEdit->text().trimmed();
    if (strText.isEmpty())
        return;
    // The validator lets "0" or "99" be typed on the way to a number; a jump
    // goes to the nearest page there is.
    const int iPage = qBound(1, strText.toInt(), qMax(1, m_iPageCount));
    if (iPage != strText.toInt())
        m_pUi->pPageEdit->setText(QString::number(iPage));
    if (iPage == m_iCurrentPage)
        return;
    m_iCurrentPage = iPage;
    emit SignalPageChanged();
}

// Reads both page members, so callers set them first. OnPageReset and OnUpdatePageInfo call it
// directly, without emitting SignalPageChanged.
void CMutiPageWidget::OnCurrentPageChanged()
{
    m_pUi->pHomePageBtn->setEnabled(m_iCurrentPage != 1);
    m_pUi->pPreviousBtn->setEnabled(m_iCurrentPage != 1);
    m_pUi->pNextBtn->setEnabled(m_iCurrentPage != m_iPageCount);
    m_pUi->pLastPageBtn->setEnabled(m_iCurrentPage != m_iPageCount);
    m_pUi->pPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(m_iPageCount));
    m_pUi->pTreeView->ShowPage(m_iCurrentPage);
}

void CMutiPageWidget::OnPageReset(int iTotalNum, int iTotalPage)
{
    m_iPageCount = iTotalPage;
    m_iTotal = iTotalNum;
    m_iCurrentPage = 1;
    m_pUi->pSumLabel->setText(QString::number(iTotalNum));
    m_pUi->pPageLabel->setText(QStringLiteral("1/%1").arg(m_iPageCount));
    SetPageValidator(m_iPageCount);
    m_pUi->pPageEdit->clear();
    OnCurrentPageChanged();
}

void CMutiPageWidget::OnUpdatePageInfo(int iTotalNum, int iCurrentPage)
{
    m_iTotal = iTotalNum;
    // Rounds up: at 100 rows per page, 200 rows give 199 / 100 + 1 = 2 pages and 201 give 3. The
    // qMax keeps a page size of 0 from dividing by zero.
    const int iPages = iTotalNum <= 0 ? 1 : (iTotalNum - 1) / qMax(1, m_pUi->pTreeView->GetItemsPerPage()) + 1;
    m_iCurrentPage = iCurrentPage == 0 ? 1 : iCurrentPage;
    m_pUi->pSumLabel->setText(QString::number(iTotalNum));
    m_pUi->pPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(iPages));
    SetPageValidator(iPages);
    // A half-typed page number survives an update that leaves the page count alone.
    if (iPages != m_iPageCount) {
        m_pUi->pPageEdit->clear();
        m_iPageCount = iPages;
    }
    OnCurrentPageChanged();
}

void CMutiPageWidget::SetPageValidator(int iPageCount)
{
    // One validator whose range follows the pages, rather than a new one per
    // reset piling up as children of the bar.
    if (m_pPageValidator == nullptr) {
        m_pPageValidator = new CalyxGUIToolkit::CIntValidator(1, 1, this);
        m_pUi->pPageEdit->setValidator(m_pPageValidator);
    }
    // The upper end is at least 1, so a page count of 0 still gives a valid range.
    m_pPageValidator->setRange(1, qMax(1, iPageCount));
}

} // namespace KorvanePlugin
