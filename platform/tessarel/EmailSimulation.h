#pragma once
// Control surface of the host's e-mail for tests and korvane-host.
// Module code never includes this header.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tessarel {
namespace Simulation {

// Whether the host has an e-mail configuration (false by default); the
// configuration window, once opened, leaves one.
void SetEmailConfigured(bool bConfigured);
bool EmailConfigured();
int EmailConfigWindowsOpened();

struct SentEmail
{
    QStringList attachments;
    QString strSubject;
    QString strBody;
};
// The host's picture records: whether a look-up by path finds the file (by default every
// regular file is known). A null check restores the default; the check may act on the file.
using PictureRecordCheck = std::function<bool(const QString& strPath)>;
void SetPictureRecordCheck(PictureRecordCheck check);
bool IsPictureRecorded(const QString& strPath);

// What the e-mail dialog sent, in order.
QList<SentEmail> SentEmails();
void ClearEmails();

} // namespace Simulation
} // namespace Tessarel
