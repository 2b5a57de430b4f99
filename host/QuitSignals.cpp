/*
 * Carries a signal from its handler to the event loop through a socket pair. Handle writes one
 * byte to m_fds[1], the notifier sees m_fds[0] become readable, and OnReadable emits a request for
 * each byte. The handler has no object to work with, so the write end is also kept in g_fdWrite.
 * Install sets the sockets up before the handlers, and the destructor takes the handlers away
 * first.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; set before the handlers are.
volatile sig_atomic_t g_fdWrite = -1;

} // namespace

CQuitSignals::CQuitSignals(QObject* pParent) : QObject(pParent) {}

CQuitSignals::~CQuitSignals()
{
    // With the default handlers back, no handler can write to a descriptor that is closed below.
    if (m_bInstalled) {
        for (int iSignal : kSignals)
            std::signal(iSignal, SIG_DFL);
        g_fdWrite = -1;
    }
    // The notifier watches m_fds[0], so it goes before that descriptor is closed.
    m_pNotifier.reset();
    for (int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
}

bool CQuitSignals::Install(QString& strError)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) {
        strError = QStringLiteral("cannot create the signal socket pair: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A full socket only loses a repeated request: one byte is enough to quit.
    ::fcntl(m_fds[0], F_SETFL, ::fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(m_fds[1], F_SETFL, ::fcntl(m_fds[1], F_GETFL) | O_NONBLOCK);
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &CQuitSignals::OnReadable);

    // Set before the first sigaction, so a signal that comes right after it already has somewhere
    // to write.
    g_fdWrite = m_fds[1];
    struct sigaction action = {};
    action.sa_handler = &CQuitSignals::Handle;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls go on instead of failing with EINTR in code
    // that does not expect it.
    action.sa_flags = SA_RESTART;
    for (int iSignal : kSignals) {
        if (::sigaction(iSignal, &action, nullptr) != 0) {
            strError = QStringLiteral("cannot handle %1: %2").arg(Name(iSignal), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // Set after the first handler is in place, so the destructor restores the defaults even if
        // a later one fails.
        m_bInstalled = true;
    }
    return true;
}

void CQuitSignals::Handle(int iSignal)
{
    // Async-signal-safe: write(2) only, errno kept for the code interrupted.
    const int iSavedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(iSignal);
    const int fd = g_fdWrite;
    if (fd >= 0)
        (void)!::write(fd, &byte, 1);
    errno = iSavedErrno;
}

void CQuitSignals::OnReadable()
{
    // Up to 16 requests are taken at a time; any left keep the socket readable and bring another
    // call. A failed read gives -1 and the loop does not run.
    unsigned char bytes[16];
    const ssize_t iRead = ::read(m_fds[0], bytes, sizeof bytes);
    for (ssize_t i = 0; i < iRead; ++i)
        emit SignalQuitRequested(bytes[i]);
}

QString CQuitSignals::Name(int iSignal)
{
    switch (iSignal) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("signal %1").arg(iSignal);
    }
}
