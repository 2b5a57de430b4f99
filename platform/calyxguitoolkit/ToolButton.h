#pragma once

#include <QToolButton>

namespace CalyxGUIToolkit {

// An icon-only tool button (title bars, tool rows): 16 x 16 icon, no focus,
// auto-raise; SetIcons gives normal and hover images.
class CToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CToolButton(QWidget* pParent = nullptr);

    void SetIcons(const QString& strNormal, const QString& strHover = QString());

protected:
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QIcon m_iconNormal;
    QIcon m_iconHover;
};

} // namespace CalyxGUIToolkit
