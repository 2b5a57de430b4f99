#pragma once

#include <calyxguitoolkit/ItemDataRole.h>

#include <QList>
#include <QModelIndex>
#include <QRegExp>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace Ui {
class SimpleMutiPageWidgetUi;
}

namespace CalyxGUIToolkit {
class CComboBox;
class CIntValidator;
class CTreeViewItem;
class CTreeViewModel;
} // namespace CalyxGUIToolkit

namespace KorvanePlugin {

class CFilterTreeViewEx;

// The history page's result area: the paged view above a bar with the row
// count, "current/pages", rows per page ("Adaptive", 100 ... 500), first,
// previous, next and last page, and a jump to a typed page.
class CMutiPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMutiPageWidget(QWidget* pParent = nullptr);
    ~CMutiPageWidget() override;

    CFilterTreeViewEx* GetTreeView() const;
    // A null model is ignored.
    void SetModel(CalyxGUIToolkit::CTreeViewModel* pModel);
    void SetItems(const QList<CalyxGUIToolkit::CTreeViewItem*>& items);
    void SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole);
    void SetKeyword(const QString& strKeyword, int iRole, int iColumn);
    void SetColumnLists(const std::vector<QStringList>& lists);
    // 0: adaptive.
    void SetItemsPerPage(int iItemsPerPage);
    void SetBarVisible(bool bVisible);
    // Removes every row and returns the bar to "0" and "1/1".
    void Clear();
    // The bar alone back to "0" and "1/1".
    void Reset();
    // The rows alone.
    void ClearView();

    CalyxGUIToolkit::CComboBox* GetPageComboBox() const;
    QLabel* GetPageLabel() const;
    int GetItemsPerPage() const;
    int GetCurrentPage() const { return m_iCurrentPage; }
    int GetPageCount() const { return m_iPageCount; }
    int GetTotal() const { return m_iTotal; }

signals:
    void SignalPageChanged();
    void SignalCurrentIndexChanged(const QModelIndex& miIndex);
    void SignalClicked(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumRole);

public slots:
    void OnItemPerPageChanged(int iIndex);
    void OnHomePageClicked();
    void OnPreviousBtnClicked();
    void OnNextBtnClicked();
    void OnLastPageBtnClicked();
    void OnJump();
    void OnCurrentPageChanged();
    void OnPageReset(int iTotalNum, int iTotalPage);
    void OnUpdatePageInfo(int iTotalNum, int iCurrentPage);

private:
    void SetPageValidator(int iPageCount);

    std::unique_ptr<Ui::SimpleMutiPageWidgetUi> m_pUi;
    CalyxGUIToolkit::CIntValidator* m_pPageValidator = nullptr;
    int m_iCurrentPage = 0;
    int m_iPageCount = 0;
    int m_iTotal = 0;
};

} // namespace KorvanePlugin
