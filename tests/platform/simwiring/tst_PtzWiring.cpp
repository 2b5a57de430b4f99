// The preview stand-in wired to the device stand-in: every road that turns a view
// turns it the same way, and a tile shows where its device looks.

#include <simwiring/PtzWiring.h>

#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <lumivue/LumivueTypes.h>
#include <lumivue/PTZCtrlStream.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <mediakit/PtzDirections.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <sonivar/PlayerTypes.h>
#include <tessarel/Simulation.h>

#include <PreviewFixtures.h>

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Device = PavoSDK::Simulation;
namespace Preview = Lumivue::Simulation;

namespace {

constexpr int kStreamCode = 100;
constexpr int kShownPaints = 3;
// Used both for the stream commands and for the eagle steps computed in the data table, so the
// roads are compared at one speed.
constexpr int kSpeed = 4;
constexpr int kHoldMs = 1000;
constexpr double kPresetTolerance = 0.1;
// Passed in as the preset number when saving to the cloud; the call replaces it with the number it
// chose.
constexpr int kCloudSave = 0;

// Camera 1 has PTZ, camera 2 (the same recorder's next channel) has none.
const char* const kSite = R"({
  "cameras": [
    { "id": 1, "name": "Gate", "deviceCategory": 101, "deviceGuid": "{D1}", "deviceName": "NVR", "channel": 1,
      "width": 640, "height": 360, "ptz": true },
    { "id": 2, "name": "Yard", "deviceCategory": 101, "deviceGuid": "{D1}", "deviceName": "NVR", "channel": 2,
      "width": 640, "height": 360 }
  ] })";

// Finds the camera in the site that init() loads, so it is of use only inside a running test.
calyxdesk::Simulation::CSimCamera* Camera(int iID)
{
    return Tessarel::Simulation::FindCamera(iID);
}

// Views are kept by login and channel, the same pair that addresses the device, so this reads
// whichever side currently supplies the view.
MediaKit::PtzView ViewOf(int iCameraID)
{
    const calyxdesk::Simulation::CSimCamera* pCamera = Camera(iCameraID);
    return Preview::CurrentPtzView(pCamera->GetLoginID(), pCamera->GetChannelNumber());
}

// There is no tolerance on purpose: an axis the command should leave alone has to stay exactly
// equal to count as 0.
int Sign(double d)
{
    return (d > 0) - (d < 0);
}

// A start position with room on every side, zoom included.
Device::PtzPosition Middle()
{
    // Pan and tilt keep their defaults; a zoom of 4 leaves room for zooming out, which could not
    // show at the lower limit.
    Device::PtzPosition position;
    position.fZoom = 4.f;
    return position;
}

struct Signs
{
    int iPan = 0;
    int iTilt = 0;
    int iZoom = 0;
};

// Reduces a movement to its direction per axis, so roads with different step sizes and timing can
// share one table of expectations.
Signs Change(const MediaKit::PtzView& before, const MediaKit::PtzView& after)
{
    return {Sign(after.dPan - before.dPan), Sign(after.dTilt - before.dTilt), Sign(after.dZoom - before.dZoom)};
}

} // namespace

class TestPtzWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void directionsOnEveryRoad_data();
    void directionsOnEveryRoad();
    void tileFollowsTheDeviceWhileHeld();
    void presetsBringTheViewBack();
    void recordsTravelBothWays();
    void deviceAnswersReachTheStreams_data();
    void deviceAnswersReachTheStreams();

private:
    bool StartShown(Lumivue::CPreviewICamera& preview, PreviewTile& tile, int iCameraID);

    // Made anew for each test and each row, so paint counts never include those of an earlier one.
    std::unique_ptr<CPreviewPaintLog> m_pPaints;
};

void TestPtzWiring::init()
{
    QString strError;
    QVERIFY2(Tessarel::Simulation::LoadSite(kSite, &strError), qPrintable(strError));
    Device::Reset();
    Device::SetManualClock(false);
    Preview::ResetPtzState();
    SimWiring::WirePtzToDevices();
    m_pPaints = std::make_unique<CPreviewPaintLog>();
}

