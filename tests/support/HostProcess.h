/*
 * Starts the host with the caller's environment plus an offscreen Qt platform, blocks until it
 * ends or times out, and returns exit code and output together.
 */
#pragma once
// korvane-host run as a separate process, offscreen, as a script runs it.

#include <QProcess>
#include <QString>
#include <QStringList>

struct HostRun
{
    int iExit = -1; // -1: still running at the time-out; -2: crashed
    QString strOut;
    QString strErr;
};

inline HostRun RunHost(const QString& strHost, const QStringList& arguments, int iTimeoutMs = 120000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(strHost, arguments);
    HostRun run;
    // Also false when the program could not start: that gives -1 too, with both strings empty.
    if (!process.waitForFinished(iTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() is only valid after a normal exit.
    run.iExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.strOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.strErr = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}
