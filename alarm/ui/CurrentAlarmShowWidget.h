/*
 * Keeps the live alarm list in layers: a source model with the rows, a sort and filter proxy over
 * it, and a table view. The row operations take source indexes, so an index of the proxy has to be
 * mapped first. Counts per category are kept beside the model and change by add and remove slots,
 * one category at a time.
 */
#pragma once

#include "logical/AlarmSubscriptionItem.h"
#include "logical/CIDReportFilter.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QModelIndex>
#include <QRegExp>
#include <QVector>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QSortFilterProxyModel;

namespace Ui {
class CCurrentAlarmShowWidget;
}

namespace CalyxGUIToolkit {
class CTableDelegate;
class CTableView;
} // namespace CalyxGUIToolkit

namespace KorvanePlugin {

class CAlarmHostPreview;
class CCurrentAlarmShowModel;

// The live alarm list page: category check boxes with counters, the
// subscription dialog, batch processing and the rows' operation icons.
class CCurrentAlarmShowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCurrentAlarmShowWidget(QWidget* pParent = nullptr);
    ~CCurrentAlarmShowWidget() override;

    CCurrentAlarmShowModel* GetModel() const { return m_pModel; }
    // Its row numbers follow the current sorting and filter. Use mapToSource() before handing one
    // of its indexes to ProcessAlarmRow(), LinkPreview() or LinkMap().
    QSortFilterProxyModel* GetProxyModel() const { return m_pProxyModel; }
    CalyxGUIToolkit::CTableView* GetView() const;
    QCheckBox* GetCheckBox(int iCategory) const; // 1 Alarm .. 4 Operation
    int GetFilterCount(int iCategory) const;     // listed rows of the category
    // A reference to the page's own list: copy it if it must outlive the page or stay unchanged.
    const QVector<AlarmSubscriptionItem>& GetSubscriptionItems() const { return m_vecItems; }

    // Row operations on model (source) indexes.
    void ProcessAlarmRow(const QModelIndex& miSource);
    void LinkPreview(const QModelIndex& miSource);
    void LinkMap(const QModelIndex& miSource);
    void AlarmLinkPreview(const std::string& strDeviceGUID, int iZone, int64_t i64AlarmTime);
    CAlarmHostPreview* PreviewDialog() const { return m_pPreview; }
    void ShowAlarmMap(const std::string& strDeviceGUID, int iZone);

public slots:
    void OnConfigBtnClicked();
    void OnBatchProcessBtnClicked();
    void OnStateChanged(int iState);
    void OnClickAction(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumType);
    void OnAddFilterCount(const CIDReportFilter::AlarmCategory eCategory);
    void OnRemoveFilterCount(const CIDReportFilter::AlarmCategory eCategory);

protected:
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void InitCIDFilter();
    void InitAlarmTableView();
    void SetColumnWidth();
    void FitColumnsToTexts();
    void FixCounterWidths();
    void InitStyle();
    void ChangeFilterCount(int iCategory, int iDelta);

    static constexpr int kCategoryCount = 4;

    // A plain pointer to a class only declared here: it frees nothing by itself, and code using
    // its members needs the generated form header.
    Ui::CCurrentAlarmShowWidget* m_pUi = nullptr;
    CCurrentAlarmShowModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
    QVector<AlarmSubscriptionItem> m_vecItems;
    QRegExp m_regCategory;
    // Indexes run from 0 to 3 but categories from 1 to 4, so a category must be shifted by one:
    // category 4 belongs at index 3.
    std::array<int, kCategoryCount> m_arrCounts{};
    CalyxGUIToolkit::CTableDelegate* m_pDelegate = nullptr;
    CAlarmHostPreview* m_pPreview = nullptr; // child of the page, reused
    bool m_bColumnsFitted = false;
};

} // namespace KorvanePlugin
