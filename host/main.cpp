// korvane-host: the stand-in host application. Loads the Korvane plug-in,
// drives it in the host's order and shows its page over a simulated site.

#include "AlarmSource.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "LatencyProbe.h"
#include "LiveListDump.h"
#include "LogFailureWatch.h"
#include "PluginHost.h"
#include "PreviewOpener.h"
#include "PtzPanels.h"
#include "QuitSignals.h"
#include "Screenshot.h"
#include "ScriptRunner.h"

#include "KorvaneGlobal.h"

#include <calyxdesk/IAbstractWidget.h>
#include <corvel/FileUtil.h>
#include <corvel/Simulation.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/Simulation.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// Exit codes beside 0, 1 (the host could not do its work) and 2 (bad command line).
constexpr int kExitLogFailed = 3; // the plug-in's alarm log failed: alarms may be lost

// Prints the reason to stderr and returns 1, so that a step of main can end the run with return
// Fail(reason).
int Fail(const QString& strMessage)
{
    QTextStream(stderr) << "korvane-host: " << strMessage << '\n';
    return 1;
}

// Calls the three-argument overload, which hands the reason back, and prints that reason here.
// Callers are left with a bool to turn into the exit code.
bool WriteScreenshot(QWidget* pWindow, const QString& strPath)
{
    QString strError;
    if (WriteScreenshot(pWindow, strPath, strError))
        return true;
    QTextStream(stderr) << "korvane-host: " << strError << '\n';
    return false;
}

// FILE-main.ext beside FILE.ext.
QString MainWindowShotPath(const QString& strPath)
{
    // completeBaseName cuts only the last extension, so "out/shot.v2.png" becomes
    // "out/shot.v2-main.png". A name without an extension gets no dot: "shot" becomes "shot-main".
    const QFileInfo info(strPath);
    const QString strSuffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-main") + strSuffix);
}

// With a preview open the preview is the picture, and the window goes beside it.
bool WriteScreenshots(QWidget* pWindow, QWidget* pPreview, const QString& strPath)
{
    // No preview, or one that is hidden: the window itself goes to strPath, without the "-main"
    // name.
    if (!pPreview || !pPreview->isVisible())
        return WriteScreenshot(pWindow, strPath);
    // The preview's result is kept and tested last, so a failed preview picture does not stop the
    // window's picture from being written. Both must succeed for true.
    const bool bPreview = WriteScreenshot(pPreview, strPath);
    return WriteScreenshot(pWindow, MainWindowShotPath(strPath)) && bPreview;
}

} // namespace

