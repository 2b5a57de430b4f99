#pragma once

#include "logical/AlarmSubscriptionItem.h"

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QVector>

#include <array>

class QStandardItemModel;

namespace Ui {
class CAlarmSubscribeDlg;
}

namespace CalyxGUIToolkit {
class CTableView;
}

namespace KorvanePlugin {

// Ticks, per category tab and CID code, which codes are wanted. Edits a copy
// of the caller's items: SetTitle, SetItems, exec, then GetItems if accepted.
// After OK each item shown carries subscribed = its tick and changed = whether
// the tick differs from what SetItems gave.
class CAlarmSubscribeDlg : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit CAlarmSubscribeDlg(QWidget* pParent = nullptr);
    ~CAlarmSubscribeDlg() override;

    void SetItems(const QVector<AlarmSubscriptionItem>& items);
    QVector<AlarmSubscriptionItem> GetItems() const;

    // The tab model of a category (1 Alarm .. 4 Operation), null for others.
    QStandardItemModel* GetTabModel(int iCategory) const;
    CalyxGUIToolkit::CTableView* GetTabView(int iCategory) const;

public slots:
    void OnOKBtnClicked();
    void OnCancelBtnClicked();

private:
    void InitTabModels();
    void FillTabs();

    static constexpr int kTabCount = 4;

    Ui::CAlarmSubscribeDlg* m_pUi = nullptr;
    QVector<AlarmSubscriptionItem> m_vecItems;
    std::array<QStandardItemModel*, kTabCount> m_arrModels{};
};

} // namespace KorvanePlugin
