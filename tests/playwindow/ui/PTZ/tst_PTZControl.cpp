// The PTZ command object: repeated move starts, the operation log, failure
// notices, the on-screen menu fallback, zero channels, patrol reads, de-icing
// codes, the camera's shared PTZ state and device preset-name fields.

#include "PtzScriptedDevice.h"

#include <ui/PTZ/PTZControl.h>

#include <corvel/Simulation.h>
#include <pavosdk/PavoSDK.h>

#include <QWidget>
#include <QtTest>

#include <cstring>
#include <functional>

using CalyxPlayWindow::CPTZControl;
using PtzTest::CScriptedDevice;

namespace {

constexpr int kCameraID = 7;

using Command = std::function<bool(CPTZControl&)>;

struct CommandCase
{
    const char* pszName;
    Command run;
    const char* pszSent;     // the journal entry of a success
    bool bLogs;              // log 300 on success
    const char* pszFailure;  // notice text on failure, null: no notice
};

// The device SDK declares no layout for the 3D record; the stream only passes it on.
tagKB3DPTZCONTROL* Frame3D()
{
    static int32_t record[8] = {};
    return reinterpret_cast<tagKB3DPTZCONTROL*>(record);
}

PAVO_POINT_FRAME* ZoomFrame()
{
    static PAVO_POINT_FRAME frame{10, 20, 30, 40, 0};
    return &frame;
}

PAVO_PRESET_NAME* NameRecords()
{
    static PAVO_PRESET_NAME records[2]{};
    return records;
}

const char kControlFailed[] = "controls PTZ failed.";

const std::vector<CommandCase>& Commands()
{
    static const std::vector<CommandCase> cases = {
        {"move start", [](CPTZControl& c) { return c.PTZControl(21, false, 4, std::string()); }, "Control(21,0,4)", true, kControlFailed},
        {"move stop", [](CPTZControl& c) { return c.PTZControl(21, true, 4, std::string()); }, "Control(21,1,4)", false, kControlFailed},
        {"zoom start with key", [](CPTZControl& c) { return c.PTZControl(11, false, 3, "k1"); }, "Control(11,0,3)", true, kControlFailed},
        {"3D start", [](CPTZControl& c) { return c.PTZControl(Frame3D(), false); }, "Control3D(0)", true, kControlFailed},
        {"3D stop", [](CPTZControl& c) { return c.PTZControl(Frame3D(), true); }, "Control3D(1)", false, kControlFailed},
        {"preset go to", [](CPTZControl& c) { return c.PTZPreset(39, 3); }, "Preset(39,3)", true, kControlFailed},
        {"preset clear", [](CPTZControl& c) { return c.PTZPreset(9, 3); }, "Preset(9,3)", true, kControlFailed},
        {"cloud preset", [](CPTZControl& c) { unsigned int n = 4; return c.PTZPresetSkylet(8, n); }, "PresetSkylet(8,4)", false, kControlFailed},
        {"patrol point preset", [](CPTZControl& c) { return c.PTZCruise(30, 1, 2, 5); }, "Cruise(30,1,2,5)", true, kControlFailed},
        {"patrol point dwell", [](CPTZControl& c) { return c.PTZCruise(31, 1, 2, 5); }, "Cruise(31,1,2,5)", false, kControlFailed},
        {"patrol run", [](CPTZControl& c) { return c.PTZCruise(37, 1, 0, 0); }, "Cruise(37,1,0,0)", true, kControlFailed},
        {"patrol stop", [](CPTZControl& c) { return c.PTZCruise(38, 1, 0, 0); }, "Cruise(38,1,0,0)", false, kControlFailed},
        {"pattern record", [](CPTZControl& c) { return c.PTZTrack(34); }, "Track(34)", true, kControlFailed},
        {"pattern run", [](CPTZControl& c) { return c.PTZTrack(36); }, "Track(36)", true, kControlFailed},
        {"pattern stop", [](CPTZControl& c) { return c.PTZTrack(44); }, "Track(44)", false, kControlFailed},
        {"pattern N run", [](CPTZControl& c) { return c.PTZTrackEx(36, 2); }, "TrackEx(36,2)", true, kControlFailed},
        {"pattern N record end", [](CPTZControl& c) { return c.PTZTrackEx(35, 2); }, "TrackEx(35,2)", false, kControlFailed},
        {"pattern N delete", [](CPTZControl& c) { return c.PTZTrackEx(45, 2); }, "TrackEx(45,2)", false, kControlFailed},
        {"zoom into frame", [](CPTZControl& c) { return c.PTZSelZoomIn(ZoomFrame()); }, "SelZoomIn()", true, kControlFailed},
        {"one-touch focus", [](CPTZControl& c) { return c.PTZOneTouchFocus(); }, "FocusOnePush()", true, "Onekey focus failed."},
        {"lens reset", [](CPTZControl& c) { return c.PTZResetLens(); }, "ResetLens()", true, "Reset length failed."},
        {"one-touch patrol", [](CPTZControl& c) { return c.OneTouchCurise(true); }, "OneTouchCurise(1)", true, kControlFailed},
        {"one-touch park", [](CPTZControl& c) { return c.OneTouchLightHouse(false); }, "OneTouchLightHouse(0)", true, kControlFailed},
        {"manual track", [](CPTZControl& c) { return c.ManualTrack(0.25f, 0.5f, 0.75f, 1.f, 1); }, "ManualTrack(250,500,750,1000,1)", true, "manual track failed."},
        {"face snap", [](CPTZControl& c) { return c.SetManualFaceSnap(true); }, "SetManualFaceSnap(1)", true, kControlFailed},
        {"preset names set", [](CPTZControl& c) { return c.SetPresetName(NameRecords(), 2); }, "SetPresetName(2)", true, "set preset failed."},
        {"preset names get", [](CPTZControl& c) { return c.GetPresetName(NameRecords(), 2); }, "GetPresetName(2)", true, nullptr},
        {"menu", [](CPTZControl& c) { return c.PTZMenu(); }, "Control(56,0,-1)", true, kControlFailed},
    };
    return cases;
}

void AddCommandRows()
{
    QTest::addColumn<int>("iCase");
    for (size_t i = 0; i < Commands().size(); ++i)
        QTest::newRow(Commands()[i].pszName) << int(i);
}

// "s21@4 x21@4": start or stop (x) of a command at a speed.
struct Press
{
    int iCommand;
    bool bStop;
    int iSpeed;
};

QVector<Press> Presses(const QString& strScript)
{
    QVector<Press> presses;
    for (const QString& strStep : strScript.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = strStep.mid(1).split('@');
        presses.push_back({parts[0].toInt(), strStep.startsWith('x'), parts[1].toInt()});
    }
    return presses;
}

} // namespace

