/*
 * Lays one line of text over a parent widget and keeps the full text apart from the shortened one,
 * so that Relayout can shorten it anew whenever the parent changes size.
 */
#include "LiveViewEventTip.h"

namespace {
constexpr int kMinimumHeight = 24;
constexpr int kTextMargin = 3;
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

QString CLiveViewEventTip::Elided(const QString& strText) const
{
    return fontMetrics().elidedText(strText, Qt::ElideRight, contentsRect().width());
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
    // Elided reads the label's current width, so the geometry has to be set first: a parent 320
    // wide with margin 1 leaves 318.
    setText(Elided(m_strFullText));
    // Without a parent to cover, the tip takes the size of its text.
    if (m_pParent == nullptr)
        adjustSize();
    if (m_strFullText.isEmpty())
        hide();
}
