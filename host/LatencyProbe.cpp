/*
 * Measures how long a posted mouse move waits in the event queue before its target gets it. The
 * timer calls PostProbe, which posts one event and notes the time; eventFilter knows that event by
 * its address and stores a sample; Write puts the samples in a file. Waits are taken from m_clock,
 * which Start sets going, and time stamps from the system's monotonic clock.
 */
#include "LatencyProbe.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

#include <ctime>

CLatencyProbe::CLatencyProbe(QWidget* pTarget, int iIntervalMs, QObject* pParent)
    : QObject(pParent), m_pTarget(pTarget)
{
    // An interval of 0 would make the timer fire on every turn of the event loop, so 1 ms is the
    // least.
    m_timer.setInterval(qMax(1, iIntervalMs));
    connect(&m_timer, &QTimer::timeout, this, &CLatencyProbe::PostProbe);
    if (m_pTarget != nullptr)
        m_pTarget->installEventFilter(this);
}

qint64 CLatencyProbe::MonotonicMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void CLatencyProbe::Start()
{
    m_clock.start();
    m_timer.start();
}

void CLatencyProbe::MarkSteady()
{
    m_i64SteadyMs = MonotonicMs();
    QTextStream(stdout) << "latency probe: steady " << m_i64SteadyMs << Qt::endl;
}

void CLatencyProbe::PostProbe()
{
    // A probe still waiting is itself the news: the next one waits for it.
    if (m_pTarget == nullptr || m_pPending != nullptr)
        return;
    const QPointF ptAt(m_pTarget->width() / 2.0, m_pTarget->height() / 2.0);
    auto* pEvent = new QMouseEvent(QEvent::MouseMove, ptAt, m_pTarget->mapToGlobal(ptAt.toPoint()), Qt::NoButton,
                                   Qt::NoButton, Qt::NoModifier);
    // postEvent takes ownership and Qt deletes the event after delivery, so this pointer is only
    // compared, never followed.
    m_pPending = pEvent;
    m_i64PostedNs = m_clock.nsecsElapsed();
    QCoreApplication::postEvent(m_pTarget, pEvent);
}

bool CLatencyProbe::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Cleared on arrival, both to let the next probe go and because a later event may get the same
    // address. A wait of 3456789 ns is stored as 3456 us.
    if (pWatched == m_pTarget && m_pPending != nullptr && pEvent == m_pPending) {
        m_pPending = nullptr;
        m_vecSamples.append({MonotonicMs(), (m_clock.nsecsElapsed() - m_i64PostedNs) / 1000});
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool CLatencyProbe::Write(const QString& strPath, int64_t i64Sent, QString& strError) const
{
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        strError = QStringLiteral("cannot write the latency file %1").arg(strPath);
        return false;
    }
    QTextStream out(&file);
    out << "sent " << i64Sent << '\n' << "steady " << m_i64SteadyMs << '\n';
    for (const Sample& sample : m_vecSamples)
        out << "sample " << sample.i64AtMs << ' ' << sample.i64LatencyUs << '\n';
    // The stream holds text of its own, which has to reach the file before commit() puts the
    // finished file in place of an older one.
    out.flush();
    if (!file.commit()) {
        strError = QStringLiteral("cannot write the latency file %1").arg(strPath);
        return false;
    }
    return true;
}
