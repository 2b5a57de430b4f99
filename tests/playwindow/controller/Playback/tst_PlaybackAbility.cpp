// A camera's playback abilities read from its device, the rights asked of the host,
// the reverse-playback registry and the end-of-playback notice.

#include <controller/Playback/CameraPlaybackDelegate.h>
#include <controller/Playback/EventPlaybackDelegate.h>
#include <controller/Playback/PlaybackAbility.h>
#include <controller/Playback/PlaybackAbilityManager.h>
#include <controller/Playback/PlaybackPermission.h>
#include <controller/Playback/PlaybackString.h>
#include <model/PlaybackRemoteEvent.h>

#include <calyxdesk/Simulation.h>
#include <featrix/Simulation.h>
#include <pavosdk/Simulation.h>
#include <retrova/NotifyInfo.h>
#include <tessarel/Simulation.h>

#include <QWidget>
#include <QtTest>

using namespace CalyxPlayWindow;
using calyxdesk::CameraStruct;
Q_DECLARE_METATYPE(CameraStruct)

namespace {

constexpr int kLogin = 40;
constexpr int kLinkedLogin = 41;
constexpr int kChannel = 1;

CameraStruct Camera(int iLogin = kLogin, int iCategory = 101)
{
    CameraStruct record;
    record.iCameraID = 7;
    record.strCameraName = "Gate";
    record.iLoginID = iLogin;
    record.iChannelNo = kChannel;
    record.iDeviceCategory = iCategory;
    record.iDeviceType = 30;
    return record;
}

Retrova::CBasePlayback* FakePlayback(intptr_t i)
{
    return reinterpret_cast<Retrova::CBasePlayback*>(i); // the registry only compares pointers
}

} // namespace

class TestPlaybackAbility : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void abilityOfACamera();
    void cloudDevicesAreNotAsked_data();
    void cloudDevicesAreNotAsked();
    void noCameraOrNoLoginStopsEarly();
    void fishEyeMount_data();
    void fishEyeMount();
    void linkedDeviceFillsSmartSearch();
    void playAbilityCopiesAsAUnit();
    void listedDeviceTypes_data();
    void listedDeviceTypes();

    void rights_data();
    void rights();
    void downloadRightWithoutCamera();

    void reverseRegistry();
    void syncPlayback();
    void channelInfo_data();
    void channelInfo();

    void texts();
    void delegateNotices_data();
    void delegateNotices();
};

void TestPlaybackAbility::init()
{
    Featrix::Simulation::Reset();
    PavoSDK::Simulation::Reset();
    Tessarel::Simulation::ClearLinkedDevices();
    Tessarel::Simulation::GrantAllRights();
    Featrix::Simulation::SetDeviceModel(kLogin, "fixed-camera");
}

void TestPlaybackAbility::abilityOfACamera()
{
    CPlaybackAbility ability;
    CameraStruct record = Camera();
    record.iDeviceType = 2102;
    ability.InitAbility(record, nullptr);
    QVERIFY(ability.IsSupportSyncPlayback());
    QVERIFY(ability.IsSupportTagControl());
    QVERIFY(ability.IsSupportConvertPlayback());
    QVERIFY(ability.GetBasicCapability());
    QVERIFY(ability.GetRecordExtraFlag());
    QVERIFY(ability.GetSmartSearchCopy1());
    QVERIFY(!ability.GetSmartSearchCopy2());
    QVERIFY(ability.IsSupportSmartSearch());
    QVERIFY(ability.IsSupportPosInput());
    QVERIFY(ability.IsListedDevice());
    QVERIFY(!ability.IsCloudCamera());
    QCOMPARE(ability.GetConvertResolutions().size(), 2);
    QCOMPARE(ability.GetConvertResolutions().at(1).strResolutionName, std::string("4CIF"));
    QVERIFY(ability.GetHumanFeature().objectFeature.bSupport);
    QCOMPARE(ability.GetHumanFeature().attributes.size(), size_t(3));
    // A fixed camera has no fish-eye: the configuration is not read.
    QVERIFY(!ability.IsFishEye());
    QCOMPARE(ability.GetMountType(), -1);
    QVERIFY(PavoSDK::Simulation::Journal("PAVO_GetDVRConfig").empty());

    record.iKindWord = 2;
    ability.InitAbility(record, nullptr);
    QVERIFY(!ability.IsSupportSyncPlayback());

    ability.Reset();
    QVERIFY(!ability.IsSupportTagControl());
    QVERIFY(ability.GetConvertResolutions().isEmpty());
    QVERIFY(!ability.GetHumanFeature().bSupport);
}

