#include "LiveViewEventTip.h"

#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace {
constexpr int kMinimumHeight = 24;
constexpr int kTextMargin = 3;
const QChar kBreakOpportunity(0x200B); // zero width space
} // namespace

CLiveViewEventTip::CLiveViewEventTip(int iMargin, QWidget* pParent)
    : QLabel(pParent), m_pParent(pParent), m_iMargin(iMargin)
{
    // Ignored policies and a zero minimum width keep a long text from demanding room of its own.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(0, kMinimumHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignCenter);
    setMargin(kTextMargin);
    hide();
}

QString CLiveViewEventTip::Fitted(const QString& strText) const
{
    // A small tile of a grid has room for a few short lines, not for one long one.
    const QFontMetrics metrics = fontMetrics();
    const int iWidth = contentsRect().width();
    const int iLines = std::max(1, contentsRect().height() / std::max(1, metrics.lineSpacing()));
    // Texts joined without a blank ("Reconnecting.No data ...") may break after the full stop.
    QString strBreakable = strText;
    for (int i = strBreakable.size() - 2; i > 0; --i) {
        if (strBreakable.at(i) == QLatin1Char('.') && strBreakable.at(i - 1).isLetter() &&
            strBreakable.at(i + 1).isUpper())
            strBreakable.insert(i + 1, kBreakOpportunity);
    }
    QTextLayout layout(strBreakable, font());
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(iWidth);
        const bool bLast = lines.size() == iLines - 1;
        // The last line that fits takes the rest of the text; a word wider than the tile is cut too.
        QString strLine = bLast ? strBreakable.mid(line.textStart())
                                : strBreakable.mid(line.textStart(), line.textLength());
        strLine.remove(kBreakOpportunity);
        lines << metrics.elidedText(strLine.trimmed(), Qt::ElideRight, iWidth).toHtmlEscaped();
        if (bLast)
            break;
    }
    layout.endLayout();
    return lines.join(QLatin1String("<br>"));
}

void CLiveViewEventTip::SetTip(const QString& strText)
{
    if (strText.isEmpty()) {
        m_strFullText.clear();
        return;
    }
    setToolTip(strText);
    m_strFullText = strText;
    Relayout();
}

void CLiveViewEventTip::ClearTip()
{
    m_strFullText.clear();
    setText(QString());
    setToolTip(QString());
    hide();
}

void CLiveViewEventTip::Relayout()
{
    // The elision measures with the style sheet's font.
    ensurePolished();
    if (m_pParent != nullptr)
        setGeometry(m_iMargin, m_iMargin, m_pParent->width() - 2 * m_iMargin, m_pParent->height() - 2 * m_iMargin);
    setText(Fitted(m_strFullText));
    // Without a parent to cover, the tip takes the size of its text.
    if (m_pParent == nullptr)
        adjustSize();
    if (m_strFullText.isEmpty())
        hide();
}