// Qt Test runs this after a failed test as well, so a manual clock or a wiring left half way by an
// early return does not stay behind.
void TestPtzWiring::cleanup()
{
    m_pPaints.reset();
    SimWiring::UnwirePtzFromDevices();
    Device::SetManualClock(false);
}

// Starts the preview and waits until more than three paints have come, so a picture taken
// afterwards shows the running view. False means that either the start or the wait failed.
bool TestPtzWiring::StartShown(Lumivue::CPreviewICamera& preview, PreviewTile& tile, int iCameraID)
{
    preview.SetParam(Camera(iCameraID));
    if (!preview.StartPreview(tile.Handle(), kStreamCode))
        return false;
    return QTest::qWaitFor([&] { return m_pPaints->Count(tile.Handle()) > kShownPaints; }, kPreviewPaintWaitMs);
}

void TestPtzWiring::directionsOnEveryRoad_data()
{
    // The eagle record as the tile fills it for speed 4: steps in radians, negative vertical is up.
    constexpr float m = kSpeed * 0.00065f;
    constexpr float z = kSpeed * 0.005f + 0.0025f;
    QTest::addColumn<int>("command");
    QTest::addColumn<float>("horizontal");
    QTest::addColumn<float>("vertical");
    QTest::addColumn<float>("zoomStep");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<int>("zoom");
    using namespace MediaKit::PtzCode;
    // The vertical step and the expected tilt have opposite signs: a negative step looks up, and
    // up counts as a positive tilt.
    QTest::newRow("up") << kUp << 0.f << -m << 0.f << 0 << 1 << 0;
    QTest::newRow("down") << kDown << 0.f << m << 0.f << 0 << -1 << 0;
    QTest::newRow("left") << kLeft << -m << 0.f << 0.f << -1 << 0 << 0;
    QTest::newRow("right") << kRight << m << 0.f << 0.f << 1 << 0 << 0;
    QTest::newRow("up-left") << kUpLeft << -m << -m << 0.f << -1 << 1 << 0;
    QTest::newRow("up-right") << kUpRight << m << -m << 0.f << 1 << 1 << 0;
    QTest::newRow("down-left") << kDownLeft << -m << m << 0.f << -1 << -1 << 0;
    QTest::newRow("down-right") << kDownRight << m << m << 0.f << 1 << -1 << 0;
    QTest::newRow("zoom in") << kZoomIn << 0.f << 0.f << z << 0 << 0 << 1;
    QTest::newRow("zoom out") << kZoomOut << 0.f << 0.f << -z << 0 << 0 << -1;
}

