// The site file korvane-host reads: what it accepts, and a clear word for what it does not.

#include <SiteBuilder.h>
#include <calyxdesk/ICamera.h>
#include <calyxdesk/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <set>

namespace Sim = Tessarel::Simulation;
using calyxdesk::Simulation::CameraMedia;

namespace {

// One host and one camera; %1 goes into the host, %2 into the camera.
QByteArray Site(const char* pszHost, const char* pszCamera)
{
    return QString::fromUtf8(R"({ "alarmHosts": [ { "account": "1234", "guid": "{A}", "zones": 4 %1 } ],
                                "cameras": [ { "id": 1 %2 } ] })")
        .arg(QLatin1String(pszHost), QLatin1String(pszCamera))
        .toUtf8();
}

CSiteBuilder OneHostAndCamera()
{
    CSiteBuilder site;
    site.AlarmHost("1234", "{A}", 4).Camera(1);
    return site;
}

int64_t Ms(const char* pszUtc)
{
    return QDateTime::fromString(QLatin1String(pszUtc) + QLatin1Char('Z'), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

class TestHostSite : public QObject
{
    Q_OBJECT

private slots:
    void badSitesAreRefusedByName_data();
    void badSitesAreRefusedByName();
    void cameraMediaIsRead();
    void urlsAreShownWithoutPasswords_data();
    void urlsAreShownWithoutPasswords();
    void defaultSiteHasLiveAndPlaybackCameras();
};

void TestHostSite::badSitesAreRefusedByName_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("list at the top") << QByteArray("[1, 2]") << QStringLiteral("site: the text is a list, not an object");
    QTest::newRow("not JSON") << QByteArray("{ nope") << QStringLiteral("at offset");
    QTest::newRow("alarmHosts not a list") << QByteArray(R"({"alarmHosts": {"account": "1"}})")
                                           << QStringLiteral("alarmHosts is {\"account\":\"1\"}, not a list");
    QTest::newRow("host not an object") << QByteArray(R"({"alarmHosts": [7]})")
                                        << QStringLiteral("alarmHosts[0] is 7, not an object");
    QTest::newRow("duplicate account")
        << QByteArray(R"({"alarmHosts": [{"account": "1234", "guid": "{A}"}, {"account": "1234", "guid": "{B}"}]})")
        << QStringLiteral("alarmHosts[1].account \"1234\" is already the account of alarmHosts[0]");
    QTest::newRow("duplicate host guid")
        << QByteArray(R"({"alarmHosts": [{"account": "1234", "guid": "{A}"}, {"account": "5678", "guid": "{A}"}]})")
        << QStringLiteral("alarmHosts[1].guid \"{A}\" is already the guid of alarmHosts[0]");
    QTest::newRow("zones as text") << Site(R"(, "zones": "16")", "")
                                   << QStringLiteral("alarmHosts[0].zones is \"16\", not a whole number");
    QTest::newRow("zones fractional") << Site(R"(, "zones": 2.5)", "")
                                      << QStringLiteral("alarmHosts[0].zones is 2.5, not a whole number");
    QTest::newRow("zones huge") << Site(R"(, "zones": 2147483647)", "")
                                << QStringLiteral("alarmHosts[0].zones is 2147483647, out of range 0..999");
    QTest::newRow("zones negative") << Site(R"(, "zones": -1)", "")
                                    << QStringLiteral("alarmHosts[0].zones is -1, out of range 0..999");
    QTest::newRow("numeric account") << QByteArray(R"({"alarmHosts": [{"account": 1234, "guid": "{A}"}]})")
                                     << QStringLiteral("alarmHosts[0].account is 1234, not a text");
    QTest::newRow("missing guid") << QByteArray(R"({"alarmHosts": [{"account": "0001", "zones": 2}]})")
                                  << QStringLiteral("alarmHosts[0].guid is missing");
    QTest::newRow("account with a letter") << QByteArray(R"({"alarmHosts": [{"account": "12a4", "guid": "{A}"}]})")
                                           << QStringLiteral("alarmHosts[0].account is \"12a4\", not 4 digits 0-9");
    QTest::newRow("account of five digits") << QByteArray(R"({"alarmHosts": [{"account": "12345", "guid": "{A}"}]})")
                                            << QStringLiteral("alarmHosts[0].account is \"12345\", not 4 digits 0-9");
    QTest::newRow("account of three digits") << QByteArray(R"({"alarmHosts": [{"account": "123", "guid": "{A}"}]})")
                                             << QStringLiteral("alarmHosts[0].account is \"123\", not 4 digits 0-9");
    QTest::newRow("account of Arabic-Indic digits")
        << QByteArray(R"({"alarmHosts": [{"account": "\u0661\u0662\u0663\u0664", "guid": "{A}"}]})")
        << QStringLiteral("alarmHosts[0].account is \"\u0661\u0662\u0663\u0664\", not 4 digits 0-9");
    QTest::newRow("account of full-width digits")
        << QByteArray(R"({"alarmHosts": [{"account": "\uFF11\uFF12\uFF13\uFF14", "guid": "{A}"}]})")
        << QStringLiteral("alarmHosts[0].account is \"\uFF11\uFF12\uFF13\uFF14\", not 4 digits 0-9");
    QTest::newRow("account with a space") << QByteArray(R"({"alarmHosts": [{"account": "123 ", "guid": "{A}"}]})")
                                          << QStringLiteral("alarmHosts[0].account is \"123 \", not 4 digits 0-9");
    QTest::newRow("empty account") << QByteArray(R"({"alarmHosts": [{"account": "", "guid": "{A}"}]})")
                                   << QStringLiteral("alarmHosts[0].account is empty");
    QTest::newRow("right as text") << QByteArray(R"({"rights": [1, "2"]})")
                                   << QStringLiteral("rights[1] is \"2\", not a whole number");
    QTest::newRow("camera without id") << QByteArray(R"({"cameras": [{"name": "Gate"}]})")
                                       << QStringLiteral("cameras[0].id is missing");
    QTest::newRow("duplicate camera") << QByteArray(R"({"cameras": [{"id": 1}, {"id": 1}]})")
                                      << QStringLiteral("cameras[1].id 1 is already the id of cameras[0]");
    QTest::newRow("camera id as text") << QByteArray(R"({"cameras": [{"id": "1"}]})")
                                       << QStringLiteral("cameras[0].id is \"1\", not a whole number");
    QTest::newRow("link to an unknown host")
        << QByteArray(R"({"cameras": [{"id": 1, "links": [{"alarmHost": "9999", "region": 0}]}]})")
        << QStringLiteral("cameras[0].links[0].alarmHost \"9999\" is no alarm host's account");
    QTest::newRow("link past the zones") << Site("", R"(, "links": [{"alarmHost": "1234", "region": 4}])")
                                         << QStringLiteral("cameras[0].links[0].region is 4, out of range 0..3");
    QTest::newRow("region of 1e12") << Site("", R"(, "links": [{"alarmHost": "1234", "region": 1e12}])")
                                    << QStringLiteral("cameras[0].links[0].region is 1000000000000, out of range 0..3");
    QTest::newRow("link without region") << Site("", R"(, "links": [{"alarmHost": "1234"}])")
                                         << QStringLiteral("cameras[0].links[0].region is missing");
    QTest::newRow("repeated link") << Site("", R"(, "links": [{"alarmHost": "1234", "region": 2},
                                                               {"alarmHost": "1234", "region": 2}])")
                                   << QStringLiteral("cameras[0].links[1] repeats the link to region 2");
    QTest::newRow("width zero") << Site("", R"(, "width": 0)")
                                << QStringLiteral("cameras[0].width is 0, out of range 16..7680");
    QTest::newRow("height negative") << Site("", R"(, "height": -720)")
                                     << QStringLiteral("cameras[0].height is -720, out of range 16..4320");
    QTest::newRow("width huge") << Site("", R"(, "width": 100000)")
                                << QStringLiteral("cameras[0].width is 100000, out of range 16..7680");
    QTest::newRow("fps zero") << Site("", R"(, "fps": 0)") << QStringLiteral("cameras[0].fps is 0, out of range 1..120");
    QTest::newRow("fps as text") << Site("", R"(, "fps": "25")")
                                 << QStringLiteral("cameras[0].fps is \"25\", not a whole number");
    QTest::newRow("ptz as number") << Site("", R"(, "ptz": 1)") << QStringLiteral("cameras[0].ptz is 1, not true or false");
    QTest::newRow("stamp as text") << Site("", R"(, "stamp": "yes")")
                                   << QStringLiteral("cameras[0].stamp is \"yes\", not true or false");
    QTest::newRow("url with a control byte, password hidden")
        << Site("", R"(, "url": "rtsp://admin:s3cret@192.0.2.5/\u0007")")
        << QStringLiteral("cameras[0].url \"rtsp://admin:***@192.0.2.5/\\u0007\" holds a control character");
    QTest::newRow("segment ends before it begins")
        << Site("", R"(, "recordings": [{"begin": "2026-01-05T08:00:00", "end": "2026-01-05T07:00:00"}])")
        << QStringLiteral("cameras[0].recordings[0].end \"2026-01-05T07:00:00\" is not after its begin");
    QTest::newRow("empty segment")
        << Site("", R"(, "recordings": [{"begin": "2026-01-05T08:00:00", "end": "2026-01-05T08:00:00"}])")
        << QStringLiteral("cameras[0].recordings[0].end \"2026-01-05T08:00:00\" is not after its begin");
    QTest::newRow("time as milliseconds")
        << Site("", R"(, "recordings": [{"begin": 1767600000000, "end": "2026-01-05T08:00:00"}])")
        << QStringLiteral("cameras[0].recordings[0].begin is 1767600000000, not a UTC time");
    QTest::newRow("time with an offset")
        << Site("", R"(, "recordings": [{"begin": "2026-01-05T08:00:00+02:00", "end": "2026-01-05T09:00:00"}])")
        << QStringLiteral("cameras[0].recordings[0].begin is \"2026-01-05T08:00:00+02:00\", not a UTC time");
    QTest::newRow("day that does not exist")
        << Site("", R"(, "recordings": [{"begin": "2026-02-30T08:00:00", "end": "2026-03-01T09:00:00"}])")
        << QStringLiteral("cameras[0].recordings[0].begin is \"2026-02-30T08:00:00\", not a UTC time");
    QTest::newRow("segment type") << Site("", R"(, "recordings": [{"begin": "2026-01-05T08:00:00",
                                                                   "end": "2026-01-05T09:00:00", "type": 3}])")
                                  << QStringLiteral("cameras[0].recordings[0].type is 3, out of range 0..2");
    QTest::newRow("tag without name") << Site("", R"(, "tags": [{"time": "2026-01-05T08:00:00"}])")
                                      << QStringLiteral("cameras[0].tags[0].name is missing");
    QByteArray tags = R"(, "tags": [)";
    for (int i = 0; i <= 1000; ++i)
        tags += QByteArray(i ? "," : "") + R"({"time": "2026-01-05T08:00:00", "name": "t"})";
    tags += "]";
    QTest::newRow("too many tags") << Site("", tags.constData())
                                   << QStringLiteral("cameras[0].tags has 1001 entries, more than 1000");
}

