#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace CalyxGUIToolkit {

class CToolButton;

// Frameless dialog with the toolkit's own title bar:
//   [title ............ title widgets | maximise | close]
//   [set-up widget: the subclass's form is set up on GetSetupWidget()]
// - The title bar moves the dialog by dragging; a double click on it toggles
//   maximised/normal when SetTitleDoubleClickEnable(true) (default false).
// - The close button ("m_pCloseBtn") rejects the dialog; the maximise button
//   ("m_pMaxBtn") is hidden unless SetMaximizeButtonVisible(true).
// - Object names for style sheets: "m_pTitleBar", "m_pTitleLabel",
//   "m_pSetupWidget".
// Subclasses: construct, then ui.setupUi(GetSetupWidget()).
class CBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseDialog(QWidget* pParent = nullptr);

    void SetTitle(const QString& strTitle);
    QString GetTitle() const;

    void SetCloseButtonVisible(bool bVisible);
    void SetMaximizeButtonVisible(bool bVisible);
    // Adds a widget to the title bar, left of the maximise and close buttons
    // (re-parented to the title bar).
    void AddTitleWidget(QWidget* pWidget);
    void SetTitleDoubleClickEnable(bool bEnable);

    bool IsMaximize() const;
    // true: fill the available area of the dialog's screen; false: back to the
    // geometry it had before.
    void Maximize(bool bMaximize);

    QWidget* GetSetupWidget() const;
    QWidget* GetTitleBar() const;

signals:
    void SignalMaximizeChanged(bool bMaximize);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // Layout below the set-up widget, for subclasses that add a bottom row.
    QVBoxLayout* GetMainLayout() const;

private:
    QWidget* m_pTitleBar = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QHBoxLayout* m_pTitleLayout = nullptr;
    CToolButton* m_pMaxBtn = nullptr;
    CToolButton* m_pCloseBtn = nullptr;
    QWidget* m_pSetupWidget = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    bool m_bTitleDoubleClick = false;
    bool m_bMaximize = false;
    bool m_bDragging = false;
    QPoint m_ptDragOffset;
    QRect m_rcNormal;
};

} // namespace CalyxGUIToolkit