// Sends each command down three roads and expects the same signs from all of them, so a swapped
// axis or sign on one road shows up.
void TestPtzWiring::directionsOnEveryRoad()
{
    QFETCH(int, command);
    QFETCH(float, horizontal);
    QFETCH(float, vertical);
    QFETCH(float, zoomStep);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    QFETCH(int, zoom);
    Lumivue::CPTZCtrlStream stream;
    stream.SetStream(Camera(1));
    const int iLogin = Camera(1)->GetLoginID();
    const int iChannel = Camera(1)->GetChannelNumber();

    // The device road: the stream moves the device, the view is the device's.
    Device::SetManualClock(true);
    Device::SetPtzPosition(iLogin, iChannel, Middle());
    MediaKit::PtzView before = ViewOf(1);
    // The second argument is the stop flag: false starts the movement and true ends it.
    QVERIFY(stream.Control(command, false, kSpeed));
    Device::AdvanceClock(kHoldMs);
    QVERIFY(stream.Control(command, true, kSpeed));
    Signs signs = Change(before, ViewOf(1));
    QCOMPARE(signs.iPan, pan);
    QCOMPARE(signs.iTilt, tilt);
    QCOMPARE(signs.iZoom, zoom);

    // The preview's own road, unwired: the same table, and nothing reaches the device.
    SimWiring::UnwirePtzFromDevices();
    Device::ClearJournal();
    Preview::SetPtzView(iLogin, iChannel, MediaKit::PtzView{0.0, 0.0, 4.0});
    before = ViewOf(1);
    QVERIFY(stream.Control(command, false, kSpeed));
    // The preview moves in real time here, so the test waits for a first change instead of
    // advancing a clock.
    QTRY_VERIFY(ViewOf(1) != before);
    QVERIFY(stream.Control(command, true, kSpeed));
    signs = Change(before, ViewOf(1));
    QCOMPARE(signs.iPan, pan);
    QCOMPARE(signs.iTilt, tilt);
    QCOMPARE(signs.iZoom, zoom);
    QVERIFY(Device::Journal().empty());

    // The eagle road: the soft view of a panoramic preview, zoomed in first so that
    // zooming out has room.
    PreviewTile tile;
    Lumivue::CPreviewICamera preview;
    preview.SetParam(Camera(1));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    // The eagle mode and the panoramic parameters are set before the first rotation, which acts on
    // the soft view and not on the device.
    preview.SetDeviceIsEagle(true);
    unsigned char panoramic[20] = {1};
    QVERIFY(preview.EagleEyeSetParam(Lumivue::kEagleEyePanoramicParam, panoramic));
    Sonivar::KESTOSRTransformElement step;
    tagKESTOSRTransformParam transform;
    transform.pElement = &step;
    // The first rotation only zooms in. The starting view is read after it, so this step does not
    // count towards the signs.
    step.fZoom = 1.f;
    QVERIFY(preview.EagleEyeRotate(&transform));
    before = Preview::SoftView(&preview);
    // The transform points at this element, so changing its fields is enough for the second
    // rotation. All three are set again, which also clears the zoom of the first.
    step.fHorizontal = horizontal;
    step.fVertical = vertical;
    step.fZoom = zoomStep;
    QVERIFY(preview.EagleEyeRotate(&transform));
    signs = Change(before, Preview::SoftView(&preview));
    QCOMPARE(signs.iPan, pan);
    QCOMPARE(signs.iTilt, tilt);
    QCOMPARE(signs.iZoom, zoom);
    QVERIFY(preview.StopPreview());
}

void TestPtzWiring::tileFollowsTheDeviceWhileHeld()
{
    PreviewTile tile;
    Lumivue::CPreviewICamera preview;
    QVERIFY(StartShown(preview, tile, 1));
    // Taken before anything moves, for comparison with the turned picture.
    const QImage home = tile.Shot();
    Lumivue::CPTZCtrlStream stream;
    stream.SetStream(Camera(1));

    const double dStart = ViewOf(1).dPan;
    QVERIFY(stream.Control(MediaKit::PtzCode::kRight, false, 7));
    // Two waits of 10 degrees each show that the view moves on while the command is held, and does
    // not merely jump once.
    QTRY_VERIFY(ViewOf(1).dPan > dStart + 10.0);
    const double dHeld = ViewOf(1).dPan;
    QTRY_VERIFY(ViewOf(1).dPan > dHeld + 10.0);
    QVERIFY(stream.Control(MediaKit::PtzCode::kRight, true, 7));
    const MediaKit::PtzView stopped = ViewOf(1);
    QVERIFY(stopped.dPan > dHeld + 10.0);
    QCOMPARE(stopped.dTilt, 0.0);
    // Lets more paints pass after the stop and then requires the identical view: drawing must not
    // carry the movement on.
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), kShownPaints));
    QCOMPARE(ViewOf(1), stopped);
    // The tile drew the device's turned view, and both commands reached the device.
    QVERIFY(LowerPictureDifference(home, tile.Shot()) > 10.0);
    // The journal was reset for this test, so it holds just the start and the stop, in that order.
    const auto moves = Device::Journal("PAVO_PTZControlWithSpeed");
    QCOMPARE(int(moves.size()), 2);
    QCOMPARE(moves[0].dwCommand, uint32_t(MediaKit::PtzCode::kRight));
    QVERIFY(moves[1].bSuccess);

    // Whoever moves the device, the tile's view is the device's.
    Device::PtzPosition elsewhere;
    elsewhere.fTilt = 30.f;
    Device::SetPtzPosition(Camera(1)->GetLoginID(), Camera(1)->GetChannelNumber(), elsewhere);
    QCOMPARE(ViewOf(1).dTilt, 30.0);
    QVERIFY(preview.StopPreview());
}