// Runs in four stages. Options, script, data directory and site come first, so that bad input ends
// the run before the plug-in is loaded. Then the plug-in starts and its page is put in the window.
// Then the signals are connected that decide when the replay, preview, script and quit happen;
// nearly all of that work waits for the event loop. After the loop the reports are written while
// the page still exists, and the plug-in is shut down last.
int main(int argc, char** argv)
{
    // Must exist before the options are parsed: QApplication::arguments() needs it, and Qt takes
    // its own options out of the list first.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvane-host"));

    HostOptions options;
    QString strError;
    if (!HostOptions::Parse(QApplication::arguments(), options, strError)) {
        // Parse returns false for the usage text too. A text that starts with "Usage" ends the run
        // with 0, any other with 2.
        QTextStream(stderr) << strError;
        return strError.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }

    std::vector<ScriptStep> script;
    if (!options.strScript.isEmpty() && !COperatorScript::Load(options.strScript, script, strError)) {
        QTextStream(stderr) << strError << '\n';
        return 1;
    }

    if (!options.strDataDir.isEmpty()) {
        // mkpath also succeeds when the directory is already there, so a data directory can be
        // used again.
        if (!QDir().mkpath(options.strDataDir))
            return Fail(QStringLiteral("cannot create the data directory %1").arg(options.strDataDir));
        // Set before the plug-in is loaded, and made absolute so that a later change of working
        // directory does not move it. The database path printed below is built from the same
        // directory.
        Corvel::Simulation::SetCurExeDir(QDir(options.strDataDir).absolutePath().toStdString());
    }

    // Without a site file the site built into the program's resources is loaded. Both ways leave
    // the reason in strError.
    const bool bSite = options.strSiteFile.isEmpty()
                           ? Tessarel::Simulation::LoadSiteFile(QStringLiteral(":/korvane-host/default-site.json"), &strError)
                           : Tessarel::Simulation::LoadSiteFile(options.strSiteFile, &strError);
    if (!bSite)
        return Fail(strError);
    SimWiring::WirePtzToDevices();

    // Signals that come while the plug-in starts wait in the socket pair
    // until the event loop runs.
    CQuitSignals quitSignals;
    if (!quitSignals.Install(strError))
        return Fail(strError);

    // Without a given path the plug-in is looked for beside the executable, not in the working
    // directory.
    const QString strPlugin = options.strPluginPath.isEmpty()
                                  ? QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libKorvanePlugin.so"))
                                  : options.strPluginPath;
    CPluginHost host;
    if (!host.Load(strPlugin, strError))
        return Fail(strError);
    // Watches from Init to the end of Uninit, where the queued log tasks run.
    auto pLogWatch = std::make_unique<CLogFailureWatch>(KorvanePlugin::kLogTag);
    // A failed Init does not end the run: the page is still shown, but bInit makes the exit code
    // kExitLogFailed in the end.
    const bool bInit = host.Start();
    if (!bInit)
        QTextStream(stderr) << "korvane-host: the plug-in's Init failed; the page runs without its alarm log\n";
    QTextStream(stdout) << "database: "
                        << QString::fromStdString(Corvel::FileUtil::GetCurExeDirUtf8() + KorvanePlugin::kDatabaseName)
                        << Qt::endl;

    // Held by pointer so that it can be destroyed at a chosen point: after the plug-in's shutdown,
    // but before main returns.
    auto pWindow = std::make_unique<CHostWindow>(host.Page());
    pWindow->show();

    // Shared by reference with the handlers below. Each failure sets it to 1 and nothing sets it
    // back, so one failed picture or script step still shows in the exit code after later
    // successes.
    int iExit = 0;
    std::unique_ptr<CLatencyProbe> pProbe;
    if (!options.strLatencyOut.isEmpty()) {
        QWidget* pPage = host.Page() ? host.Page()->GetWidget() : nullptr;
        auto* pView = pPage ? pPage->findChild<QAbstractItemView*>(QStringLiteral("m_pAlarmView")) : nullptr;
        // The probe goes on the alarm list's viewport if the page has that list, otherwise on the
        // whole window. Without a latency file pProbe stays null, which is why later uses test it.
        pProbe = std::make_unique<CLatencyProbe>(pView ? pView->viewport() : pWindow.get());
        pProbe->Start();
    }

    CPreviewOpener previewOpener;
    // --open-preview and the script's open-preview step both open it here.
    auto openPreview = [&](int iRow, QString& strOpenError) {
        return previewOpener.Open(host.Page() ? host.Page()->GetWidget() : nullptr, iRow, strOpenError);
    };
    // Every way to quit goes here: the same order, the same files written.
    auto quit = [&] {
        // The pictures are taken before QApplication::quit, while window and preview are still up.
        // A failed picture changes the exit code but does not hold up the quit.
        if (!options.strScreenshot.isEmpty()
            && !WriteScreenshots(pWindow.get(), previewOpener.Preview(), options.strScreenshot))
            iExit = 1;
        QApplication::quit();
    };
    QObject::connect(&quitSignals, &CQuitSignals::SignalQuitRequested, &app, [&](int iSignal) {
        QTextStream(stderr) << "korvane-host: " << CQuitSignals::Name(iSignal) << ", quitting\n";
        quit();
    });

    // The steps are moved into the runner, so script must not be read from here on. Whether there
    // is a script is asked of options.strScript instead.
    CScriptRunner runner(std::move(script), pWindow.get());
    runner.SetPreviewHandler(openPreview);
    CHostPtzPanels ptzPanels(pWindow.get());
    runner.SetPtzPanelHandler([&](int iCameraID, QString& strPanelError) {
        return ptzPanels.Show(iCameraID, strPanelError);
    });
    QObject::connect(&runner, &CScriptRunner::SignalFinished, &app, [&](const QString& strScriptError) {
        // A failed script quits even without bQuitWhenIdle; one that succeeded quits only with it.
        if (!strScriptError.isEmpty()) {
            QTextStream(stderr) << strScriptError << '\n';
            iExit = 1;
            quit();
        } else if (options.bQuitWhenIdle) {
            quit();
        }
    });

    CAlarmSource source;
    if (!options.strReplayFile.isEmpty()) {
        QTextStream errors(stderr);
        // The page is already in the window and the plug-in started, so a failure here cannot just
        // return as the earlier ones do. It releases the page and shuts down in the same order as
        // the normal exit.
        if (!source.LoadReplay(options.strReplayFile, errors, strError)) {
            pWindow->ReleasePage();
            host.Shutdown();
            return Fail(strError);
        }
        QObject::connect(&source, &CAlarmSource::SignalReplayFinished, &app, [&] {
            QTextStream(stdout) << "replay: " << source.ReplaySent() << " alarms emitted" << Qt::endl;
        });
        source.StartReplay(options.iReplayIntervalMs);
        if (pProbe)
            QObject::connect(&source, &CAlarmSource::SignalReplayFinished, pProbe.get(), &CLatencyProbe::MarkSteady);
    } else if (pProbe) {
        // With no replay there is no end of replay to wait for, so the steady phase begins at
        // once.
        pProbe->MarkSteady();
    }
    QObject::connect(&source, &CAlarmSource::SignalFallingBehind, &app, [&](int iReached) {
        QTextStream(stderr) << "korvane-host: the generator cannot keep --rate " << options.iRate << "; it reaches about "
                            << iReached << " alarms a second and carries the rest over\n";
    });
    source.StartRandom(options.iRate);
    // With a script, idle is when the script has run.
    const bool bScript = !options.strScript.isEmpty();
    // Picks what counts as idle. With neither replay nor script it is the first turn of the event
    // loop; with a replay alone, the end of the replay. With a replay and a preview row nothing is
    // connected here, because the preview's settled handler below does the quitting.
    if (options.bQuitWhenIdle && !bScript) {
        // Every replayed alarm has reached the page, and its log task the
        // worker's queue, when the replay ends; Uninit at exit runs the queue
        // before it returns, so quitting now loses nothing.
        if (options.strReplayFile.isEmpty())
            QTimer::singleShot(0, &app, quit);
        else if (options.iOpenPreviewRow < 0)
            QObject::connect(&source, &CAlarmSource::SignalReplayFinished, &app, quit, Qt::QueuedConnection);
    }
    // A negative row means that no preview was asked for; row 0 is a valid one.
    if (options.iOpenPreviewRow >= 0) {
        // Idle, with a preview, means the preview has shown its cameras for a while.
        QObject::connect(&previewOpener, &CPreviewOpener::SignalSettled, &app, [&](bool bShowing) {
            if (!bShowing) {
                QTextStream(stderr) << "korvane-host: the preview showed no frames in "
                                    << CPreviewOpener::kGiveUpMs << " ms\n";
                iExit = 1;
            }
            if (options.bQuitWhenIdle && !bScript)
                quit();
        });
        // The preview is opened when the replay has ended. The queued connection lets the source
        // finish emitting its signal before the preview opens.
        QObject::connect(&source, &CAlarmSource::SignalReplayFinished, &app, [&] {
            QString strOpenError;
            if (!openPreview(options.iOpenPreviewRow, strOpenError)) {
                QTextStream(stderr) << "korvane-host: " << strOpenError << '\n';
                iExit = 1;
                if (options.bQuitWhenIdle && !bScript) {
                    quit();
                    return;
                }
            }
            // The script also starts when the preview could not be opened; iExit is already 1
            // then.
            if (bScript)
                runner.Start();
        }, Qt::QueuedConnection);
    } else if (bScript && !options.strReplayFile.isEmpty()) {
        QObject::connect(&source, &CAlarmSource::SignalReplayFinished, &runner, &CScriptRunner::Start,
                         Qt::QueuedConnection);
    } else if (bScript) {
        // The zero timer fires once the event loop runs, so the script does not start while main
        // is still connecting things.
        QTimer::singleShot(0, &runner, &CScriptRunner::Start);
    }
    // Covers a picture asked for without a planned quit: it is taken after one second and the host
    // goes on running. With a timed or idle quit, the quit handler takes it instead.
    if (!options.strScreenshot.isEmpty() && options.iQuitAfterMs < 0 && !options.bQuitWhenIdle) {
        QTimer::singleShot(1000, pWindow.get(), [&] {
            if (!WriteScreenshots(pWindow.get(), previewOpener.Preview(), options.strScreenshot))
                iExit = 1;
        });
    }
    // 0 is allowed and quits as soon as the event loop runs; a negative value means no time limit.
    if (options.iQuitAfterMs >= 0)
        QTimer::singleShot(options.iQuitAfterMs, &app, quit);
    const int iLoop = QApplication::exec();
    if (options.iRate > 0) {
        QTextStream(stdout) << "random: " << source.RandomSent() << " alarms emitted, " << source.RandomBehind()
                            << " owed by the rate not sent" << Qt::endl;
    }
    // Has to come before ReleasePage and Shutdown, since the list is read from the live page.
    if (!options.strListOut.isEmpty() && !DumpLiveList(host.Page() ? host.Page()->GetWidget() : nullptr,
                                                       options.strListOut, strError)) {
        QTextStream(stderr) << "korvane-host: " << strError << '\n';
        iExit = 1;
    }

    if (pProbe && !pProbe->Write(options.strLatencyOut, source.ReplaySent() + source.RandomSent(), strError)) {
        QTextStream(stderr) << "korvane-host: " << strError << '\n';
        iExit = 1;
    }

    // The host's order at exit: the page leaves the window, then DestroyUI, Uninit.
    pWindow->ReleasePage();
    // Uninit still runs queued log tasks, and these can fail too. The watch is therefore asked for
    // its first failure only after this call.
    host.Shutdown();
    pWindow.reset();

    const std::string strLogFailure = pLogWatch->FirstFailure();
    pLogWatch.reset();
    // A log failure outranks the other results: with iExit 1 and a failed log the host returns 3.
    // If Init failed but no failure text was caught, the message is printed without a detail.
    if (!bInit || !strLogFailure.empty()) {
        QTextStream(stderr) << "korvane-host: the alarm log failed, alarms may not have been logged"
                            << (strLogFailure.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(strLogFailure))
                            << '\n';
        return kExitLogFailed;
    }
    // An exit code from the event loop goes before iExit: loop 0 with iExit 1 gives 1.
    return iLoop != 0 ? iLoop : iExit;
}
