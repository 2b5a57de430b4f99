#pragma once
// Control surface of the host's e-mail for tests and korvane-host.
// Module code never includes this header.

#include <QList>
#include <QString>
#include <QStringList>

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
// What the e-mail dialog sent, in order.
QList<SentEmail> SentEmails();
void ClearEmails();

} // namespace Simulation
} // namespace Tessarel