class TestPTZControl : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void binding_data();
    void binding();
    void moveRepeats_data();
    void moveRepeats();
    void failedStart_isSentAgain();
    void menu_data();
    void menu();
    void zeroChannel_data();
    void zeroChannel();
    void operationLog_data();
    void operationLog();
    void failureNotice_data();
    void failureNotice();
    void patrolRead_data();
    void patrolRead();
    void patrolRead_errorTextIsBounded();
    void deicing_data();
    void deicing();
    void faceSnapAndLinkage();
    void sharedState_data();
    void sharedState();
    void presetRecordName_data();
    void presetRecordName();
    void presetRecordName_writeIsCut();

private:
    QWidget m_owner;
};

void TestPTZControl::init()
{
    Tessarel::Simulation::ClearRecords();
    Lumivue::Simulation::ClearPtzCalls();
}

void TestPTZControl::binding_data()
{
    QTest::addColumn<int>("iChannel");
    QTest::addColumn<int>("iCameraID");
    QTest::addColumn<bool>("bBound");
    QTest::newRow("ordinary camera") << 1 << kCameraID << true;
    QTest::newRow("zero channel") << 0 << kCameraID << false;
    QTest::newRow("camera without id") << 1 << -1 << false;
}

void TestPTZControl::binding()
{
    QFETCH(int, iChannel);
    QFETCH(int, iCameraID);
    QFETCH(bool, bBound);
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(iCameraID, iChannel));
    CPTZControl control(&m_owner, false);
    QVERIFY(!control.GetCamera());
    QVERIFY(control.SetCurrentCamera(&camera));
    QCOMPARE(control.GetCamera(), bBound ? &camera : nullptr);
    QCOMPARE(CPTZControl::IsCameraValid(&camera), iCameraID != -1);
    QVERIFY(!CPTZControl::IsCameraValid(nullptr));
    QVERIFY(control.SetCurrentCamera(nullptr));
    QVERIFY(!control.GetCamera());
}