void TestHostSite::badSitesAreRefusedByName()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QVERIFY(Sim::LoadSite(Site("", ""))); // something to clear
    QString strError;
    QVERIFY(!Sim::LoadSite(json, &strError));
    QVERIFY2(strError.contains(message), qPrintable(strError));
    QVERIFY2(!strError.contains(QLatin1String("s3cret")), qPrintable(strError));
    QVERIFY(Sim::AlarmHosts().empty());
    QVERIFY(Sim::CameraIDs().empty());
}

void TestHostSite::cameraMediaIsRead()
{
    QString strError;
    CSiteBuilder site = OneHostAndCamera();
    site.Size(1920, 1080).Fps(30).Ptz().Thermal().Url("rtsp://viewer:pw@192.0.2.5/live").Stamp()
        .Recording("2026-01-05T08:00:00Z", "2026-01-05T09:30:00", 2)
        .Recording("2026-01-05T10:00:00", "2026-01-05T10:00:01")
        .Tag("2026-01-05T08:15:00", "Van arrives");
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    const calyxdesk::Simulation::CSimCamera* pCamera = Sim::FindCamera(1);
    QVERIFY(pCamera);
    const CameraMedia media = pCamera->Media();
    QCOMPARE(media.iWidth, 1920);
    QCOMPARE(media.iHeight, 1080);
    QCOMPARE(media.iFps, 30);
    QVERIFY(media.bPtz && media.bThermal && media.bStamp);
    QCOMPARE(media.strUrl, std::string("rtsp://viewer:pw@192.0.2.5/live")); // the stand-ins open it as given
    QVERIFY(media.bRecordingsGiven);
    QCOMPARE(int(media.recordings.size()), 2);
    QCOMPARE(media.recordings[0].i64BeginMs, Ms("2026-01-05T08:00:00"));
    QCOMPARE(media.recordings[0].i64EndMs, Ms("2026-01-05T09:30:00"));
    QCOMPARE(media.recordings[0].iRecordType, 2);
    QCOMPARE(media.recordings[1].iRecordType, 0);
    QCOMPARE(media.recordings[1].i64EndMs - media.recordings[1].i64BeginMs, int64_t(1000));
    QCOMPARE(int(media.tags.size()), 1);
    QCOMPARE(media.tags[0].i64TimeMs, Ms("2026-01-05T08:15:00"));
    QCOMPARE(media.tags[0].strName, std::string("Van arrives"));

    // Nothing given: the defaults, and the recorder makes its own week.
    QVERIFY(OneHostAndCamera().NoRecordings().Load());
    QVERIFY(Sim::FindCamera(1)->Media().bRecordingsGiven);
    QVERIFY(OneHostAndCamera().Load());
    const CameraMedia plain = Sim::FindCamera(1)->Media();
    QCOMPARE(plain.iWidth, 1280);
    QCOMPARE(plain.iHeight, 720);
    QCOMPARE(plain.iFps, 25);
    QVERIFY(plain.strUrl.empty() && !plain.bPtz && !plain.bThermal && !plain.bStamp && !plain.bRecordingsGiven);
}

