#pragma once

#include <QFrame>

class QAbstractItemView;
class QModelIndex;

namespace CalyxGUIToolkit {

class CLineEdit;

// The pop-up frame of a location combo box: an item view, with a filter
// field above it when asked for. A press on a row is passed on as
// SignalPressed; the filter hides the rows of a tree whose text (and whose
// children's texts) do not contain it.
class CFilterViewContainer : public QFrame
{
    Q_OBJECT
public:
    CFilterViewContainer(QAbstractItemView* pView, bool bFilter, QWidget* pParent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());

    QAbstractItemView* GetView() const;
    CLineEdit* GetFilterEdit() const;

signals:
    void SignalPressed(const QModelIndex& miIndex);
    void SignalHidden();

protected:
    void hideEvent(QHideEvent* pEvent) override;

private:
    void OnFilterTextChanged(const QString& strText);

    QAbstractItemView* m_pView = nullptr;
    CLineEdit* m_pFilterEdit = nullptr;
};

} // namespace CalyxGUIToolkit