void TestPTZControl::moveRepeats_data()
{
    QTest::addColumn<QString>("strScript");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("iLogs");
    QTest::newRow("same start twice") << "s21@4 s21@4" << QStringList{"Control(21,0,4)"} << 1;
    QTest::newRow("same start at another speed")
        << "s21@4 s21@6" << QStringList{"Control(21,0,4)", "Control(21,0,6)"} << 2;
    QTest::newRow("another direction") << "s21@4 s28@4" << QStringList{"Control(21,0,4)", "Control(28,0,4)"} << 2;
    QTest::newRow("stop is sent and clears")
        << "s24@4 x24@4 s24@4" << QStringList{"Control(24,0,4)", "Control(24,1,4)", "Control(24,0,4)"} << 2;
    QTest::newRow("stop twice") << "x22@4 x22@4" << QStringList{"Control(22,1,4)", "Control(22,1,4)"} << 0;
    QTest::newRow("zoom between clears")
        << "s21@4 s11@4 s21@4" << QStringList{"Control(21,0,4)", "Control(11,0,4)", "Control(21,0,4)"} << 3;
    QTest::newRow("zoom repeats are sent") << "s11@4 s11@4" << QStringList{"Control(11,0,4)", "Control(11,0,4)"} << 2;
}

void TestPTZControl::moveRepeats()
{
    QFETCH(QString, strScript);
    QFETCH(QStringList, sent);
    QFETCH(int, iLogs);
    CScriptedDevice device;
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    for (const Press& press : Presses(strScript))
        QVERIFY(control.PTZControl(press.iCommand, press.bStop, press.iSpeed, std::string()));
    QCOMPARE(PtzTest::SentCalls(), sent);
    QCOMPARE(PtzTest::PtzLogCount(), iLogs);
    QVERIFY(PtzTest::ErrorBoxes().isEmpty());
}

void TestPTZControl::failedStart_isSentAgain()
{
    CScriptedDevice device;
    device.Refuse("Control", 23, PtzTest::kDeviceOperationFailed, 1);
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    QVERIFY(!control.PTZControl(23, false, 5, std::string()));
    QVERIFY(control.PTZControl(23, false, 5, std::string()));
    QVERIFY(control.PTZControl(23, false, 5, std::string()));   // now a repeat of a sent start
    QCOMPARE(PtzTest::SentCalls(), (QStringList{"Control(23,0,5)", "Control(23,0,5)"}));
    QCOMPARE(PtzTest::ErrorBoxes().size(), 1);
    QCOMPARE(PtzTest::PtzLogCount(), 1);
}

void TestPTZControl::menu_data()
{
    QTest::addColumn<bool>("bRefuseMenu");
    QTest::addColumn<bool>("bRefusePreset");
    QTest::addColumn<bool>("bOk");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("iLogs");
    QTest::addColumn<int>("iBoxes");
    QTest::newRow("menu command") << false << false << true << QStringList{"Control(56,0,-1)"} << 1 << 0;
    QTest::newRow("menu preset fallback")
        << true << false << true << QStringList{"Control(56,0,-1)", "Preset(39,95)"} << 1 << 0;
    QTest::newRow("both refused") << true << true << false << QStringList{"Control(56,0,-1)", "Preset(39,95)"} << 0
                                  << 1;
}

void TestPTZControl::menu()
{
    QFETCH(bool, bRefuseMenu);
    QFETCH(bool, bRefusePreset);
    QFETCH(bool, bOk);
    QFETCH(QStringList, sent);
    QFETCH(int, iLogs);
    QFETCH(int, iBoxes);
    CScriptedDevice device;
    if (bRefuseMenu)
        device.Refuse("Control", 56);
    if (bRefusePreset)
        device.Refuse("Preset", 39);
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    QCOMPARE(control.PTZMenu(), bOk);
    QCOMPARE(PtzTest::SentCalls(), sent);
    QCOMPARE(PtzTest::PtzLogCount(), iLogs);
    QCOMPARE(PtzTest::ErrorBoxes().size(), iBoxes);
}