void TestPtzWiring::presetsBringTheViewBack()
{
    Lumivue::CPTZCtrlStream stream;
    stream.SetStream(Camera(1));
    QVERIFY(stream.Control(MediaKit::PtzCode::kUpRight, false, 7));
    QTRY_VERIFY(ViewOf(1).dPan > 10.0);
    QVERIFY(stream.Control(MediaKit::PtzCode::kUpRight, true, 7));
    const MediaKit::PtzView saved = ViewOf(1);
    // The same view is saved twice, under the chosen number 5 and under a number the cloud call
    // picks, and both have to bring it back.
    QVERIFY(stream.Preset(PAVO_PTZ_SET_PRESET, 5));
    unsigned int uCloud = kCloudSave;
    QVERIFY(stream.PresetSkylet(PAVO_PTZ_SET_PRESET, uCloud));
    QCOMPARE(uCloud, 1u); // the lowest free number

    QVERIFY(stream.Control(MediaKit::PtzCode::kDownLeft, false, 7));
    QTRY_VERIFY(ViewOf(1).dPan < saved.dPan - 10.0);
    QVERIFY(stream.Control(MediaKit::PtzCode::kDownLeft, true, 7));
    // Preset numbers start at 1, so 0 is refused.
    QVERIFY(!stream.Preset(PAVO_PTZ_GOTO_PRESET, 0));
    for (unsigned int uPreset : {5u, uCloud}) {
        QVERIFY(stream.Preset(PAVO_PTZ_GOTO_PRESET, uPreset));
        const MediaKit::PtzView back = ViewOf(1);
        QVERIFY2(std::fabs(back.dPan - saved.dPan) < kPresetTolerance, qPrintable(QString::number(back.dPan)));
        QVERIFY(std::fabs(back.dTilt - saved.dTilt) < kPresetTolerance);
        // Compared exactly, because no command in this test touches the zoom.
        QCOMPARE(back.dZoom, saved.dZoom);
        // Turns away again after each recall; otherwise the second preset would pass without
        // having moved anything.
        QVERIFY(stream.Control(MediaKit::PtzCode::kLeft, false, 7));
        QTRY_VERIFY(std::fabs(ViewOf(1).dPan - saved.dPan) > 1.0);
        QVERIFY(stream.Control(MediaKit::PtzCode::kLeft, true, 7));
    }
}

void TestPtzWiring::recordsTravelBothWays()
{
    Lumivue::CPTZCtrlStream stream;
    stream.SetStream(Camera(1));
    const int iLogin = Camera(1)->GetLoginID();
    const int iChannel = Camera(1)->GetChannelNumber();
    constexpr int kNames = 5;
    std::vector<PAVO_PRESET_NAME> names(kNames);
    for (PAVO_PRESET_NAME& record : names) {
        // The records are passed as plain structures, so each is zeroed and given its own size
        // before use.
        std::memset(&record, 0, sizeof(record));
        record.dwSize = sizeof(record);
    }
    // Copied from a prepared record, so the size is already set and the zeroed name ends the four
    // characters copied in below.
    PAVO_PRESET_NAME gate = names[0];
    gate.wPresetNum = kNames;
    std::memcpy(gate.byName, "Gate", 4);
    QVERIFY(stream.SetPresetName(&gate, 1));
    QCOMPARE(Device::GetPresetName(iLogin, iChannel, kNames), std::string("Gate"));
    QVERIFY(stream.GetPresetName(names.data(), kNames));
    // Preset n is returned in slot n - 1: the name given to preset 5 is in the last of five slots,
    // and the slot of preset 1 stays empty.
    QCOMPARE(QByteArray(names[kNames - 1].byName), QByteArray("Gate"));
    QCOMPARE(names[0].byName[0], '\0');

    // Route 3, point 2, preset 5; the second call gives the same point a dwell of 9. Points count
    // from 1, so the point is read back at index 1.
    QVERIFY(stream.Cruise(PAVO_PTZ_FILL_PRE_SEQ, 3, 2, kNames));
    QVERIFY(stream.Cruise(PAVO_PTZ_SET_SEQ_DWELL, 3, 2, 9));
    PAVO_CRUISEPOINT_V50 route{};
    QVERIFY(stream.GetCruise(route, 3, 0));
    QCOMPARE(route.struCruisePoint[1].wPresetNo, uint16_t(kNames));
    QCOMPARE(route.struCruisePoint[1].wDwell, uint16_t(9));
    // A route number of 33 is out of range and has to fail instead of returning an empty route.
    QVERIFY(!stream.GetCruise(route, 33, 0));
}

