#pragma once

#include <QLabel>

// A text over the video (a stream being reconnected, ...): broken into lines at
// the tile's width, as many as the tile holds, the last one elided when the text
// does not fit; the whole text in its tool tip. The caller shows it.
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
    // The text as the label shows it (rich text: lines parted by <br>).
    QString Fitted(const QString& strText) const;

    QWidget* m_pParent = nullptr;
    int m_iMargin = 1;
    QString m_strFullText;
};
