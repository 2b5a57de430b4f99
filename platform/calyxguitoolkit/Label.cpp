/*
 * Keeps word and punctuation apart and rebuilds the caption from both on each change, so the
 * setters work in either order.
 */
#include "Label.h"

namespace CalyxGUIToolkit {

CLabel::CLabel(QWidget* pParent) : QLabel(pParent) {}

void CLabel::setStrText(const QString& strText)
{
    m_strText = strText;
    setText(m_strText + m_strPunctuation);
}

void CLabel::setStrPunctuation(const QString& strPunctuation)
{
    m_strPunctuation = strPunctuation;
    setText(m_strText + m_strPunctuation);
}

} // namespace CalyxGUIToolkit
