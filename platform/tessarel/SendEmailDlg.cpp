#include "SendEmailDlg.h"

#include "EmailSimulation.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace Tessarel {

namespace {

struct EmailState
{
    bool bConfigured = false;
    int iConfigWindows = 0;
    QList<Simulation::SentEmail> sent;
    Simulation::PictureRecordCheck pictureCheck;
};

EmailState& State()
{
    static EmailState state;
    return state;
}

} // namespace

namespace Simulation {

void SetEmailConfigured(bool bConfigured)
{
    State().bConfigured = bConfigured;
}

bool EmailConfigured()
{
    return State().bConfigured;
}

int EmailConfigWindowsOpened()
{
    return State().iConfigWindows;
}

// Opening the window counts as setting e-mail up, so CheckEmailConfigEmpty returns false from then
// on.
void NoteEmailConfigWindow()
{
    ++State().iConfigWindows;
    State().bConfigured = true;
}

void SetPictureRecordCheck(PictureRecordCheck check)
{
    State().pictureCheck = std::move(check);
}

bool IsPictureRecorded(const QString& strPath)
{
    return !State().pictureCheck || State().pictureCheck(strPath);
}

QList<SentEmail> SentEmails()
{
    return State().sent;
}

// Leaves the configured flag as it is.
void ClearEmails()
{
    State().sent.clear();
    State().iConfigWindows = 0;
}

} // namespace Simulation

CSendEmailDlg::CSendEmailDlg(QWidget* pParent, const QStringList& attachments, const QString& strSubject,
                             const QString& strBody)
    : CBaseDialogWithBottom(pParent)
    , m_attachments(attachments)
    , m_strSubject(strSubject)
    , m_pBody(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("CSendEmailDlg"));
    setWindowTitle(strSubject);
    QStringList names;
    for (const QString& strPath : attachments)
        names << QFileInfo(strPath).fileName();
    auto* pAttachments = new QLabel(names.join(QStringLiteral("; ")), this);
    pAttachments->setObjectName(QStringLiteral("m_pLabelAttachments"));
    m_pBody->setObjectName(QStringLiteral("m_pEditBody"));
    m_pBody->setPlainText(strBody);
    // Inserting at count() - 1 keeps the layout's last item last. With one item at the start, the
    // attachments go to 0, the body to 1, and the old item ends at 2.
    GetMainLayout()->insertWidget(GetMainLayout()->count() - 1, pAttachments);
    GetMainLayout()->insertWidget(GetMainLayout()->count() - 1, m_pBody);
    SetOKBtnText(tr("Send"));
    ReConnect(this, &CSendEmailDlg::OnSend, &CSendEmailDlg::OnCancel);
}

QString CSendEmailDlg::Body() const
{
    return m_pBody->toPlainText();
}

void CSendEmailDlg::OnCancel()
{
    reject();
}

void CSendEmailDlg::OnSend()
{
    // The body is read now, so the user's edits are included.
    State().sent.push_back({m_attachments, m_strSubject, Body()});
    accept();
}

} // namespace Tessarel