void TestPTZControl::zeroChannel_data()
{
    AddCommandRows();
}

void TestPTZControl::zeroChannel()
{
    QFETCH(int, iCase);
    CScriptedDevice device;
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID, 0));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    QVERIFY(!Commands()[iCase].run(control));
    QVERIFY(PtzTest::SentCalls().isEmpty());
    QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    QCOMPARE(PtzTest::PtzLogCount(), 0);
}

void TestPTZControl::operationLog_data()
{
    AddCommandRows();
}

void TestPTZControl::operationLog()
{
    QFETCH(int, iCase);
    const CommandCase& command = Commands()[iCase];
    CScriptedDevice device;
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    QVERIFY(command.run(control));
    QCOMPARE(PtzTest::SentCalls(), QStringList{command.pszSent});
    QCOMPARE(PtzTest::PtzLogCount(), command.bLogs ? 1 : 0);
    if (command.bLogs)
        QCOMPARE(Tessarel::Simulation::OperationLogs().front().iCameraID, kCameraID);
    QVERIFY(PtzTest::ErrorBoxes().isEmpty());
}

void TestPTZControl::failureNotice_data()
{
    AddCommandRows();
}

void TestPTZControl::failureNotice()
{
    QFETCH(int, iCase);
    const CommandCase& command = Commands()[iCase];
    CScriptedDevice device;
    device.Refuse("*");
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID, 1, 101, 0, "North Gate"));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    QVERIFY(!command.run(control));
    QCOMPARE(PtzTest::PtzLogCount(), 0);
    const QList<Tessarel::Simulation::Notice> boxes = PtzTest::ErrorBoxes();
    if (!command.pszFailure) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front().strText.contains(QLatin1String(command.pszFailure)), qPrintable(boxes.front().strText));
    QVERIFY(boxes.front().strText.contains(QLatin1String("North Gate")));
    QVERIFY(boxes.front().strText.contains(QLatin1String("The device operation failed.")));
    QCOMPARE(boxes.front().pParent.data(), &m_owner);
}

void TestPTZControl::patrolRead_data()
{
    QTest::addColumn<int>("iCategory");
    QTest::addColumn<int>("iType");
    QTest::addColumn<bool>("bRefuse");
    QTest::addColumn<bool>("bAsked");
    QTest::addColumn<bool>("bOk");
    QTest::addColumn<int>("iErrorLines");
    QTest::newRow("encoding device") << 101 << 0 << false << true << true << 0;
    QTest::newRow("read fails") << 101 << 0 << true << true << false << 1;
    QTest::newRow("cloud device") << 100 << 0 << true << false << false << 0;
    QTest::newRow("device type 5") << 101 << 5 << true << false << false << 0;
    QTest::newRow("device type 100 is not cloud") << 101 << 100 << false << true << true << 0;
}

void TestPTZControl::patrolRead()
{
    QFETCH(int, iCategory);
    QFETCH(int, iType);
    QFETCH(bool, bRefuse);
    QFETCH(bool, bAsked);
    QFETCH(bool, bOk);
    QFETCH(int, iErrorLines);
    CScriptedDevice device;
    if (bRefuse)
        device.Refuse("GetCruise");
    Corvel::Simulation::LogRecorder recorder;
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID, 1, iCategory, iType, "Dock"));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    PAVO_CRUISEPOINT_V50 record{};
    QCOMPARE(control.GetPTZPatrol(3, record, 1), bOk);
    QCOMPARE(PtzTest::SentCalls(), bAsked ? QStringList{"GetCruise(3,1)"} : QStringList());
    const auto lines = recorder.Entries("ERROR");
    QCOMPARE(int(lines.size()), iErrorLines);
    if (iErrorLines) {
        QCOMPARE(QString::fromStdString(lines.front().message),
                 QStringLiteral("Failed to get patrol information.Camera Name is Dock. Error Info is The device "
                                "operation failed."));
        QVERIFY(!lines.front().file.empty());
    }
    QVERIFY(Tessarel::Simulation::Notices().isEmpty());
}