void TestPlaybackAbility::cloudDevicesAreNotAsked_data()
{
    QTest::addColumn<CameraStruct>("record");
    QTest::newRow("cloud device with a login") << Camera(kLogin, 100);
    CameraStruct linked = Camera(kLogin, 100);
    linked.strLinkedDeviceKey = "{L}";
    QTest::newRow("cloud device with a linked device") << linked;
}

void TestPlaybackAbility::cloudDevicesAreNotAsked()
{
    QFETCH(CameraStruct, record);
    calyxdesk::MorrowDeviceRecord device;
    device.iLoginID = kLinkedLogin;
    Tessarel::Simulation::SetLinkedDevice("{L}", device);
    Featrix::Simulation::SetDeviceModel(kLinkedLogin, "fixed-camera");
    Featrix::Simulation::ClearQueries();

    CPlaybackAbility ability;
    ability.InitAbility(record, nullptr);
    QVERIFY(ability.IsCloudCamera());
    QVERIFY(!ability.IsSupportTagControl());
    QVERIFY(!ability.IsSupportSyncPlayback());
    QVERIFY(!CPlaybackAbilityManager::Instance()->GetChannelInfoAbility(record));
    QCOMPARE(Featrix::Simulation::Queries(), std::vector<std::string>());
    QVERIFY(PavoSDK::Simulation::Journal().empty());

    // The flag follows the camera: the next, ordinary one is no cloud camera.
    ability.InitAbility(Camera(), nullptr);
    QVERIFY(!ability.IsCloudCamera());
}

void TestPlaybackAbility::noCameraOrNoLoginStopsEarly()
{
    CPlaybackAbility ability;
    CameraStruct none = Camera();
    none.iCameraID = -1;
    Featrix::Simulation::ClearQueries();
    ability.InitAbility(none, nullptr);
    QVERIFY(!ability.IsSupportSyncPlayback());
    QVERIFY(Featrix::Simulation::Queries().empty());

    // No login and no linked device: only what the record says.
    ability.InitAbility(Camera(-1), nullptr);
    QVERIFY(ability.IsSupportSyncPlayback());
    QVERIFY(!ability.IsSupportTagControl());
    QVERIFY(Featrix::Simulation::Queries().empty());
    QVERIFY(PavoSDK::Simulation::Journal().empty());
}

void TestPlaybackAbility::fishEyeMount_data()
{
    QTest::addColumn<int>("mountKind");
    QTest::addColumn<int>("mountType");
    QTest::newRow("ceiling") << 0 << 3;
    QTest::newRow("wall") << 1 << 2;
    QTest::newRow("desk") << 2 << 1;
    QTest::newRow("unknown kind keeps the default") << 3 << -1;
}

void TestPlaybackAbility::fishEyeMount()
{
    QFETCH(int, mountKind);
    QFETCH(int, mountType);
    Featrix::Simulation::SetDeviceModel(kLogin, "fisheye-camera");
    PavoSDK::Simulation::DeviceSetup setup;
    setup.bFishEye = true;
    setup.byFishEyeMount = static_cast<uint8_t>(mountKind);
    PavoSDK::Simulation::ConfigureDevice(kLogin, setup);

    CPlaybackAbility ability;
    ability.InitAbility(Camera(), nullptr);
    QVERIFY(ability.IsFishEye());
    QCOMPARE(ability.GetMountType(), mountType);
    const auto calls = PavoSDK::Simulation::Journal("PAVO_GetDVRConfig");
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls.front().dwCommand, 3211u);
    QCOMPARE(calls.front().lChannel, kChannel);
}

void TestPlaybackAbility::linkedDeviceFillsSmartSearch()
{
    // The camera's own device offers no smart search; the linked one does.
    Featrix::Simulation::SetDeviceModel(kLogin, "thermal-camera");
    Featrix::Simulation::SetDeviceModel(kLinkedLogin, "fixed-camera");
    calyxdesk::MorrowDeviceRecord device;
    device.iLoginID = kLinkedLogin;
    Tessarel::Simulation::SetLinkedDevice("{L}", device);

    CameraStruct record = Camera();
    record.strLinkedDeviceKey = "{L}";
    CPlaybackAbility ability;
    ability.InitAbility(record, nullptr);
    QVERIFY(ability.IsSupportSmartSearch());
    QVERIFY(ability.GetHumanFeature().bSupport);
    QVERIFY(!ability.GetSmartSearchCopy1()); // the copies stay the camera's own
    QVERIFY(!ability.IsSupportConvertPlayback());

    record.strLinkedDeviceKey = "{unknown}";
    CPlaybackAbility unlinked;
    unlinked.InitAbility(record, nullptr);
    QVERIFY(!unlinked.IsSupportSmartSearch());
}

