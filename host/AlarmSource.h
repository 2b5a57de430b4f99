#pragma once

#include "ContactIdReader.h"

#include <tessarel/ClientAlarmEventPool.h>
#include <tessarel/Simulation.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <random>
#include <vector>

class QTextStream;

// korvane-host's alarm source: Contact ID reports from a replay file or
// generated at a rate, emitted as the host's client alarm events (type 1600)
// on the GUI thread.
class CAlarmSource : public QObject
{
    Q_OBJECT
public:
    explicit CAlarmSource(QObject* pParent = nullptr);

    // Reads the replay; bad lines, and lines whose account is no alarm host
    // of the site, are reported on errors with their line numbers and skipped.
    bool LoadReplay(const QString& strPath, QTextStream& errors, QString& strError);
    int ReplayCount() const { return static_cast<int>(m_vecReplay.size()); }

    // One message every iIntervalMs (0: as fast as the event loop runs);
    // SignalReplayFinished once the last one has been emitted.
    void StartReplay(int iIntervalMs);
    // iPerSecond random reports over the catalogue and the site's zones. Each
    // tick sends what the rate owes within a time budget and carries the rest
    // over; SignalFallingBehind once when the backlog passes a quarter second's worth.
    void StartRandom(int iPerSecond);

    int ReplaySent() const { return m_iReplaySent; }
    int64_t RandomSent() const { return m_i64RandomSent; }
    // What the rate owes by now and has not been sent.
    int64_t RandomBehind() const;

    // The host's event for a message of the site's alarm host; the pulse time is tPulse.
    static Tessarel::ClientAlarmEventData ToEventData(const Tessarel::Simulation::AlarmHostSetup& host,
                                                      const ContactIdMessage& message, int64_t tPulse);

signals:
    void SignalReplayFinished();
    // The rate cannot be kept; iReached is what was sent a second so far.
    void SignalFallingBehind(int iReached);

private:
    void OnReplayTick();
    void OnRandomTick();

    // The replay's events, made when it is read; each gets its pulse time when sent.
    std::vector<Tessarel::ClientAlarmEventData> m_vecReplay;
    int m_iNextReplay = 0;
    int m_iReplaySent = 0;
    QTimer m_replayTimer;

    std::vector<Tessarel::Simulation::AlarmHostSetup> m_vecHosts; // the site's, when the generator started
    QTimer m_randomTimer;
    QElapsedTimer m_randomClock;
    int m_iPerSecond = 0;
    int64_t m_i64RandomSent = 0;
    bool m_bBehindReported = false;
    std::mt19937 m_rng;
};