void TestPTZControl::patrolRead_errorTextIsBounded()
{
    CScriptedDevice device;
    device.Refuse("GetCruise");
    Corvel::Simulation::LogRecorder recorder;
    const std::string strLongName(5000, 'n');
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID, 1, 101, 0, strLongName));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(&camera);
    PAVO_CRUISEPOINT_V50 record{};
    QVERIFY(!control.GetPTZPatrol(1, record, 0));
    const auto lines = recorder.Entries("ERROR");
    QCOMPARE(int(lines.size()), 1);
    QCOMPARE(int(lines.front().message.size()), 4095);
    QVERIFY(QString::fromStdString(lines.front().message).startsWith("Failed to get patrol information.Camera Name is nnn"));
}

void TestPTZControl::deicing_data()
{
    QTest::addColumn<bool>("bCamera");
    QTest::addColumn<bool>("bOn");
    QTest::addColumn<int>("iRefuseCode");   // 0: the device accepts
    QTest::addColumn<int>("iResult");
    QTest::newRow("off accepted") << true << false << 0 << 0;
    QTest::newRow("off refused by power supply") << true << false << 3001 << 3001;
    QTest::newRow("off refused by the device") << true << false << 29 << 29;
    QTest::newRow("on accepted") << true << true << 0 << 0;
    QTest::newRow("on refused") << true << true << 3003 << 3003;
    QTest::newRow("no camera") << false << true << 0 << -1;
}

void TestPTZControl::deicing()
{
    QFETCH(bool, bCamera);
    QFETCH(bool, bOn);
    QFETCH(int, iRefuseCode);
    QFETCH(int, iResult);
    CScriptedDevice device;
    if (iRefuseCode)
        device.Refuse("SetManualDeicingStatus", -1, iRefuseCode);
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    control.SetCurrentCamera(bCamera ? &camera : nullptr);
    QCOMPARE(control.SetManualDeicing(bOn), iResult);
    QCOMPARE(PtzTest::SentCalls(),
             bCamera ? QStringList{QStringLiteral("SetManualDeicingStatus(%1)").arg(bOn ? 1 : 0)} : QStringList());
    QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    QCOMPARE(PtzTest::PtzLogCount(), 0);

    device.SetQueryValue("GetManualDeicingStatus", 1);
    bool bHeating = false;
    QCOMPARE(control.GetManualDeicingStatus(bHeating), bCamera);
    QCOMPARE(bHeating, bCamera);
    QCOMPARE(control.GetManualDeicingStatus(), bCamera ? 1 : -1);
}

void TestPTZControl::faceSnapAndLinkage()
{
    CScriptedDevice device;
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraID));
    CPTZControl control(&m_owner, false);
    QVERIFY(!control.GetManualFaceSnap());
    QCOMPARE(control.GetLinkageStatus(), -1);
    QVERIFY(!control.SetLinkageStatus(true));
    QVERIFY(PtzTest::SentCalls().isEmpty());

    control.SetCurrentCamera(&camera);
    device.SetQueryValue("GetManualFaceSnap", 1);
    device.SetQueryValue("GetLinkageStatus", 1);
    QVERIFY(control.GetManualFaceSnap());
    QCOMPARE(control.GetLinkageStatus(), 1);
    QVERIFY(control.SetLinkageStatus(true));
    device.Refuse("GetManualFaceSnap");   // a failed read reports off whatever the record holds
    QVERIFY(!control.GetManualFaceSnap());
}

void TestPTZControl::sharedState_data()
{
    QTest::addColumn<int>("iCameraKind");   // 0 none, 1 with a state object, 2 without one
    QTest::newRow("camera with state") << 1;
    QTest::newRow("camera without state") << 2;
    QTest::newRow("no camera") << 0;
}

