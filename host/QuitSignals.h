#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as a request to quit. The handler only writes
// the signal's number to a socket pair; the GUI thread reads it and emits
// SignalQuitRequested, so the host quits the way it does on its own.
// One instance a process; the default handlers return when it goes.
class CQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit CQuitSignals(QObject* pParent = nullptr);
    ~CQuitSignals() override;

    // false with the reason when the socket pair or a handler cannot be set up.
    bool Install(QString& strError);

    // "SIGTERM" for SIGTERM, and so on.
    static QString Name(int iSignal);

signals:
    void SignalQuitRequested(int iSignal);

private:
    void OnReadable();
    static void Handle(int iSignal);

    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    bool m_bInstalled = false;
};
