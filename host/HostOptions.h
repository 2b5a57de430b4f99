#pragma once

#include <QString>
#include <QStringList>

// korvane-host's command line.
struct HostOptions
{
    QString strSiteFile;     // empty: the embedded default site
    QString strDataDir;      // empty: the executable's directory
    QString strPluginPath;   // empty: libKorvanePlugin.so beside the executable
    QString strScreenshot;   // written before quitting (or after a second without --quit-after)
    int iQuitAfterMs = -1;   // -1: run until closed
    QString strReplayFile;   // Contact ID messages, one a line
    int iReplayIntervalMs = 250; // between two replayed messages
    int iRate = 0;           // random alarms a second; 0: none
    bool bQuitWhenIdle = false; // quit once the replay has been emitted (the log is written at Uninit)
    QString strListOut;      // the live list's rows written here at exit
    QString strLatencyOut;   // input latency of the live list and alarms sent, written here at exit

    // false with a message for the user in strError (usage included).
    static bool Parse(const QStringList& arguments, HostOptions& options, QString& strError);
};