void TestPTZControl::sharedState()
{
    QFETCH(int, iCameraKind);
    calyxdesk::Simulation::CSimCamera withState(PtzTest::CameraRecord(kCameraID));
    PtzTest::CCameraWithoutPTZState withoutState(PtzTest::CameraRecord(kCameraID + 1));
    calyxdesk::ICamera* pCamera = iCameraKind == 1 ? static_cast<calyxdesk::ICamera*>(&withState)
                                  : iCameraKind == 2 ? static_cast<calyxdesk::ICamera*>(&withoutState)
                                                     : nullptr;
    const bool bKept = iCameraKind == 1;
    CPTZControl first(&m_owner, false);
    CPTZControl second(&m_owner, false);
    first.SetCurrentCamera(pCamera);
    second.SetCurrentCamera(pCamera);

    struct Flag
    {
        const char* pszName;
        void (CPTZControl::*pfnSet)(bool);
        bool (CPTZControl::*pfnIs)() const;
    };
    const Flag flags[] = {
        {"auto pan", &CPTZControl::SetAutoScan, &CPTZControl::IsAutoScan},
        {"light", &CPTZControl::SetLight, &CPTZControl::IsLightOn},
        {"wiper", &CPTZControl::SetWiper, &CPTZControl::IsWiperOn},
        {"pattern recording", &CPTZControl::SetPatternRecording, &CPTZControl::IsPatternRecording},
        {"pattern running", &CPTZControl::SetPatternRunning, &CPTZControl::IsPatternRunning},
        {"patrol running", &CPTZControl::SetPatrolRunning, &CPTZControl::IsPatrolRunning},
    };
    for (const Flag& flag : flags) {
        (first.*flag.pfnSet)(true);
        QVERIFY2((second.*flag.pfnIs)() == bKept, flag.pszName);
        // Only this flag changed.
        int iOn = 0;
        for (const Flag& other : flags)
            iOn += (second.*other.pfnIs)() ? 1 : 0;
        QVERIFY2(iOn == (bKept ? 1 : 0), flag.pszName);
        (second.*flag.pfnSet)(false);
        QVERIFY2(!(first.*flag.pfnIs)(), flag.pszName);
    }

    QCOMPARE(first.SetCameraPresetName(QStringLiteral("Loading bay"), 12), bKept);
    QCOMPARE(second.GetCameraPresetName(12), bKept ? QStringLiteral("Loading bay") : QString());
    QVERIFY(second.GetCameraPresetName(13).isEmpty());
    if (bKept)
        QCOMPARE(withState.GetPTZState()->GetPresetName(12), std::string("Loading bay"));
}

void TestPTZControl::presetRecordName_data()
{
    QTest::addColumn<QByteArray>("field");   // the 32 bytes of the name field
    QTest::addColumn<QString>("strName");
    QTest::newRow("short") << QByteArray("Door\0xyz", 8).leftJustified(32, '\0') << "Door";
    QTest::newRow("empty") << QByteArray(32, '\0') << "";
    QTest::newRow("full length, no terminator")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
}

void TestPTZControl::presetRecordName()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, strName);
    PAVO_PRESET_NAME record{};
    record.dwSize = sizeof(record);
    std::memcpy(record.byName, field.constData(), sizeof(record.byName));
    std::memset(record.byRes, 'Z', sizeof(record.byRes));   // what follows the field is not part of the name
    QCOMPARE(CPTZControl::PresetRecordName(record), strName);
}

void TestPTZControl::presetRecordName_writeIsCut()
{
    PAVO_PRESET_NAME record{};
    std::memset(record.byName, 'x', sizeof(record.byName));
    CPTZControl::SetPresetRecordName(record, QString(40, QChar('a')));
    QCOMPARE(QByteArray(record.byName, sizeof(record.byName)), QByteArray(32, 'a'));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.byRes), sizeof(record.byRes)), QByteArray(64, '\0'));
    CPTZControl::SetPresetRecordName(record, QStringLiteral("Yard"));
    QCOMPARE(QByteArray(record.byName, sizeof(record.byName)), QByteArray("Yard").leftJustified(32, '\0'));
    QCOMPARE(CPTZControl::PresetRecordName(record), QStringLiteral("Yard"));
}

QTEST_MAIN(TestPTZControl)
#include "tst_PTZControl.moc"
