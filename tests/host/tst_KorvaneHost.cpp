// korvane-host as a user runs it.

#include <HostProcess.h>

#include <calyxguitoolkit/MultiTimeSlider.h>
#include <mediakit/StampReader.h>

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <set>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <QtTest>

namespace {

// Passes the arguments on to the host binary, whose path the build supplies as a macro. The macro
// must expand to a string literal, because QStringLiteral accepts nothing else.
HostRun Host(const QStringList& arguments)
{
    return RunHost(QStringLiteral(KORVANE_HOST_PATH), arguments);
}

// Writes the replay, script and site files a test hands to the host. The QFile closes when the
// helper returns, so the content is on disk before the host process is started. A failed check
// leaves only this helper: the calling test is marked failed but carries on.
void WriteFile(const QString& strPath, const QByteArray& content)
{
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Largest age, in ms, of a live stamp when the screenshot file is written.
constexpr int64_t kNowToleranceMs = 5000;
// File times come from the kernel's coarse clock, which may lag the wall clock by a tick.
constexpr int64_t kFileClockSlackMs = 20;
// The zone of the default site's panel 1234 the reports below are on: cameras 1 to 3 of
// alarm-host devices (live) and the recorder camera 4 (its recordings) have its tiles.
constexpr int kPlaybackCamera = 4;
// Goes into the "#" part of the widget paths, which picks one CStreamPlayWindow of the preview.
constexpr int kPlaybackTile = 4;
// Seconds of recording before and after the alarm that count as its playback window; InAlarmWindow
// turns them into ms.
constexpr int64_t kSecondsBefore = 30;
constexpr int64_t kSecondsAfter = 5;

// Last modification time in ms since the epoch, taken as the moment a screenshot was made. It is
// comparable with QDateTime::currentMSecsSinceEpoch() and with the stamps.
int64_t WrittenMs(const QString& strPath)
{
    return QFileInfo(strPath).lastModified().toMSecsSinceEpoch();
}

// Whether the stamp lies in the playback window of an alarm raised between the two
// instants (ms): from 30 s before the earliest to 5 s after the latest.
bool InAlarmWindow(const MediaKit::StampInfo& stamp, int64_t i64EarliestMs, int64_t i64LatestMs)
{
    // The alarm's time has whole seconds.
    const int64_t i64AlarmFloorMs = i64EarliestMs / 1000 * 1000;
    // Both ends are inclusive. With an earliest instant of 100750 ms and a latest of 101200 ms,
    // the alarm may carry the time 100000, so stamps from 70000 to 106200 pass. Without the
    // rounding down, a recording that starts exactly 30 s before the alarm's whole second could
    // fall up to 999 ms outside.
    return stamp.i64Ms >= i64AlarmFloorMs - kSecondsBefore * 1000 && stamp.i64Ms <= i64LatestMs + kSecondsAfter * 1000;
}

} // namespace

// Each test starts its own host process on a fresh temporary data directory, so no test depends on
// what another left behind. Checks are made from outside, on the exit code, the printed text and
// the files written. Stamps painted into the video tell which camera a picture shows, at what time
// and, where present, in which direction.
class TestKorvaneHost : public QObject
{
    Q_OBJECT

private slots:
    // Starts the host without any report and lets it end by its own timer, which covers the plain
    // start, screenshot and exit path.
    void showsThePageAndWritesAScreenshot()
    {
        QTemporaryDir dir;
        const QString strShot = dir.filePath(QStringLiteral("shot.png"));
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--quit-after"),
                              QStringLiteral("300"), QStringLiteral("--screenshot"), strShot});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
        QVERIFY(run.strOut.contains(QLatin1String("screenshot: ")));
        // This file appearing in the temporary directory shows that the host really used the given
        // data directory.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("CurrentKorvane"))));
        const QImage shot(strShot);
        // QImage is null when the file is absent or cannot be decoded, so this also proves that a
        // readable picture was written.
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 800 && shot.height() >= 400);
    }

    // A report on a zone of the default site with alarm-host cameras (1 to 3)
    // and one recorder camera (4) linked to it.
    void opensThePreviewOfTheNewestRow()
    {
        QTemporaryDir dir;
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        QFile replay(strReplay);
        QVERIFY(replay.open(QIODevice::WriteOnly));
        // A single report gives a single row, so index 0 in --open-preview can only mean this
        // alarm.
        replay.write("123418181201002B\n");
        // Closing flushes the buffered line; the host is another process and would otherwise find
        // an empty file.
        replay.close();
        const QString strShot = dir.filePath(QStringLiteral("preview.png"));
        // Taken before the host starts, so the alarm cannot be older than this. Together with the
        // screenshot's time it brackets the moment the alarm was raised.
        const int64_t i64StartMs = QDateTime::currentMSecsSinceEpoch();
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--replay"), strReplay,
                                  QStringLiteral("--replay-interval"), QStringLiteral("10"),
                                  QStringLiteral("--quit-when-idle"), QStringLiteral("--open-preview"),
                                  QStringLiteral("0"), QStringLiteral("--screenshot"), strShot});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
        // When the picture was taken; the host's teardown (and a sanitizer's
        // leak check) come after it.
        const int64_t i64ShotMs = QFileInfo(strShot).lastModified().toMSecsSinceEpoch();
        // With a preview open, one --screenshot option has to yield two pictures: the preview
        // under the given name and a second one with "-main" added to the base name.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("preview-main.png"))));
        const QImage shot(strShot);
        QVERIFY(!shot.isNull());
        // The exact size also tells the preview from the main page, which is at least 800 wide in
        // the test above.
        QCOMPARE(shot.size(), QSize(453, 460));

        const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(shot);
        // A set ignores repeated stamps of one camera, so the final comparison is about which
        // cameras are seen, not how many stamps were read.
        std::set<int> cameras;
        for (const MediaKit::StampInfo& stamp : stamps) {
            // The recorder camera's tile plays the alarm back (its playback mark may hide its stamp).
            if (stamp.iCameraID == kPlaybackCamera) {
                // Recorded frames carry the time of the recording, about 30 s in the past, and
                // would fail the freshness check that the live stamps go through below.
                QVERIFY(InAlarmWindow(stamp, i64StartMs, i64ShotMs));
                continue;
            }
            // For a picture written at 10000 ms, live stamps from 5000 to 10020 pass. The small
            // allowance upwards is needed because the file time may lag behind the time painted
            // into the frame.
            cameras.insert(stamp.iCameraID);
            // Painted shortly before the screenshot was written.
            QVERIFY2(stamp.i64Ms <= i64ShotMs + kFileClockSlackMs && i64ShotMs - stamp.i64Ms <= kNowToleranceMs,
                     qPrintable(QString::number(i64ShotMs - stamp.i64Ms)));
        }
        // Fails on a missing live tile as well as on an unexpected extra camera. The outer
        // parentheses keep the commas in the braces from being read as further macro arguments.
        QCOMPARE(cameras, (std::set<int>{1, 2, 3}));
    }

    // An alarm now on a zone with cameras of both kinds: the preview shows the
    // alarm-host cameras live and plays the recorder camera's recording from 30 s
    // before the alarm, and that recording runs on.
    void previewShowsLiveAndRecordedTiles()
    {
        QTemporaryDir dir;
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        WriteFile(strReplay, "123418181201002B\n");
        const QString strShot = dir.filePath(QStringLiteral("preview.png"));
        const QStringList playShots = {dir.filePath(QStringLiteral("play1.png")),
                                       dir.filePath(QStringLiteral("play2.png"))};
        // Widget paths name a window first and then its descendants, separated by slashes; "#4"
        // selects the playback tile among its siblings. The path ends at the video surface, so the
        // picture contains this one tile's video only.
        const QString strSurface =
            QStringLiteral("CAlarmHostPreview/CStreamPlayWindow#%1/LumivueVideoSurface").arg(kPlaybackTile);
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        // The multi-argument arg() fills %1 to %4 in one pass, and the surface path in %4 serves
        // both playback pictures. The first wait gives the streams time to show frames; the second
        // sets the distance between the two pictures that the pace check below relies on.
        WriteFile(strScript, QStringLiteral("open-preview 0\n"
                                            "wait 1500\n"
                                            "screenshot %1 CAlarmHostPreview\n"
                                            "# the playback tile's video, without the marks over its top edge\n"
                                            "screenshot %2 %4\n"
                                            "wait 1500\n"
                                            "screenshot %3 %4\n")
                                 .arg(strShot, playShots[0], playShots[1], strSurface)
                                 .toUtf8());
        // Must be read before the host starts, as it is the lower bound for the alarm's time.
        const int64_t i64StartMs = QDateTime::currentMSecsSinceEpoch();
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--replay"), strReplay,
                                  QStringLiteral("--replay-interval"), QStringLiteral("10"),
                                  QStringLiteral("--quit-when-idle"), QStringLiteral("--script"), strScript});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));

        const int64_t i64ShotMs = WrittenMs(strShot);
        std::set<int> live;
        for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(QImage(strShot))) {
            if (stamp.iCameraID == kPlaybackCamera)
                continue;
            live.insert(stamp.iCameraID);
            // Measured in both directions and tighter than in the previous test: a live frame may
            // differ from the picture's file time by 2 s at most.
            QVERIFY2(std::abs(i64ShotMs - stamp.i64Ms) <= 2000, qPrintable(QString::number(i64ShotMs - stamp.i64Ms)));
        }
        QCOMPARE(live, (std::set<int>{1, 2, 3}));

        // Recording times from the two surface pictures, in script order, so that index 1 minus
        // index 0 is the playback progress.
        std::vector<int64_t> played;
        for (const QString& strPlayShot : playShots) {
            const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(QImage(strPlayShot));
            // Exactly one stamp is required. None would mean no readable frame, and it also guards
            // the front() calls that follow.
            QVERIFY2(stamps.size() == 1, qPrintable(strPlayShot));
            QCOMPARE(stamps.front().iCameraID, kPlaybackCamera);
            // The upper bound comes from the earlier preview picture, yet the later playback
            // pictures still fit. For an alarm at 100000 ms playback starts near 70000, and some 3
            // s later it has only reached about 73000.
            QVERIFY2(InAlarmWindow(stamps.front(), i64StartMs, i64ShotMs),
                     qPrintable(QString::number(i64ShotMs - stamps.front().i64Ms)));
            played.push_back(stamps.front().i64Ms);
        }
        // The recording runs on between the two pictures, at about the wall clock's pace.
        const int64_t i64Wall = WrittenMs(playShots[1]) - WrittenMs(playShots[0]);
        // A frozen picture gives 0 and a jump back gives a negative value; both fail. If the files
        // lie 1600 ms apart, progress from 600 to 2600 ms is accepted, which leaves room for
        // start-up delays and frame timing.
        const int64_t i64Played = played[1] - played[0];
        QVERIFY2(i64Played > 0 && std::abs(i64Played - i64Wall) <= 1000,
                 qPrintable(QStringLiteral("%1 ms played in %2 ms").arg(i64Played).arg(i64Wall)));
    }

    // The operator clicks the time slider of the playback tile: the tile shows the
    // clicked time of the recording (its frames' stamps), and the play head is there.
    void clickOnThePlaybackSliderSeeks()
    {
        // The slider spans the alarm's day; the click lands early in it, recorded all day.
        const QDateTime now = QDateTime::currentDateTime();
        // The slider covers one calendar day, and the expected time below is counted from today's
        // local midnight. Near midnight, the alarm or its playback range could belong to a
        // different day than the one the test computes with.
        if (now.time() < QTime(1, 0) || now.time() > QTime(23, 55))
            QSKIP("the playback range may reach into another day");
        QTemporaryDir dir;
        QFile defaultSite(QStringLiteral(KORVANE_DEFAULT_SITE));
        QVERIFY(defaultSite.open(QIODevice::ReadOnly));
        // A copy of the default site is changed in memory and written to the temporary directory,
        // so the shared site file stays untouched.
        QJsonObject site = QJsonDocument::fromJson(defaultSite.readAll()).object();
        QJsonArray cameras = site.value(QLatin1String("cameras")).toArray();
        // The text carries no zone suffix, so the conversion to UTC has to happen before
        // formatting; otherwise the recording range would shift by the local offset.
        const auto utc = [](const QDateTime& at) {
            return at.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        };
        for (int i = 0; i < cameras.size(); ++i) {
            QJsonObject camera = cameras.at(i).toObject();
            // A camera without an id yields 0 here and is passed over like every other camera that
            // is not the playback one.
            if (camera.value(QLatin1String("id")).toInt() != kPlaybackCamera)
                continue;
            // The range runs from two days ago to an hour ahead. It therefore covers the clicked
            // time early today as well as the time around the alarm, and it does not end while the
            // host is running.
            camera.insert(QStringLiteral("recordings"),
                          QJsonArray{QJsonObject{{QStringLiteral("begin"), utc(now.addDays(-2))},
                                                 {QStringLiteral("end"), utc(now.addSecs(3600))}}});
            // Qt's JSON values are copies: the edited camera has to be put back into the array,
            // and the array back into the site, or the new recordings would be lost.
            cameras.replace(i, camera);
        }
        site.insert(QStringLiteral("cameras"), cameras);
        const QString strSite = dir.filePath(QStringLiteral("site.json"));
        WriteFile(strSite, QJsonDocument(site).toJson());
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        WriteFile(strReplay, "123418181201002B\n");

        // Column of the click in pixels from the slider's left edge. The expected time and the
        // expected play head position are both worked out from it.
        constexpr int kClickX = 8;
        // Wait between the click and the next picture; it is also part of the allowed playback
        // progress after the seek.
        constexpr int kAfterClickMs = 400;
        const QString strTile = QStringLiteral("CAlarmHostPreview/CStreamPlayWindow#%1").arg(kPlaybackTile);
        // The slider as an operator names it, from the preview's form.
        const QString strSlider =
            QStringLiteral("DlgAlarmHostPreview/CStreamPlayWindow#%1/CMultiTimeSlider").arg(kPlaybackTile);
        const QString strSurface = strTile + QStringLiteral("/LumivueVideoSurface");
        const QString strBefore = dir.filePath(QStringLiteral("before.png"));
        const QString strAfter = dir.filePath(QStringLiteral("after.png"));
        const QString strSliderShot = dir.filePath(QStringLiteral("slider.png"));
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        // Each arg() call fills the lowest placeholders still open: the first takes %1 to %4, the
        // two numbers take %5 and %6, the last takes %7 and %8. Changing the order of the calls
        // would mix up paths and numbers. A percent sign not followed by a digit, as in "50% 30%",
        // stays as it is. The pointer must move over the tile before the click, since the slider
        // belongs to the bar that hovering brings up.
        WriteFile(strScript, QStringLiteral("open-preview 0\n"
                                            "wait 1500\n"
                                            "# hovering the tile shows its bar\n"
                                            "move %1 50% 30%\n"
                                            "wait 300\n"
                                            "screenshot %2 %3\n"
                                            "click %4 %5 50%\n"
                                            "wait %6\n"
                                            "screenshot %7 %3\n"
                                            "screenshot %8 %4\n")
                                 .arg(strTile, strBefore, strSurface, strSlider)
                                 .arg(kClickX)
                                 .arg(kAfterClickMs)
                                 .arg(strAfter, strSliderShot)
                                 .toUtf8());
        const int64_t i64StartMs = QDateTime::currentMSecsSinceEpoch();
        const HostRun run = Host({QStringLiteral("--site"), strSite, QStringLiteral("--data-dir"), dir.path(),
                                  QStringLiteral("--replay"), strReplay, QStringLiteral("--replay-interval"),
                                  QStringLiteral("10"), QStringLiteral("--quit-when-idle"), QStringLiteral("--script"),
                                  strScript});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr + run.strOut));

        const std::vector<MediaKit::StampInfo> before = MediaKit::CStampReader::Read(QImage(strBefore));
        QVERIFY(before.size() == 1 && before.front().iCameraID == kPlaybackCamera);
        // Baseline: before the click the tile plays the alarm's own range, so the later picture
        // can be compared with a known starting state.
        QVERIFY(InAlarmWindow(before.front(), i64StartMs, WrittenMs(strBefore)));

        // The scale shows the alarm's day across the slider: the time at the click's column.
        const QImage slider(strSliderShot);
        // The width is used as a divisor below, so a picture that could not be loaded must stop
        // the test here.
        QVERIFY(!slider.isNull());
        const int64_t i64DayMs = int64_t(86400) * 1000;
        // Local midnight, because the slider shows the operator's day while stamps count ms since
        // the epoch.
        const int64_t i64DayStartMs = QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
        // Takes the middle of the clicked pixel and cuts the result to whole seconds. On a slider
        // 440 pixels wide, 8.5 * 86400000 / 440 gives 1669090 ms after midnight, cut to 1669000,
        // which is 00:27:49.
        const int64_t i64ClickedMs =
            (i64DayStartMs + int64_t(std::floor((kClickX + 0.5) * double(i64DayMs) / slider.width()))) / 1000 * 1000;
        const std::vector<MediaKit::StampInfo> after = MediaKit::CStampReader::Read(QImage(strAfter));
        QVERIFY(after.size() == 1 && after.front().iCameraID == kPlaybackCamera);
        // Negative if the frame shown lies before the clicked second. The upper limit is 400 +
        // 2500 = 2900 ms, so a tile still playing near the alarm fails unless that time happens to
        // be close to the clicked one.
        const int64_t i64Played = after.front().i64Ms - i64ClickedMs;
        // From the clicked second on, played on for about the wait after the click.
        QVERIFY2(i64Played >= 0 && i64Played <= kAfterClickMs + 2500,
                 qPrintable(QStringLiteral("%1 ms after the clicked time").arg(i64Played)));

        // The play head stands in the clicked column.
        const QRgb head = CalyxGUIToolkit::CMultiTimeSlider::kPlayHeadColour.rgb();
        // The set is ordered, so its first and last elements are the left and right edges of
        // everything painted in that colour.
        std::set<int> headColumns;
        for (int x = 0; x < slider.width(); ++x)
            for (int y = 0; y < slider.height(); ++y)
                if (slider.pixel(x, y) == head)
                    headColumns.insert(x);
        // Must precede the next check, which dereferences begin() and rbegin().
        QVERIFY(!headColumns.empty());
        // With the click at column 8, every matching pixel has to lie in columns 7 to 10. A second
        // mark of the same colour elsewhere on the slider would fail too.
        QVERIFY2(*headColumns.begin() >= kClickX - 1 && *headColumns.rbegin() <= kClickX + 2,
                 qPrintable(QString::number(*headColumns.begin())));
    }

    // The script opens the newest row's preview, unticks the alarm category
    // (the live list then shows no row) and photographs the preview.
    void runsAnOperatorScript()
    {
        QTemporaryDir dir;
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        const QString strShot = dir.filePath(QStringLiteral("preview.png"));
        const QString strList = dir.filePath(QStringLiteral("list.txt"));
        WriteFile(strReplay, "123418181201002B\n");
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        // The preview is opened before the category is unticked, as the row has to be in the list
        // to be opened. The click point mixes units: 8 pixels from the left, half the height. The
        // last step shows that the preview survives its row leaving the list.
        WriteFile(strScript, QStringLiteral("# the newest alarm\nopen-preview 0\nclick main/m_pAlarmChBox 8 50%\n"
                                            "screenshot %1 CAlarmHostPreview\n")
                                 .arg(strShot)
                                 .toUtf8());
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--replay"), strReplay,
                                  QStringLiteral("--replay-interval"), QStringLiteral("10"),
                                  QStringLiteral("--quit-when-idle"), QStringLiteral("--list-out"), strList,
                                  QStringLiteral("--script"), strScript});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
        // The host reports the absolute path, so the expected text is built from the absolute path
        // as well.
        QVERIFY2(run.strOut.contains(QStringLiteral("screenshot: ") + QFileInfo(strShot).absoluteFilePath()),
                 qPrintable(run.strOut));
        QCOMPARE(QImage(strShot).size(), QSize(453, 460));
        QFile list(strList);
        QVERIFY(list.open(QIODevice::ReadOnly));
        // A final line break makes split() return an empty last element: "a\nb\n" gives three
        // parts. The count below subtracts that element, so the result is 2 with or without the
        // final break.
        const QList<QByteArray> lines = list.readAll().split('\n');
        // The box still counts one alarm although its row is hidden. This tells a filtered list
        // from one that never received the report.
        QVERIFY2(lines.size() >= 2 && lines[0].startsWith("# Alarm(1)"), lines.value(0).constData());
        // The box line and the header, then no row: the click unticked the category.
        QCOMPARE(lines.size() - (lines.last().isEmpty() ? 1 : 0), 2);
    }

    // An operator steers camera 1 of the preview through its PTZ panel: holds right,
    // saves the view as the first preset, moves away up and left, calls the preset.
    // Each screenshot's stamp of camera 1 tells where the tile looked.
    void steersACameraThroughItsPtzPanel()
    {
        QTemporaryDir dir;
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        WriteFile(strReplay, "123418181201002B\n");
        // In script order: at rest, after turning right, after moving away, after the preset call.
        // The indices into the views below depend on this order.
        const QStringList shots = {dir.filePath(QStringLiteral("start.png")), dir.filePath(QStringLiteral("right.png")),
                                   dir.filePath(QStringLiteral("away.png")), dir.filePath(QStringLiteral("back.png"))};
        const QString strPanelShot = dir.filePath(QStringLiteral("panel.png"));
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        // Press and release are separate steps, so the wait between them is how long the button is
        // held. The 600 ms after each release let the camera come to rest before it is
        // photographed or its view is saved. The second picture is taken just before the preset is
        // stored and therefore records the view the preset must restore. The preset row is clicked
        // again before the call, so that it is the selected one.
        WriteFile(strScript, QStringLiteral("open-preview 0\n"
                                            "wait 600\n"
                                            "screenshot %1 CAlarmHostPreview\n"
                                            "ptz-panel 1\n"
                                            "press CPTZControlDialog/m_pBtnRight\n"
                                            "wait 1500\n"
                                            "release CPTZControlDialog/m_pBtnRight\n"
                                            "wait 600\n"
                                            "screenshot %2 CAlarmHostPreview\n"
                                            "# the first preset row, Setting, a name\n"
                                            "click CPTZControlDialog/m_pTreeViewPreset 60 8\n"
                                            "click CPTZControlDialog/m_pBtnPresetEdit\n"
                                            "type CInputPresetInfoDlg/m_pEditName Gate\n"
                                            "key CInputPresetInfoDlg/m_pEditName Return\n"
                                            "press CPTZControlDialog/m_pBtnLeftUp\n"
                                            "wait 1000\n"
                                            "release CPTZControlDialog/m_pBtnLeftUp\n"
                                            "wait 600\n"
                                            "screenshot %3 CAlarmHostPreview\n"
                                            "click CPTZControlDialog/m_pTreeViewPreset 60 8\n"
                                            "click CPTZControlDialog/m_pBtnPresetRun\n"
                                            "wait 1200\n"
                                            "screenshot %4 CAlarmHostPreview\n"
                                            "screenshot %5 CPTZControlDialog\n")
                                 .arg(shots[0], shots[1], shots[2], shots[3], strPanelShot)
                                 .toUtf8());
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--replay"), strReplay,
                                  QStringLiteral("--replay-interval"), QStringLiteral("10"),
                                  QStringLiteral("--quit-when-idle"), QStringLiteral("--script"), strScript});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));

        std::vector<MediaKit::PtzView> views;
        for (const QString& strShot : shots) {
            // Stays empty if camera 1 has no stamp in the picture or its stamp carries no view;
            // the check after the loop then names the picture concerned.
            std::optional<MediaKit::PtzView> view;
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(QImage(strShot)))
                if (stamp.iCameraID == 1 && stamp.bHasView)
                    view = stamp.view;
            QVERIFY2(view, qPrintable(strShot));
            views.push_back(*view);
        }
        constexpr double kHeldDegrees = 10.0;
        constexpr double kPresetTolerance = 0.5;
        // remainder() brings the difference into -180 to 180, so crossing north does no harm: from
        // 350 to 5 degrees the plain difference is -345, the result +15. Positive means a turn to
        // the right.
        const double dRight = std::remainder(views[1].dPan - views[0].dPan, 360.0);
        QVERIFY2(dRight > kHeldDegrees, qPrintable(QString::number(dRight)));
        // Holding right alone must not change the tilt. QCOMPARE compares doubles with a relative
        // tolerance, not bit by bit.
        QCOMPARE(views[1].dTilt, views[0].dTilt);
        const double dLeft = std::remainder(views[2].dPan - views[1].dPan, 360.0);
        // The diagonal button has to move both axes: at least 5 degrees to the left and some way
        // up. This also ensures that the view is clearly away from the preset before it is called.
        QVERIFY2(dLeft < -kHeldDegrees / 2 && views[2].dTilt > views[1].dTilt, qPrintable(QString::number(dLeft)));
        // Compared with the second picture, where the preset was saved, not with the starting
        // view. As the camera was more than 5 degrees away, it can only come within 0.5 by moving
        // back.
        QVERIFY(std::abs(std::remainder(views[3].dPan - views[1].dPan, 360.0)) <= kPresetTolerance);
        QVERIFY(std::abs(views[3].dTilt - views[1].dTilt) <= kPresetTolerance);

        // The panel as the operator saw it, at the dialog's fixed size.
        const QImage panel(strPanelShot);
        QCOMPARE(panel.size(), QSize(215, 390));
    }

    // An operator opens window PTZ on the tile of camera 1 from its context menu and
    // holds the pointer in the right zone of its video: the tile's camera turns right
    // while the button is held and stays where it was let go; the other tiles' cameras
    // do not move.
    void steersATileThroughItsWindowPtz()
    {
        QTemporaryDir dir;
        const QString strReplay = dir.filePath(QStringLiteral("zone.cid"));
        WriteFile(strReplay, "123418181201002B\n");
        const QStringList shots = {dir.filePath(QStringLiteral("start.png")), dir.filePath(QStringLiteral("held.png")),
                                   dir.filePath(QStringLiteral("released.png")),
                                   dir.filePath(QStringLiteral("later.png"))};
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        // The menu step takes the tile and then the text of the entry. The point at 90% of the
        // width and half the height lies to the right but neither up nor down, so only the pan
        // should change. The second picture is taken while the button is still down; the other two
        // follow the release, 600 ms apart.
        WriteFile(strScript, QStringLiteral("open-preview 0\n"
                                            "wait 600\n"
                                            "screenshot %1 CAlarmHostPreview\n"
                                            "menu CAlarmHostPreview/CStreamPlayWindow#1 Open Window PTZ Control\n"
                                            "press CAlarmHostPreview/CStreamPlayWindow#1/m_pLiveViewWindow 90% 50%\n"
                                            "wait 1500\n"
                                            "screenshot %2 CAlarmHostPreview\n"
                                            "release CAlarmHostPreview/CStreamPlayWindow#1/m_pLiveViewWindow 90% 50%\n"
                                            "wait 600\n"
                                            "screenshot %3 CAlarmHostPreview\n"
                                            "wait 600\n"
                                            "screenshot %4 CAlarmHostPreview\n")
                                 .arg(shots[0], shots[1], shots[2], shots[3])
                                 .toUtf8());
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--replay"), strReplay,
                                  QStringLiteral("--replay-interval"), QStringLiteral("10"),
                                  QStringLiteral("--quit-when-idle"), QStringLiteral("--script"), strScript});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));

        // The view of each camera in each screenshot, from the stamps.
        std::vector<std::map<int, MediaKit::PtzView>> views;
        for (const QString& strShot : shots) {
            // Keyed by camera, so the order in which the stamps are read does not matter. Stamps
            // without a view are left out.
            std::map<int, MediaKit::PtzView> shown;
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(QImage(strShot)))
                if (stamp.bHasView)
                    shown[stamp.iCameraID] = stamp.view;
            // Cameras 1 and 2 must be in every picture, since at() in the code below throws for a
            // missing key.
            QVERIFY2(shown.count(1) && shown.count(2), qPrintable(strShot));
            views.push_back(shown);
        }
        constexpr double kHeldDegrees = 10.0;
        // Degrees by which the pan read from two pictures of a camera at rest may differ.
        constexpr double kStampResolution = 0.05;
        // Pan of one camera in one picture; the first argument is the index into the screenshots,
        // the second the camera's id.
        auto pan = [&](size_t iShot, int iCamera) { return views[iShot].at(iCamera).dPan; };
        const double dHeld = std::remainder(pan(1, 1) - pan(0, 1), 360.0);
        QVERIFY2(dHeld > kHeldDegrees, qPrintable(QString::number(dHeld)));
        // The pointer is at half the height, so the tilt has to stay the same while the button is
        // held.
        QCOMPARE(views[1].at(1).dTilt, views[0].at(1).dTilt);
        // Still turning right up to the release, then still.
        QVERIFY(std::remainder(pan(2, 1) - pan(1, 1), 360.0) >= 0);
        // Compares the two pictures taken after the release. A camera that kept turning would move
        // on during the 600 ms between them.
        const double dAfter = std::remainder(pan(3, 1) - pan(2, 1), 360.0);
        QVERIFY2(std::abs(dAfter) <= kStampResolution, qPrintable(QString::number(dAfter)));
        // Camera 2 stands for the tiles that were not steered. Picture 0 is the reference, so the
        // loop starts at 1 and covers the time during and after the hold.
        for (int iShot = 1; iShot < int(shots.size()); ++iShot)
            QCOMPARE(pan(iShot, 2), pan(0, 2));
    }

    // Qt Test runs the test of the same name once for each row. Column names and types must match
    // its QFETCH lines.
    void scriptErrorsStopTheHost_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad line") << QByteArray("wait 10\n\nclick main/m_pAlarmChBox 5\n")
                                  << QStringLiteral("script:3: a point takes X and Y");
        // The long wait after the faulty line would keep the host busy for 100 s if the script
        // went on past the error.
        QTest::newRow("no such widget") << QByteArray("wait 10\nclick main/NoSuchButton\nwait 100000\n")
                                        << QStringLiteral("script:2: no widget NoSuchButton in main");
        QTest::newRow("PTZ panel of no camera") << QByteArray("ptz-panel 99\n")
                                                << QStringLiteral("script:1: the site has no camera 99");
    }

    // Without --quit-when-idle too: the host ends with 1 instead of running on.
    void scriptErrorsStopTheHost()
    {
        // Fetches the values of the current row by column name, as declared in the data function.
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString strScript = dir.filePath(QStringLiteral("steps.txt"));
        WriteFile(strScript, script);
        // No replay and no quit option is given, so the faulty script is the only thing here that
        // ends the host.
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--script"), strScript});
        QCOMPARE(run.iExit, 1);
        QVERIFY2(run.strErr.contains(message), qPrintable(run.strErr));
    }

    // Each row pairs arguments the host must refuse with a piece of the error text. Only a
    // fragment is compared, so the rest of the message may change freely.
    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing site") << QStringList{QStringLiteral("--site"), QStringLiteral("/nonexistent/site.json")}
                                      << QStringLiteral("cannot read");
        QTest::newRow("bad quit time") << QStringList{QStringLiteral("--quit-after"), QStringLiteral("soon")}
                                       << QStringLiteral("milliseconds");
        // Every value here is valid by itself; the refusal is about the combination, as there is
        // no alarm row to open without a replay.
        QTest::newRow("preview without replay") << QStringList{QStringLiteral("--open-preview"), QStringLiteral("0")}
                                                << QStringLiteral("--open-preview needs --replay");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QStringLiteral("frobnicate");
        // The host's own executable serves as a file that surely exists but is no plug-in, so the
        // refusal cannot come from a missing file.
        QTest::newRow("not a plug-in") << QStringList{QStringLiteral("--plugin-file"), QStringLiteral(KORVANE_HOST_PATH)}
                                       << QStringLiteral("not a Korvane plug-in");
    }

    void refusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The temporary data directory is put before the row's arguments, so the refused starts do
        // not touch a real data directory either.
        const HostRun run = Host(QStringList{QStringLiteral("--data-dir"), dir.path()} + arguments);
        // Any positive code counts as a refusal, while the script errors above require exactly 1.
        // Zero and negative values fail.
        QVERIFY(run.iExit > 0);
        QVERIFY2(run.strErr.contains(message), qPrintable(run.strErr));
    }
};

// Supplies main(), which runs the private slots as tests. Because the Q_OBJECT class is defined in
// a .cpp file, the generated moc code has to be included after it; without that the program would
// not link.
QTEST_MAIN(TestKorvaneHost)
#include "tst_KorvaneHost.moc"
