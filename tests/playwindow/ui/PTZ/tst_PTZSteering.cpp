// The PTZ panel steering a simulated camera, checked by what the tile shows: the
// view each shown frame was rendered from, read back from its stamp.

#include <ui/PTZ/InputPresetInfoDlg.h>
#include <ui/PTZ/PTZControlWnd.h>

#include <ModalAnswer.h>
#include <PreviewFixtures.h>
#include <SiteBuilder.h>

#include <calyxdesk/Simulation.h>
#include <lumivue/PreviewICamera.h>
#include <mediakit/PtzDirections.h>
#include <mediakit/StampReader.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/Simulation.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <optional>

namespace Device = PavoSDK::Simulation;
using CalyxPlayWindow::CPTZControlWnd;

namespace {

// The site built in init() uses this ID and ShownAfter() filters stamps by it, so both have to go
// on naming the same camera.
constexpr int kCameraID = 1;
constexpr int kStreamCode = 100;
// The waits after a stop are built from this: kSettleMs comes to 6 * 40 = 240 ms.
constexpr int kFrameMs = 40;
constexpr int kSpeed = 4;
// Frames of this many milliseconds after a stop show where the camera stopped.
constexpr int kSettleMs = 6 * kFrameMs;
// How long a stopped view is watched for a move that kept going.
constexpr int kStillWatchMs = 400;
// This limit is used both ways: a difference up to 0.05 counts as standing still, and a larger one
// as movement.
constexpr double kStampResolution = 0.05;
// Ten times wider than the stamp resolution, so a camera called back to a preset may land slightly
// off. The tap test also uses it as the least distance that proves the camera moved.
constexpr double kPresetTolerance = 0.5;
// Sixteen times kPresetTolerance, so a preset call that did nothing cannot pass for a return to
// the preset.
constexpr double kMoveAway = 8.0;
// Each tap holds for kTapMs and pauses for kTapMs, so the series takes at least 20 * (50 + 50) =
// 2000 ms.
constexpr int kTaps = 20;
constexpr int kTapMs = 50;
constexpr int kWaitMs = 10000;

// The view is kept with the time of its frame so that the next wait can be anchored to that frame
// instead of to the moment the test looked.
struct ShownView
{
    // Stamp time of the frame, compared with QDateTime::currentMSecsSinceEpoch(), so both have to
    // be on the same clock.
    int64_t i64Ms = 0;
    MediaKit::PtzView view;
};

} // namespace

// The tests press real panel buttons and judge the result twice: by the views stamped into the
// tile's picture, and by the calls in the device journal. init() builds the chain of site, device,
// preview and panel afresh for each data row, so presets and journal entries don't carry over
// between rows.
class TestPTZSteering : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void heldDirectionMovesThePictureUntilReleased_data();
    void heldDirectionMovesThePictureUntilReleased();
    void calledPresetBringsTheViewBack();
    void quickTapsLeaveTheViewStill_data();
    void quickTapsLeaveTheViewStill();

private:
    // The view of the newest frame the tile shows, once one newer than i64AfterMs is shown.
    std::optional<ShownView> ShownAfter(int64_t i64AfterMs);
    // The view shown once the frames after a stop have settled, after watching it stay.
    std::optional<ShownView> SettledView();
    // Looks the button up by object name among the panel's children and gives null when there is
    // none.
    QAbstractButton* Button(const char* pName) const;
    void Press(const char* pName);
    void Release(const char* pName);
    void SavePresetOnRow(int iRow, const QString& strName);
    void ClickPresetRow(int iRow);
    int StopsSent(int iCode) const;

    std::unique_ptr<CPreviewPaintLog> m_pPaints;
    std::unique_ptr<PreviewTile> m_pTile;
    std::unique_ptr<Lumivue::CPreviewICamera> m_pPreview;
    std::unique_ptr<CPTZControlWnd> m_pPanel;
};

