#pragma once

#include <QString>
#include <QStringList>

// korvane-host's command line.
struct HostOptions
{
    QString strSiteFile;     // empty: the embedded default site
    QString strDataDir;      // empty: the executable's directory
    QString strPluginPath;   // empty: libKorvanePlugin.so beside the executable
    QString strScreenshot;   // written before quitting (or after a second without --quit-after); with a
                             // preview open: the preview, and the window as FILE-main.ext
    int iQuitAfterMs = -1;   // -1: run until closed
    QString strReplayFile;   // Contact ID messages, one a line
    int iReplayIntervalMs = 250; // between two replayed messages
    int iRate = 0;           // random alarms a second; 0: none
    bool bQuitWhenIdle = false; // quit once the replay has been emitted (the log is written at Uninit)
    QString strListOut;      // the live list's rows written here at exit
    int iOpenPreviewRow = -1; // live-list row whose preview opens after the replay; -1: none
    QString strLatencyOut;   // input latency of the live list and alarms sent, written here at exit
    QString strScript;       // operator steps run after the replay and --open-preview

    // false with a message for the user in strError (usage included).
    static bool Parse(const QStringList& arguments, HostOptions& options, QString& strError);
};