void TestPlaybackAbility::playAbilityCopiesAsAUnit()
{
    CPlaybackAbility source;
    source.InitAbility(Camera(), nullptr);
    CPlaybackAbility target;
    target.SetPlayAbility(source.GetPlayAbility());
    QVERIFY(target.IsSupportTagControl());
    QVERIFY(target.IsSupportPosInput());
    QCOMPARE(target.GetConvertResolutions().size(), 2);
    QVERIFY(!target.IsSupportSmartSearch()); // outside the block
}

void TestPlaybackAbility::listedDeviceTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("listed");
    for (int t : {2, 18, 94, 172, 2020, 2408, 2601, 6302})
        QTest::addRow("%d", t) << t << true;
    for (int t : {0, 1, 3, 95, 2101, 2409, 6303, -2})
        QTest::addRow("%d", t) << t << false;
}

void TestPlaybackAbility::listedDeviceTypes()
{
    QFETCH(int, type);
    QFETCH(bool, listed);
    QCOMPARE(CPlaybackAbility::IsListedDeviceType(type), listed);
}

void TestPlaybackAbility::rights_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("show");
    QTest::newRow("playback shown") << 0 << 7 << true;
    QTest::newRow("playback silent") << 0 << 7 << false;
    QTest::newRow("record") << 1 << 9 << true;
    QTest::newRow("snapshot") << 2 << 3 << false;
    QTest::newRow("download") << 3 << 8 << true;
}

void TestPlaybackAbility::rights()
{
    QFETCH(int, operation);
    QFETCH(int, right);
    QFETCH(bool, show);
    const CPlaybackPermission permission;
    QWidget parent;
    calyxdesk::Simulation::CSimCamera camera(Camera());
    const auto check = [&](const CameraStruct& record) {
        switch (operation) {
        case 0: return permission.CheckPlaybackRight(record, &parent, show);
        case 1: return permission.CheckRecordRight(record, &parent, show);
        case 2: return permission.CheckSnapshotRight(record, &parent, show);
        default: {
            calyxdesk::Simulation::CSimCamera other(record);
            return permission.CheckDownloadRight(&other, &parent, show);
        }
        }
    };

    for (bool bGranted : {true, false}) {
        Tessarel::Simulation::SetRightGranted(right, bGranted);
        const int iBefore = Tessarel::Simulation::RightRequests().size();
        QCOMPARE(check(Camera()), bGranted);
        const auto requests = Tessarel::Simulation::RightRequests();
        QCOMPARE(requests.size(), iBefore + 1);
        QCOMPARE(requests.last().iRight, right);
        QCOMPARE(requests.last().iValue, 7);
        QCOMPARE(requests.last().iWay, show ? 1 : 0);
        QCOMPARE(requests.last().pParent.data(), &parent);
    }

    // Without a camera: nothing is asked, except for a download, which asks anyway.
    Tessarel::Simulation::GrantAllRights();
    CameraStruct none = Camera();
    none.iCameraID = -1;
    const int iBefore = Tessarel::Simulation::RightRequests().size();
    const bool bDownload = operation == 3;
    QCOMPARE(check(none), bDownload);
    QCOMPARE(Tessarel::Simulation::RightRequests().size(), iBefore + (bDownload ? 1 : 0));
}

void TestPlaybackAbility::downloadRightWithoutCamera()
{
    const int iBefore = Tessarel::Simulation::RightRequests().size();
    QVERIFY(!CPlaybackPermission().CheckDownloadRight(nullptr, nullptr, true));
    QCOMPARE(Tessarel::Simulation::RightRequests().size(), iBefore);
}

