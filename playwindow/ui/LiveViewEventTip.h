#pragma once

#include <QLabel>

// One line of text over the video (a stream being reconnected, ...): elided to
// the tile's width, the whole text in its tool tip. The caller shows it.
class CLiveViewEventTip : public QLabel
{
    Q_OBJECT
public:
    CLiveViewEventTip(int iMargin, QWidget* pParent);

    // An empty text only forgets the stored text; what shows stays until ClearTip.
    void SetTip(const QString& strText);
    void ClearTip();
    // Covers the parent but for the margin and elides the text anew.
    void Relayout();

    QString GetTip() const { return m_strFullText; }

private:
    QString Elided(const QString& strText) const;

    QWidget* m_pParent = nullptr;
    int m_iMargin = 1;
    QString m_strFullText;
};
