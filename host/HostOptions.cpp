#include "HostOptions.h"

#include <QCommandLineParser>

bool HostOptions::Parse(const QStringList& arguments, HostOptions& options, QString& strError)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in host application that loads the Korvane plug-in."));
    parser.addHelpOption();
    const QCommandLineOption site(QStringLiteral("site"), QStringLiteral("Site description (JSON)."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Directory of the module's database (default: beside the executable)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption plugin(QStringLiteral("plugin-file"), QStringLiteral("Plug-in library to load."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Write a PNG of the window."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"), QStringLiteral("Quit after this many milliseconds."),
                                       QStringLiteral("MS"));
    parser.addOptions({site, dataDir, plugin, screenshot, quitAfter});

    if (!parser.parse(arguments)) {
        strError = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        strError = parser.helpText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        strError = QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().first()) +
                   parser.helpText();
        return false;
    }
    options.strSiteFile = parser.value(site);
    options.strDataDir = parser.value(dataDir);
    options.strPluginPath = parser.value(plugin);
    options.strScreenshot = parser.value(screenshot);
    if (parser.isSet(quitAfter)) {
        bool bOk = false;
        options.iQuitAfterMs = parser.value(quitAfter).toInt(&bOk);
        if (!bOk || options.iQuitAfterMs < 0) {
            strError = QStringLiteral("--quit-after takes a number of milliseconds.\n");
            return false;
        }
    }
    return true;
}
