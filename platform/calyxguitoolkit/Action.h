#pragma once

#include "MultiPairData.h"

#include <QAction>
#include <QPointer>

class QAbstractButton;

namespace CalyxGUIToolkit {

// The toolkit's menu and tool-bar action: a QAction that carries pair data
// and can drive a button of its own.
class CAction : public QAction, public CMultiPairData
{
    Q_OBJECT
public:
    explicit CAction(QObject* pParent = nullptr);
    CAction(const QString& strText, QObject* pParent);
    CAction(const QIcon& icon, const QString& strText, QObject* pParent);

    // The button shows the action (icon, text as tool tip, enabled, visible,
    // checkable and checked) and a click on it triggers the action. Null
    // unlinks the current button.
    void SetLinkButton(QAbstractButton* pButton);
    QAbstractButton* GetLinkButton() const;

private:
    void SyncButton();
    void OnButtonClicked();

    QPointer<QAbstractButton> m_pLinkButton;
    QMetaObject::Connection m_buttonClicked;
};

} // namespace CalyxGUIToolkit