void TestPtzWiring::deviceAnswersReachTheStreams_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<bool>("deicingPower");
    QTest::addColumn<uint32_t>("injected"); // on the move call, 0 none
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");   // the base library's last error, 0 success
    QTest::addColumn<int>("status"); // de-icing read back: 1 on, 0 off, -1 failed
    QTest::newRow("move") << 1 << true << 0u << "move" << 0 << -1;
    QTest::newRow("camera without PTZ") << 2 << true << 0u << "move" << int(PAVO_ERROR_NOT_SUPPORTED) << -1;
    QTest::newRow("wrong stream key") << 1 << true << PAVO_ERROR_STREAM_KEY << "keyed move"
                                      << int(PAVO_ERROR_STREAM_KEY) << -1;
    QTest::newRow("de-icing") << 1 << true << 0u << "de-icing" << 0 << 1;
    // Without power, switching on fails with its own error, yet reading back still works and
    // reports off; only the camera without PTZ fails to read at all.
    QTest::newRow("de-icing without power") << 1 << false << 0u << "de-icing" << int(PAVO_ERROR_DEICING_POWER)
                                            << 0;
    QTest::newRow("de-icing without PTZ") << 2 << true << 0u << "de-icing" << int(PAVO_ERROR_NOT_SUPPORTED) << -1;
}

void TestPtzWiring::deviceAnswersReachTheStreams()
{
    QFETCH(int, camera);
    QFETCH(bool, deicingPower);
    QFETCH(uint32_t, injected);
    QFETCH(QString, operation);
    QFETCH(int, code);
    QFETCH(int, status);
    const int iLogin = Camera(camera)->GetLoginID();
    // The setup is read, changed in one field and written back, so everything else the site gave
    // the device stays as it was.
    Device::DeviceSetup setup = Device::GetDeviceSetup(iLogin);
    QCOMPARE(setup.bPtz, camera == 1); // from the site's flag
    setup.bDeicingPowerOk = deicingPower;
    Device::ConfigureDevice(iLogin, setup);
    // The error applies to one move call, whatever its command, and replaces the device's own
    // answer.
    if (injected)
        Device::InjectError(iLogin, "PAVO_PTZControlWithSpeed", Device::kAnyCommand, injected, 1);
    Lumivue::CPTZCtrlStream stream;
    stream.SetStream(Camera(camera));
    // Cleared after the setup, so the code read at the end can only come from the operation under
    // test.
    Corvel::ClearLastError();

    int iModule = 0;
    int iCode = 0;
    if (operation == QLatin1String("de-icing")) {
        // De-icing returns its error code directly, so these rows end here without looking at the
        // last error.
        QCOMPARE(stream.SetManualDeicingStatus(true), code);
        QCOMPARE(stream.GetManualDeicingStatus(), status);
        return;
    }
    // The overload with a leading string sends the stream key along with the move.
    const bool bOk = operation == QLatin1String("move")
                         ? stream.Control(MediaKit::PtzCode::kLeft, false, kSpeed)
                         : stream.Control(std::string("stale-key"), MediaKit::PtzCode::kLeft, false, kSpeed);
    QCOMPARE(bOk, code == 0);
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iCode, code);
    // A device failure is reported under the preview's device module; after a success the cleared
    // module 0 has to be untouched.
    QCOMPARE(iModule, code == 0 ? 0 : int(Lumivue::PREVIEW_MODULE_DEVICE));
}

// The tiles are real windows whose pictures are taken, so this needs the full application and not
// the core one.
QTEST_MAIN(TestPtzWiring)
#include "tst_PtzWiring.moc"