// The order matters: the site has to be loaded before FindCamera() can find the camera, and the
// preview has to paint before any test reads a stamp from the tile.
void TestPTZSteering::init()
{
    QString strError;
    CSiteBuilder site;
    site.Camera(kCameraID, "Gate", 101).OnDevice("{D1}", 1).DeviceName("Dome").Size(640, 360).Ptz();
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    Device::Reset();
    Lumivue::Simulation::ResetPtzState();
    SimWiring::WirePtzToDevices();
    m_pPaints = std::make_unique<CPreviewPaintLog>();
    m_pTile = std::make_unique<PreviewTile>();
    m_pPreview = std::make_unique<Lumivue::CPreviewICamera>();
    calyxdesk::ICamera* pCamera = Tessarel::Simulation::FindCamera(kCameraID);
    m_pPreview->SetParam(pCamera);
    QVERIFY(m_pPreview->StartPreview(m_pTile->Handle(), kStreamCode));
    // Two more paints on this tile show that the stream is running, so later time-outs point at
    // the PTZ chain and not at a slow start.
    QVERIFY(m_pPaints->WaitForMore(m_pTile->Handle(), 2));

    m_pPanel = std::make_unique<CPTZControlWnd>(nullptr, false, false, false);
    QVERIFY(m_pPanel->SetCamera(pCamera, std::string()));
    // Press() insists on a visible, enabled button, so the panel is enabled, shown and exposed
    // before a test starts.
    m_pPanel->SetEnable(true);
    m_pPanel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pPanel.get()));
    auto* pSpeed = m_pPanel->findChild<QSlider*>(QStringLiteral("m_pSliderSpeed"));
    QVERIFY(pSpeed);
    pSpeed->setValue(kSpeed);
    // Comes last, so that calls made during the set-up are not counted by StopsSent() or by the
    // preset count.
    Device::ClearJournal();
}

// Takes things down against the order of init(): the panel goes before the preview, and the
// preview is stopped while the tile whose handle it draws on still exists. Only StopPreview()
// needs a null check, because reset() on an empty unique_ptr does nothing.
void TestPTZSteering::cleanup()
{
    m_pPanel.reset();
    if (m_pPreview)
        m_pPreview->StopPreview();
    m_pPreview.reset();
    m_pTile.reset();
    m_pPaints.reset();
    SimWiring::UnwirePtzFromDevices();
}

// Polls screenshots of the tile, with qWaitFor() running the event loop in between so that the
// panel and the preview keep working. The comparison is strict: a frame stamped exactly i64AfterMs
// does not count.
std::optional<ShownView> TestPTZSteering::ShownAfter(int64_t i64AfterMs)
{
    std::optional<ShownView> shown;
    // A time-out leaves shown empty, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(m_pTile->Shot())) {
                // Stamps of other cameras and stamps without a view are passed over. If one shot
                // holds several that match, the last one read wins.
                if (stamp.iCameraID == kCameraID && stamp.bHasView && stamp.i64Ms > i64AfterMs)
                    shown = ShownView{stamp.i64Ms, stamp.view};
            }
            return shown.has_value();
        },
        kWaitMs);
    return shown;
}

// Needs two frames. Called at 10000, it takes a first frame stamped after 10240; if that one is
// stamped 10280, the second must be later than 10680. An empty result means either that no frame
// came in time or that the view changed between the two.
std::optional<ShownView> TestPTZSteering::SettledView()
{
    const int64_t i64Now = QDateTime::currentMSecsSinceEpoch();
    const std::optional<ShownView> first = ShownAfter(i64Now + kSettleMs);
    if (!first)
        return first;
    const std::optional<ShownView> later = ShownAfter(first->i64Ms + kStillWatchMs);
    if (!later)
        return later;
    if (std::abs(MediaKit::PanDifference(first->view.dPan, later->view.dPan)) > kStampResolution
        || std::abs(first->view.dTilt - later->view.dTilt) > kStampResolution
        || std::abs(first->view.dZoom - later->view.dZoom) > kStampResolution) {
        qWarning("the view still moves: pan %.1f -> %.1f, zoom %.1f -> %.1f", first->view.dPan, later->view.dPan,
                 first->view.dZoom, later->view.dZoom);
        return std::nullopt;
    }
    return later;
}

QAbstractButton* TestPTZSteering::Button(const char* pName) const
{
    return m_pPanel->findChild<QAbstractButton*>(QLatin1String(pName));
}

// A failed check marks the test as failed and leaves this helper without sending the press, but
// the calling test function runs on.
void TestPTZSteering::Press(const char* pName)
{
    QAbstractButton* pButton = Button(pName);
    QVERIFY(pButton && pButton->isVisible() && pButton->isEnabled());
    QTest::mousePress(pButton, Qt::LeftButton);
}

void TestPTZSteering::Release(const char* pName)
{
    QTest::mouseRelease(Button(pName), Qt::LeftButton);
}