void TestHostSite::urlsAreShownWithoutPasswords_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user and password") << "rtsp://admin:s3cret@192.0.2.5:554/live" << "rtsp://admin:***@192.0.2.5:554/live";
    QTest::newRow("@ in the password") << "rtsp://admin:p@ss@192.0.2.5/live" << "rtsp://admin:***@192.0.2.5/live";
    QTest::newRow("user only") << "rtsp://viewer@192.0.2.5/live" << "rtsp://viewer@192.0.2.5/live";
    QTest::newRow("no credentials") << "rtsp://192.0.2.5:554/a@b" << "rtsp://192.0.2.5:554/a@b";
    QTest::newRow("a file") << "/srv/clips/yard.mp4" << "/srv/clips/yard.mp4";
    QTest::newRow("token in the query") << "https://192.0.2.5/live.m3u8?Token=abc@1&q=hd"
                                        << "https://192.0.2.5/live.m3u8?Token=***&q=hd";
}

void TestHostSite::urlsAreShownWithoutPasswords()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QCOMPARE(Sim::UrlForDisplay(url.toStdString()), shown);
}

void TestHostSite::defaultSiteHasLiveAndPlaybackCameras()
{
    QFile file(QStringLiteral(KORVANE_DEFAULT_SITE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString strError;
    QVERIFY2(Sim::LoadSite(file.readAll(), &strError), qPrintable(strError));
    CPublicClientController* pController = CPublicClientController::Instance();
    std::set<int> categories;
    int iPtz = 0;
    int iThermal = 0;
    for (int iID : Sim::CameraIDs()) {
        categories.insert(pController->GetICameraByID(iID)->GetDeviceCategory());
        iPtz += Sim::FindCamera(iID)->Media().bPtz;
        iThermal += Sim::FindCamera(iID)->Media().bThermal;
    }
    QCOMPARE(categories, (std::set<int>{101, 102}));
    QVERIFY(iPtz >= 1 && iThermal >= 1);
    // Each linked zone of the first panel shows both kinds.
    for (int iZone = 0; iZone < 4; ++iZone) {
        calyxdesk::RegionLinkageInfo info;
        calyxdesk::IRegion* pRegion =
            pController->GetIRegionByDeviceAndRegionNo("{6F1C2A34-1B7E-4C51-9D2A-0A1B2C3D4E01}", 101, iZone);
        QVERIFY(pRegion);
        pRegion->GetLinkageInfo(info, 400);
        std::set<int> kinds;
        for (int iID : info.vecCameraID)
            kinds.insert(pController->GetICameraByID(iID)->GetDeviceCategory());
        QCOMPARE(kinds, (std::set<int>{101, 102}));
    }
}

QTEST_GUILESS_MAIN(TestHostSite)
#include "tst_HostSite.moc"
