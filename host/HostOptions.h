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

    // false with a message for the user in strError (usage included).
    static bool Parse(const QStringList& arguments, HostOptions& options, QString& strError);
};
