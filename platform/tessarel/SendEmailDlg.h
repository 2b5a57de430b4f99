#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace Tessarel {

// The host's e-mail dialog: the attachments, the subject and an editable body; OK sends.
class CSendEmailDlg : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    CSendEmailDlg(QWidget* pParent, const QStringList& attachments, const QString& strSubject,
                  const QString& strBody);

    QStringList Attachments() const { return m_attachments; }
    QString Subject() const { return m_strSubject; }
    QString Body() const;

private slots:
    void OnSend();
    void OnCancel();

private:
    QStringList m_attachments;
    QString m_strSubject;
    QPlainTextEdit* m_pBody = nullptr;
};

} // namespace Tessarel
