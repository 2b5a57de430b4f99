#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <memory>

namespace Ui {
class CLinkageAccessPointDialog;
}

namespace Tessarel {
class CLogicModel;
}

namespace CalyxPlayWindow {

// Binds a camera to one door of the host's access control, or removes the
// binding. SetDoorID with the stored binding, exec, then GetDoorID: -1 for no
// door. A stored door the dialog cannot show (the host has no door model, or
// the door is not in it) comes back unchanged unless the operator clears it.
class CLinkageAccessPoint : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit CLinkageAccessPoint(QWidget* pParent = nullptr);
    ~CLinkageAccessPoint() override;

    void SetDoorID(int iDoorID);
    int GetDoorID() const;

public slots:
    void OnOKBtnClicked();
    void OnEnableLinkageAccessPoint();
    void OnComboBoxTriggerAccessPointPressed(const QModelIndex& miIndex);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnCancelBtnClicked();

    Tessarel::CLogicModel* m_pDoorGroupModel = nullptr;
    int m_iDoorID = -1;
    std::unique_ptr<Ui::CLinkageAccessPointDialog> m_pUi;
    // Whether the stored door is on show (or there is none), and whether the
    // operator removed the binding himself (unticked, or pressed "Clear").
    bool m_bStoredDoorShown = true;
    bool m_bClearedByOperator = false;
};

} // namespace CalyxPlayWindow