void TestPlaybackAbility::reverseRegistry()
{
    CPlaybackAbilityManager* pManager = CPlaybackAbilityManager::Instance();
    QCOMPARE(CPlaybackAbilityManager::Instance(), pManager);
    QVERIFY(!pManager->HasReversePlayback());
    pManager->AddReversePlayback(FakePlayback(0x10));
    pManager->AddReversePlayback(FakePlayback(0x10));
    pManager->AddReversePlayback(FakePlayback(0x20));
    QVERIFY(pManager->HasReversePlayback());
    QVERIFY(!pManager->RemoveReversePlayback(FakePlayback(0x30)));
    QVERIFY(pManager->RemoveReversePlayback(FakePlayback(0x10)));
    QVERIFY(!pManager->RemoveReversePlayback(FakePlayback(0x10))); // it was listed once
    QVERIFY(pManager->HasReversePlayback());
    QVERIFY(pManager->RemoveReversePlayback(FakePlayback(0x20)));
    QVERIFY(!pManager->HasReversePlayback());
}

void TestPlaybackAbility::syncPlayback()
{
    CameraStruct record = Camera();
    for (int iKind : {0, 1, 3}) {
        record.iKindWord = iKind;
        QVERIFY(CPlaybackAbilityManager::Instance()->IsSupportSyncPlayback(record));
    }
    record.iKindWord = 2;
    QVERIFY(!CPlaybackAbilityManager::Instance()->IsSupportSyncPlayback(record));
}

void TestPlaybackAbility::channelInfo_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<bool>("eagleEye");
    QTest::newRow("eagle-eye channel") << "eagle-eye-camera" << false << true;
    QTest::newRow("ordinary channel") << "fixed-camera" << false << false;
    QTest::newRow("query fails") << "eagle-eye-camera" << true << false;
}

void TestPlaybackAbility::channelInfo()
{
    QFETCH(QString, model);
    QFETCH(bool, failure);
    QFETCH(bool, eagleEye);
    Featrix::Simulation::SetDeviceModel(kLogin, model.toStdString());
    if (failure)
        Featrix::Simulation::InjectError(kLogin, "ChannelInfoAbility", 23);
    Featrix::Simulation::ClearQueries();
    QCOMPARE(CPlaybackAbilityManager::Instance()->GetChannelInfoAbility(Camera()), eagleEye);
    QCOMPARE(Featrix::Simulation::Queries(), std::vector<std::string>{"ChannelInfoAbility login=40 channel=1"});
}

void TestPlaybackAbility::texts()
{
    const CPlaybackString strings;
    QCOMPARE(strings.GetDiskFullText(), QStringLiteral("Insufficient HDD space."));
    QCOMPARE(strings.GetTimeRangeText(), QStringLiteral("The start time can't be later than or equal to end time."));
    QCOMPARE(strings.GetNoDownloadRightText(), QStringLiteral("No permission on remote download."));
}

void TestPlaybackAbility::delegateNotices_data()
{
    QTest::addColumn<int>("libraryCode");
    QTest::addColumn<QString>("notice");
    QTest::newRow("playback ended") << int(Retrova::PLAYBACK_END) << "Gate Playback complete.";
    QTest::newRow("stopped") << int(Retrova::PLAYBACK_STOPPED) << QString();
    QTest::newRow("failed") << int(Retrova::PLAYBACK_FAILED) << QString();
}

void TestPlaybackAbility::delegateNotices()
{
    QFETCH(int, libraryCode);
    QFETCH(QString, notice);
    QWidget window;
    QObject controller(&window);
    CCameraPlaybackDelegate delegate(&controller);
    CEventPlaybackDelegate eventDelegate(&controller);
    Retrova::PlaybackNotifyInfo info;
    info.iCode = libraryCode;
    info.camera = Camera();
    const CPlaybackRemoteEvent event(&info);

    const int iBefore = Tessarel::Simulation::Notices().size();
    eventDelegate.HandlePlaybackEvent(event);
    QCOMPARE(Tessarel::Simulation::Notices().size(), iBefore);
    delegate.HandlePlaybackEvent(event);
    const auto notices = Tessarel::Simulation::Notices();
    if (notice.isEmpty()) {
        QCOMPARE(notices.size(), iBefore);
        return;
    }
    QCOMPARE(notices.size(), iBefore + 1);
    QCOMPARE(int(notices.last().kind), int(Tessarel::Simulation::NoticeKind::RightBottomAndEvent));
    QCOMPARE(notices.last().strText, notice);
    QCOMPARE(notices.last().pParent.data(), &window);
}

QTEST_MAIN(TestPlaybackAbility)
#include "tst_PlaybackAbility.moc"