// Counts the successful speed-control calls for one direction code whose first parameter is 1, the
// value that marks a stop here. Entries without parameters are skipped before front() is read.
int TestPTZSteering::StopsSent(int iCode) const
{
    int n = 0;
    for (const Device::JournalEntry& entry : Device::Journal("PAVO_PTZControlWithSpeed"))
        if (entry.bSuccess && int(entry.dwCommand) == iCode && !entry.params.empty() && entry.params.front() == 1)
            ++n;
    return n;
}

// As an operator does: the row, "Setting", a name typed and Return.
void TestPTZSteering::SavePresetOnRow(int iRow, const QString& strName)
{
    ClickPresetRow(iRow);
    // Has to exist before the click below, because the dialog opens from that click and is
    // answered while it is up.
    CModalAnswerer<CalyxPlayWindow::CInputPresetInfoDlg> answerer([&](CalyxPlayWindow::CInputPresetInfoDlg* pDialog) {
        auto* pEdit = pDialog->findChild<QLineEdit*>(QStringLiteral("m_pEditName"));
        QVERIFY(pEdit);
        // Emptied first, so the stored name is exactly strName whatever text the dialog opened
        // with.
        pEdit->clear();
        QTest::keyClicks(pEdit, strName);
        QTest::keyClick(pDialog, Qt::Key_Return);
    });
    QTest::mouseClick(Button("m_pBtnPresetEdit"), Qt::LeftButton);
    // Exactly one dialog must have been answered; zero would mean that the button opened none.
    QCOMPARE(answerer.Answered(), 1);
}

void TestPTZSteering::ClickPresetRow(int iRow)
{
    auto* pTable = m_pPanel->findChild<QTableWidget*>(QStringLiteral("m_pTreeViewPreset"));
    QVERIFY(pTable && iRow < pTable->rowCount());
    // visualItemRect() gives viewport coordinates, so a row scrolled out of sight would put the
    // click outside the viewport.
    pTable->scrollToItem(pTable->item(iRow, 1));
    const QRect cell = pTable->visualItemRect(pTable->item(iRow, 1));
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(pTable->currentRow(), iRow);
}

// The pan and tilt columns are signs, not amounts: 1 or -1 is the way the axis must go, and 0
// means it must not move. Down-right is 1 and -1: pan difference positive, tilt falling.
void TestPTZSteering::heldDirectionMovesThePictureUntilReleased_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::newRow("right") << "m_pBtnRight" << MediaKit::PtzCode::kRight << 1 << 0;
    QTest::newRow("left") << "m_pBtnLeft" << MediaKit::PtzCode::kLeft << -1 << 0;
    QTest::newRow("up") << "m_pBtnUp" << MediaKit::PtzCode::kUp << 0 << 1;
    QTest::newRow("down-right") << "m_pBtnRightDown" << MediaKit::PtzCode::kDownRight << 1 << -1;
}

void TestPTZSteering::heldDirectionMovesThePictureUntilReleased()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    const QByteArray name = button.toLatin1();
    // Starting from a view proven still means that movement seen later comes from this press.
    const std::optional<ShownView> still = SettledView();
    QVERIFY(still);

    Press(name.constData());
    // The picture keeps moving the button's way while it is held.
    const std::optional<ShownView> moving = ShownAfter(still->i64Ms + kSettleMs);
    QVERIFY(moving);
    const std::optional<ShownView> further = ShownAfter(moving->i64Ms + kSettleMs);
    QVERIFY(further);
    Release(name.constData());
    // Multiplying by the sign turns both directions into one test: for left, iPan is -1, so a pan
    // difference of -2 gives 2 and passes, while +2 gives -2 and fails. An axis with sign 0 must
    // stay within 0.05.
    auto movedWay = [](const MediaKit::PtzView& from, const MediaKit::PtzView& to, int iPan, int iTilt) {
        const double dPan = MediaKit::PanDifference(from.dPan, to.dPan);
        const double dTilt = to.dTilt - from.dTilt;
        return (iPan == 0 ? std::abs(dPan) <= kStampResolution : dPan * iPan > kStampResolution)
               && (iTilt == 0 ? std::abs(dTilt) <= kStampResolution : dTilt * iTilt > kStampResolution);
    };
    QVERIFY2(movedWay(still->view, moving->view, pan, tilt), "the first held frames did not move the button's way");
    // Compares two frames that were both taken during the hold, so a camera that made one step and
    // then halted fails here.
    QVERIFY2(movedWay(moving->view, further->view, pan, tilt), "the picture stopped while the button was held");

    const std::optional<ShownView> stopped = SettledView();
    QVERIFY2(stopped, "the picture kept moving after the release");
    // One press and one release must give exactly one stop for this direction.
    QCOMPARE(StopsSent(code), 1);
}

