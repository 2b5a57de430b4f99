#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <cstdint>

class QWidget;

// korvane-host's responsiveness probe for benchmarks: every interval it posts
// a synthetic mouse move to a widget (the live list's view) and records how
// long the event waited before the widget had it.
//
// The file written: "sent N" (the alarms the host emitted), "steady T" (when the replay ended; -1 if it did
// not), then one "sample T LATENCY_US" a line. T is the monotonic clock in
// milliseconds (QElapsedTimer::msecsSinceReference's clock), so another
// process can pick the samples of its own window.
class CLatencyProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 50;

    explicit CLatencyProbe(QWidget* pTarget, int iIntervalMs = kDefaultIntervalMs, QObject* pParent = nullptr);

    void Start();
    // The replay has ended: noted, and "latency probe: steady" on stdout.
    void MarkSteady();
    bool Write(const QString& strPath, int64_t i64Sent, QString& strError) const;

    int SampleCount() const { return m_vecSamples.size(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct Sample
    {
        qint64 i64AtMs = 0;
        qint64 i64LatencyUs = 0;
    };

    void PostProbe();
    static qint64 MonotonicMs();

    QPointer<QWidget> m_pTarget;
    QTimer m_timer;
    QElapsedTimer m_clock;
    const QEvent* m_pPending = nullptr; // the probe in flight; one at a time
    qint64 m_i64PostedNs = 0;
    qint64 m_i64SteadyMs = -1;
    QVector<Sample> m_vecSamples;
};
