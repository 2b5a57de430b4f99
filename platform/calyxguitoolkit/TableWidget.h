#pragma once

#include <calyxguitoolkit/ItemDataRole.h>

#include <QTableWidget>

namespace CalyxGUIToolkit {

// The toolkit's item table. SignalClicked(index, role) follows a left click
// that is pressed and released on the same cell; the role is the operation
// icon hit (436..438) when a CTableDelegate draws the cell, else NoneRole.
class CTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;

    explicit CTableWidget(QWidget* pParent = nullptr);

signals:
    void SignalClicked(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumRole);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CItemDataRole OperationRoleAt(const QPoint& pt) const;

    QPersistentModelIndex m_miPressed;
};

} // namespace CalyxGUIToolkit
