#pragma once

#include <calyxguitoolkit/LocationComboBox.h>

#include <QModelIndex>

namespace CalyxGUIToolkit {
class CTreeView;
}

namespace CalyxPlayWindow {

// A location combo box over a tree of groups and their doors: its pop-up is
// the tree, its selection is (group row, door row) of the location model, and
// its own list holds only the current door's text.
class CGroupComboBox : public CalyxGUIToolkit::CLocationComboBox
{
    Q_OBJECT
public:
    explicit CGroupComboBox(QWidget* pParent = nullptr);

    // The box follows the model's row and data changes from then on.
    void SetLocationModel(QAbstractItemModel* pModel) override;

    // Invalid when nothing is selected.
    QModelIndex GetCurrentIndex() const;
    // A door index becomes current; invalid, top-level and current indexes are ignored.
    void SetCurrentIndex(const QModelIndex& miIndex);
    void SetCurrentIndex(int iGroupRow, int iDoorRow);
    void ClearSelection();

    int GetCurrentGroupRow() const { return m_iCurrentGroupRow; }
    int GetCurrentDoorRow() const { return m_iCurrentDoorRow; }
    CalyxGUIToolkit::CTreeView* GetTreeView() const { return m_pTreeView; }

signals:
    void SignalPressed(const QModelIndex& miIndex);
    void SignalCurrentIndexChanged(const QModelIndex& miIndex);

public slots:
    void OnPressed(const QModelIndex& miIndex);
    // Keep the stored rows on the same door when the location model changes.
    void OnRowsInserted(const QModelIndex& miParent, int iFirst, int iLast);
    void OnRowsRemoved(const QModelIndex& miParent, int iFirst, int iLast);
    void OnDataChanged(const QModelIndex& miTopLeft, const QModelIndex& miBottomRight);

private:
    void ShowDoorText(const QString& strText);

    int m_iCurrentGroupRow = -1;
    int m_iCurrentDoorRow = -1;
    CalyxGUIToolkit::CTreeView* m_pTreeView = nullptr;
};

} // namespace CalyxPlayWindow
