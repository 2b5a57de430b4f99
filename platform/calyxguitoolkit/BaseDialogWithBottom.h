#pragma once

#include <calyxguitoolkit/BaseDialog.h>

#include <QPushButton>

namespace CalyxGUIToolkit {

// CBaseDialog with a bottom row of OK ("m_pOKBtn") and Cancel ("m_pCancelBtn")
// buttons, right-aligned. By default OK accepts and Cancel rejects the dialog;
// ReConnect() replaces those default connections with the caller's slots
// (which then decide whether to accept or reject).
class CBaseDialogWithBottom : public CBaseDialog
{
    Q_OBJECT
public:
    explicit CBaseDialogWithBottom(QWidget* pParent = nullptr);

    void SetOKBtnText(const QString& strText);
    void SetCancelBtnText(const QString& strText);
    void SetOKBtnVisible(bool bVisible);
    void SetCancelBtnVisible(bool bVisible);
    QPushButton* GetOKBtn() const;
    QPushButton* GetCancelBtn() const;

    // Drops every connection of the buttons' clicked() signals and connects
    // them to the receiver's member functions instead.
    template <typename T>
    void ReConnect(T* pReceiver, void (T::*pfnOK)(), void (T::*pfnCancel)())
    {
        DisconnectButtons();
        connect(m_pOKBtn, &QPushButton::clicked, pReceiver, pfnOK);
        connect(m_pCancelBtn, &QPushButton::clicked, pReceiver, pfnCancel);
    }

private:
    void DisconnectButtons();

    QPushButton* m_pOKBtn = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
};

} // namespace CalyxGUIToolkit
