#pragma once

#include <QLabel>

namespace CalyxGUIToolkit {

// A caption label: shows its text followed by its punctuation ("Total" ":"),
// so forms translate the word alone and keep the punctuation out of it.
// The accessors carry the names form code generation expects.
class CLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString strText READ strText WRITE setStrText)
    Q_PROPERTY(QString strPunctuation READ strPunctuation WRITE setStrPunctuation)
public:
    explicit CLabel(QWidget* pParent = nullptr);

    QString strText() const { return m_strText; }
    void setStrText(const QString& strText);
    QString strPunctuation() const { return m_strPunctuation; }
    void setStrPunctuation(const QString& strPunctuation);

private:
    QString m_strText;
    QString m_strPunctuation;
};

} // namespace CalyxGUIToolkit
