#pragma once

#include "logical/AlarmSubscriptionItem.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QRegExp>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class CCIDAlarmHistoryWidget;
}

namespace CalyxGUIToolkit {
class CTableDelegate;
class CTreeViewItem;
class CTreeViewModel;
} // namespace CalyxGUIToolkit

namespace KorvanePlugin {

class CAlarmHostPreview;
class CClientLogSearchObject;
class CMutiPageWidget;

// The alarm history page: searches the alarm log over at most one month on a
// thread of its own behind a loading dialog, shows up to 100,000 rows paged,
// narrows them to chosen CID codes, and processes rows one by one or as a
// selection. Rows with a zone offer the linked cameras and the e-map.
class CCIDAlarmHistoryWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CCIDAlarmHistoryWidget(QWidget* pParent = nullptr);
    ~CCIDAlarmHistoryWidget() override;

    CalyxGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    CMutiPageWidget* GetNavigator() const;
    const QVector<AlarmSubscriptionItem>& GetCIDItems() const { return m_vecCIDItems; }
    const QVector<QString>& GetChosenCodes() const { return m_vecChosenCodes; }
    QRegExp GetCIDPattern() const { return m_regCIDPattern; }

    // Filters the rows by a pattern on their CID code.
    void SetCIDPattern(const QString& strPattern);

    // Row operations on model indexes.
    void ProcessLogRows(const QModelIndex& miSource);
    void SetRowProcessed(const QModelIndex& miSource);
    void LinkPreview(const QModelIndex& miSource);
    void LinkMap(const QModelIndex& miSource);
    void AlarmLinkPreview(const std::string& strDeviceGUID, int iZone, int64_t i64AlarmTime);
    CAlarmHostPreview* PreviewDialog() const { return m_pPreview; }
    void ShowAlarmMap(const std::string& strDeviceGUID, int iZone);

signals:
    // Closes the loading dialog.
    void SignalStopChase();

public slots:
    void on_pSearchBtn_clicked();
    void on_pFilterBtn_clicked();
    void on_pBatchBtn_clicked();
    void OnProcessClientLog(bool bOutofMax);
    void OnMemoryNotEnough();
    void OnClickAction(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumRole);
    void OnSetErrorMsgToView();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void InitCIDFilter();
    void FitColumnWidths();
    void InitTreeHeader();
    void SetCIDFilter();
    void ApplyCIDFilter();
    void SetFilterBarVisible(bool bVisible);
    void Notice(const QString& strText);

    std::unique_ptr<Ui::CCIDAlarmHistoryWidget> m_pUi;
    QPointer<CClientLogSearchObject> m_pSearchObject;
    QList<CalyxGUIToolkit::CTreeViewItem*> m_lstResults;
    QVector<AlarmSubscriptionItem> m_vecCIDItems;
    QVector<QString> m_vecChosenCodes;
    CalyxGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    CalyxGUIToolkit::CTableDelegate* m_pDelegate = nullptr;
    CAlarmHostPreview* m_pPreview = nullptr; // child of the page, reused
    QRegExp m_regCIDPattern;
};

} // namespace KorvanePlugin