void TestPTZSteering::calledPresetBringsTheViewBack()
{
    Press("m_pBtnRight");
    // Holds the button until a frame at least 200 ms newer is shown, so the preset is saved away
    // from the view the camera started with.
    QVERIFY(ShownAfter(QDateTime::currentMSecsSinceEpoch() + 5 * kFrameMs));
    Release("m_pBtnRight");
    const std::optional<ShownView> atPreset = SettledView();
    QVERIFY(atPreset);
    SavePresetOnRow(0, QStringLiteral("Gate"));

    // Away from it: left and up until the picture shows it has gone.
    Press("m_pBtnLeftUp");
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Every poll asks for a frame newer than the current moment, so an old picture cannot
            // end the wait. Only pan is measured, although the button also tilts.
            const std::optional<ShownView> shown = ShownAfter(QDateTime::currentMSecsSinceEpoch());
            return shown && std::abs(MediaKit::PanDifference(atPreset->view.dPan, shown->view.dPan)) > kMoveAway;
        },
        kWaitMs));
    Release("m_pBtnLeftUp");
    const std::optional<ShownView> away = SettledView();
    QVERIFY(away);

    // The row is selected again before the call button is clicked, so that the call goes to the
    // preset saved on row 0.
    ClickPresetRow(0);
    QTest::mouseClick(Button("m_pBtnPresetRun"), Qt::LeftButton);
    const std::optional<ShownView> back = SettledView();
    QVERIFY(back);
    QVERIFY2(std::abs(MediaKit::PanDifference(atPreset->view.dPan, back->view.dPan)) <= kPresetTolerance,
             qPrintable(QStringLiteral("pan %1, preset %2").arg(back->view.dPan).arg(atPreset->view.dPan)));
    QVERIFY(std::abs(atPreset->view.dTilt - back->view.dTilt) <= kPresetTolerance);
    QVERIFY(std::abs(atPreset->view.dZoom - back->view.dZoom) <= kPresetTolerance);
}

void TestPTZSteering::quickTapsLeaveTheViewStill_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("right") << "m_pBtnRight" << MediaKit::PtzCode::kRight;
    QTest::newRow("zoom in") << "m_pBtnFocusDistanceAdd" << MediaKit::PtzCode::kZoomIn;
}

void TestPTZSteering::quickTapsLeaveTheViewStill()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    const QByteArray name = button.toLatin1();
    // A preset away from where the taps end.
    SavePresetOnRow(1, QStringLiteral("Yard"));
    const std::optional<ShownView> atPreset = SettledView();
    QVERIFY(atPreset);

    // Every press is released 50 ms later and the next follows after another 50 ms, so starts and
    // stops reach the device in quick succession.
    for (int i = 0; i < kTaps; ++i) {
        Press(name.constData());
        QTest::qWait(kTapMs);
        Release(name.constData());
        QTest::qWait(kTapMs);
    }
    const std::optional<ShownView> afterTaps = SettledView();
    QVERIFY2(afterTaps, "the view kept moving after the last release");
    // The journal was cleared in init(), so the total has to be one stop for each of the 20
    // releases; a dropped or doubled stop changes it.
    QCOMPARE(StopsSent(code), kTaps);
    // Either axis is enough, because one check serves both rows: "right" shifts the pan and "zoom
    // in" the zoom.
    const bool bMoved = std::abs(MediaKit::PanDifference(atPreset->view.dPan, afterTaps->view.dPan)) > kPresetTolerance
                        || std::abs(atPreset->view.dZoom - afterTaps->view.dZoom) > kPresetTolerance;
    QVERIFY2(bMoved, "the taps did not move the camera");

    // One click on the call: the view goes back on that click.
    ClickPresetRow(1);
    QTest::mouseClick(Button("m_pBtnPresetRun"), Qt::LeftButton);
    const std::optional<ShownView> back = SettledView();
    QVERIFY(back);
    QVERIFY(std::abs(MediaKit::PanDifference(atPreset->view.dPan, back->view.dPan)) <= kPresetTolerance);
    QVERIFY(std::abs(atPreset->view.dZoom - back->view.dZoom) <= kPresetTolerance);
    // Counted since init(), with the saving above included: one entry in all, so a second call
    // sent for the single click would show.
    QCOMPARE(Device::Journal("PAVO_PTZPreset").size(), size_t(1));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestPTZSteering)
#include "tst_PTZSteering.moc"
