#pragma once

#include <QHeaderView>

namespace CalyxGUIToolkit {

// Horizontal header of CTableView. Sections whose header data in
// HeaderCheckRole (386) is 1 get a check box left of their text, showing the
// section's Qt::CheckStateRole header data. A click on a check-box section
// flips the state (partially checked counts as unchecked), stores it in the
// header data and sets Qt::CheckStateRole of every checkable item of that
// column, through the view's model, then emits SignalCheckStateChanged.
class CCheckHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CCheckHeaderView(QWidget* pParent = nullptr);

    static bool HasCheckBox(const QAbstractItemModel* pModel, int iSection);
    // Sets the section's check state and applies it to the column's items.
    void SetSectionCheckState(int iSection, Qt::CheckState enumState);

    // Kept until the header data, the sections, the font or the style change:
    // the table asks for it at every layout, and working it out shapes every
    // section's text.
    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* pModel) override;

signals:
    void SignalCheckStateChanged(int iSection, Qt::CheckState enumState);

protected:
    bool event(QEvent* pEvent) override;
    void paintSection(QPainter* pPainter, const QRect& rc, int iSection) const override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QRect CheckBoxRect(const QRect& rcSection) const;

    void ForgetSizeHint() { m_cachedSizeHint = QSize(); }

    int m_iPressedSection = -1;
    mutable QSize m_cachedSizeHint;
    QMetaObject::Connection m_headerDataConnection;
    QMetaObject::Connection m_resetConnection;
};

} // namespace CalyxGUIToolkit
