#pragma once

#include <calyxguitoolkit/ItemDataRole.h>

#include <QElapsedTimer>
#include <QModelIndex>
#include <QTimer>
#include <QTreeView>

namespace CalyxGUIToolkit {

class CCheckHeaderView;

// The toolkit's table: a QTreeView without root decoration and with uniform
// row heights (flat models of thousands of rows stay cheap to lay out).
//
// Contract:
// - Whole rows are selected; the last section stretches; header texts are
//   left-aligned; mouse tracking is on (tool tips of the operation icons).
// - Header: a CCheckHeaderView. A section whose header data in HeaderCheckRole
//   (386) is 1 shows a check box with the section's Qt::CheckStateRole header
//   data; clicking it flips that state and sets every checkable item of the
//   column (all rows, all levels) to the new state.
// - SignalClicked(index, role) is emitted on a left click that lands on an
//   operation icon (roles 436..438) drawn by a CTableDelegate installed on the
//   view (setItemDelegate / setItemDelegateForColumn). The index is the view's
//   (a proxy index when the view shows a proxy). Clicks elsewhere emit nothing.
// - SignalCurrentIndexChanged(index) follows the view's current index.
// - Subclasses overriding mouseReleaseEvent or currentChanged must call the
//   base version to keep the two signals.
// - Repaints after row changes come at most once a frame interval: a burst of
//   rows lays the view out as they come but paints it once a frame, the
//   first change after a quiet spell at once. Other paints are not held.
class CTableView : public QTreeView
{
    Q_OBJECT
public:
    explicit CTableView(QWidget* pParent = nullptr);

    CCheckHeaderView* GetCheckHeader() const;

    // The operation icon role under the viewport position, NoneRole if none
    // (no CTableDelegate on that cell, or no icon there).
    CItemDataRole OperationRoleAt(const QPoint& ptViewport) const;

    // Least time between two repaints caused by row changes; 0: no limit.
    void SetFrameInterval(int iMilliseconds);
    int GetFrameInterval() const { return m_iFrameIntervalMs; }

    void doItemsLayout() override;

signals:
    void SignalClicked(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumRole);
    void SignalCurrentIndexChanged(const QModelIndex& miIndex);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void currentChanged(const QModelIndex& miCurrent, const QModelIndex& miPrevious) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void HoldRepaintUntilNextFrame();
    void OnFrameDue();

    // 25 frames a second: smooth to the eye, a fraction of a busy GUI thread.
    static constexpr int kDefaultFrameIntervalMs = 40;
    int m_iFrameIntervalMs = kDefaultFrameIntervalMs;
    QElapsedTimer m_lastPaint;
    QTimer m_frameTimer;
    bool m_bPainting = false;

    CCheckHeaderView* m_pHeader = nullptr;
    // Icon under the press; a click counts only when released on the same icon.
    QPersistentModelIndex m_miPressed;
    CItemDataRole m_enumPressedRole = NoneRole;
};

} // namespace CalyxGUIToolkit
