#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QToolButton;

namespace CalyxGUIToolkit {

// The button row of a play window. Widgets go on two sides: side 0 runs from
// the left edge, side 1 ends at the right edge. What does not fit moves into
// the extension area, a row shown above the bar by its extend button; the
// pointer may be there while it is outside the bar's window.
class CPlayWndToolBar : public QFrame
{
    Q_OBJECT
public:
    enum Side { LeftSide = 0, RightSide = 1 };
    static constexpr int kSideCount = 2;
    static constexpr int kSpacing = 2;
    static constexpr int kMargin = 2;

    explicit CPlayWndToolBar(QWidget* pParent = nullptr);
    ~CPlayWndToolBar() override;

    // Appends to a side; the widgets become the bar's children. Takes effect
    // at the next LayoutAll.
    void AddWidgets(int iSide, const QList<QWidget*>& listWidgets);
    // Takes every widget off both sides; the widgets stay alive and hidden
    // ones stay hidden.
    void DeleteWidgets();
    // Places both sides; a widget destroyed meanwhile is skipped.
    void LayoutAll();

    QList<QWidget*> GetWidgets(int iSide) const;
    // The widgets that did not fit, in side order.
    QList<QWidget*> GetExtendWidgets() const;
    QToolButton* GetExtendButton() const { return m_pExtendButton; }
    QWidget* GetExtendArea() const { return m_pExtendArea; }

    void ShowExtend();
    void HideExtend();
    bool IsExtendVisible() const;
    // Whether the pointer is inside the shown extension area.
    bool IsMouseEnterExtend() const;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

signals:
    // The pointer left the shown extension area for somewhere outside the bar.
    void SignalExtendLeft();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void OnExtendClicked();
    void ScheduleLayout();
    void EnsureExtendArea();
    void PlaceExtendArea();
    void MoveTo(QWidget* pWidget, QWidget* pParent);

    QList<QPointer<QWidget>> m_sides[kSideCount];
    QList<QPointer<QWidget>> m_extendWidgets;
    QToolButton* m_pExtendButton = nullptr;
    // Lives in the bar's top-level window so that it can lie outside the bar.
    QPointer<QFrame> m_pExtendArea;
    bool m_bLayoutPending = false;
    bool m_bLayingOut = false;
};

} // namespace CalyxGUIToolkit
