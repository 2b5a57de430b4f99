/*
 * Turns the host's command line into a HostOptions, or into a text that says why not. Parse
 * declares the options, lets Qt split the arguments, deals with help and stray words, then copies
 * the values over and checks the numbers. It stops at the first problem, returning false with the
 * text in strError. The fields are filled as the checks go, so after false the options may be only
 * partly set and should not be used.
 */
#include "HostOptions.h"

#include <QCommandLineParser>

#include <utility>

// The arguments must begin with the program's name, which Qt skips. A request for help also
// returns false with the help text in strError, so the result alone does not tell it from a bad
// command line.
bool HostOptions::Parse(const QStringList& arguments, HostOptions& options, QString& strError)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in host application that loads the Korvane plug-in.\n"
        "SIGTERM, SIGINT and SIGHUP quit as --quit-after does: the log is written, --list-out too.\n"
        "Exit status: 0 done; 1 the host could not do its work (site, plug-in, replay, screenshot,\n"
        "--list-out, a script step); 2 a bad command line; 3 the plug-in's alarm log failed (its Init failed, or it\n"
        "logged a FATAL line or a database ERROR line): alarms may not have been logged."));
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
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Contact ID messages to emit, one 16-digit message a line."),
                                    QStringLiteral("FILE"));
    // The 250 is help text only. The parser is given no default value, so the interval in effect
    // without this option is whatever iReplayIntervalMs held before the call; the two have to be
    // kept in step.
    const QCommandLineOption replayInterval(QStringLiteral("replay-interval"),
                                            QStringLiteral("Milliseconds between replayed messages (default 250)."),
                                            QStringLiteral("MS"));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Random alarms a second."),
                                  QStringLiteral("N"));
    const QCommandLineOption quitWhenIdle(QStringLiteral("quit-when-idle"),
                                          QStringLiteral("Quit once the replay is done and the log is written."));
    const QCommandLineOption listOut(QStringLiteral("list-out"),
                                     QStringLiteral("Write the live list's rows to FILE at exit."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption latencyOut(QStringLiteral("latency-out"),
                                        QStringLiteral("Probe the live list's input latency; write it and the "
                                                       "alarms sent to FILE at exit."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption openPreview(QStringLiteral("open-preview"),
                                         QStringLiteral("Once the replay is done, open the preview of live-list row "
                                                        "ROW (0: the newest), as its preview icon does."),
                                         QStringLiteral("ROW"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Operator steps to run after the replay and --open-preview, "
                                                   "one a line (see README.md)."),
                                    QStringLiteral("FILE"));
    // An option left out of this list is unknown to the parser and makes the whole command line
    // fail.
    parser.addOptions({site, dataDir, plugin, screenshot, quitAfter, replay, replayInterval, rate, quitWhenIdle,
                       listOut, latencyOut, openPreview, script});

    // Unlike process(), parse() neither prints nor exits, which leaves the output and the exit
    // status to the caller. It also means that help is not acted on by itself and has to be
    // checked for below.
    if (!parser.parse(arguments)) {
        strError = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        strError = parser.helpText();
        return false;
    }
    // Values are accepted only through options. In "--rate 5 6" the 5 belongs to the rate and the
    // 6 is refused here.
    if (!parser.positionalArguments().isEmpty()) {
        strError = QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().first()) +
                   parser.helpText();
        return false;
    }
    // An option that was not given yields an empty string, so these assignments overwrite whatever
    // the fields held before.
    options.strSiteFile = parser.value(site);
    options.strDataDir = parser.value(dataDir);
    options.strPluginPath = parser.value(plugin);
    options.strScreenshot = parser.value(screenshot);
    if (parser.isSet(quitAfter)) {
        // toInt clears bOk for empty text, for trailing letters such as "250ms" and for numbers
        // beyond int. Zero is accepted.
        bool bOk = false;
        options.iQuitAfterMs = parser.value(quitAfter).toInt(&bOk);
        if (!bOk || options.iQuitAfterMs < 0) {
            strError = QStringLiteral("--quit-after takes a number of milliseconds.\n");
            return false;
        }
    }
    options.strReplayFile = parser.value(replay);
    options.bQuitWhenIdle = parser.isSet(quitWhenIdle);
    options.strListOut = parser.value(listOut);
    options.strLatencyOut = parser.value(latencyOut);
    options.strScript = parser.value(script);
    // Pairs each numeric option with the field it fills, so that one loop applies the same check
    // and message to them. A new option of this kind needs only a row here, besides its
    // declaration and its place in the list above.
    const std::pair<const QCommandLineOption*, int*> numbers[] = {{&replayInterval, &options.iReplayIntervalMs},
                                                                  {&rate, &options.iRate},
                                                                  {&openPreview, &options.iOpenPreviewRow}};
    for (const auto& [pOption, pValue] : numbers) {
        // Skipping leaves the field at its earlier value, so the defaults of HostOptions survive
        // for numbers.
        if (!parser.isSet(*pOption))
            continue;
        bool bOk = false;
        *pValue = parser.value(*pOption).toInt(&bOk);
        // The field has already been written at this point: "--rate abc" leaves 0 in iRate and
        // "--rate -3" leaves -3, both with a false return.
        if (!bOk || *pValue < 0) {
            strError = QStringLiteral("--%1 takes a number, 0 or more.\n").arg(pOption->names().first());
            return false;
        }
    }
    // Row 0 is a real request, hence the comparison with 0 rather than a test for non-zero. This
    // has to follow the loop, which sets the row, and the copying of the replay file. An empty
    // --replay value counts as no replay.
    if (options.iOpenPreviewRow >= 0 && options.strReplayFile.isEmpty()) {
        strError = QStringLiteral("--open-preview needs --replay.\n");
        return false;
    }
    return true;
}
