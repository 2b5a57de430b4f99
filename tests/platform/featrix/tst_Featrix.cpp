// The capability library: device models and their documents, the queries,
// malformed and hostile documents, the cache, site files.

#include <featrix/BasicCapability.h>
#include <featrix/ChannelInfoAbility.h>
#include <featrix/ChannelInputAbility.h>
#include <featrix/ConfigCapXML.h>
#include <featrix/DynChannelAbility.h>
#include <featrix/EventAbility.h>
#include <featrix/FeatrixError.h>
#include <featrix/FishEyeAbility.h>
#include <featrix/PTZAbility.h>
#include <featrix/RecordAbility.h>
#include <featrix/Simulation.h>

#include <calyxdesk/Simulation.h>
#include <tessarel/Simulation.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

// Checks the ability queries of the Featrix library against simulated devices. init() gives six
// login numbers a device model, a test asks for an ability through Ask() or the library's own
// getters, and the answer is compared as an error code, an error text or parsed fields. Models,
// cache, injected errors, query journal and site are shared by the whole process, so init() resets
// them before it sets the models. The malformed rows bypass the devices and hand their text
// straight to the parser.
Q_DECLARE_METATYPE(std::string)

namespace Sim = Featrix::Simulation;

namespace {

// Login numbers that init() ties to a model. The journal test spells out logins 1 and 2 as text,
// and the override documents name them in their Device elements, so renumbering the dome or the
// fixed camera breaks those strings.
constexpr int kDome = 1;
constexpr int kFixed = 2;
constexpr int kThermal = 3;
constexpr int kFishEye = 4;
constexpr int kEagle = 5;
constexpr int kAlarmHost = 6;
// init() sets no model for this number, so a query with it has to end in kErrorNotLoggedIn.
constexpr int kUnknown = 99;

// Asks the device for the ability of that kind; the error code, 0 on success.
int Ask(const std::string& kind, int iLogin)
{
    // Neither start value stands for success. A kind that matches no branch leaves both untouched
    // and comes back as -1, so a misspelt kind cannot pass for an answer of 0.
    int iError = -1;
    bool ok = false;
    if (kind == "PTZAbility") {
        Featrix::PTZAbility a;
        // The kinds that take a channel are asked for channel 1; BasicCapability and RecordAbility
        // are asked for the device as a whole.
        ok = Featrix::PTZAbility::GetPTZAbility(a, iError, iLogin, 1);
    } else if (kind == "EventAbility") {
        Featrix::EventAbility a;
        ok = Featrix::EventAbility::GetEventAbility(a, iError, iLogin, 1);
    } else if (kind == "ChannelInfoAbility") {
        Featrix::ChannelInfoAbility a;
        ok = Featrix::ChannelInfoAbility::GetChannelInfoAbility(a, iError, iLogin, 1, "");
    } else if (kind == "BasicCapability") {
        Featrix::BasicCapability a;
        ok = Featrix::BasicCapability::GetBasicCapability(a, iError, iLogin);
    } else if (kind == "DynChannelAbility") {
        Featrix::DynChannelAbility a;
        ok = Featrix::DynChannelAbility::GetDynChannelAbility(a, iError, iLogin, 1);
    } else if (kind == "FishEyeAbility") {
        Featrix::FishEyeAbility a;
        ok = Featrix::FishEyeAbility::GetFishEyeAbility(a, iError, iLogin, 1, "");
    } else if (kind == "RecordAbility") {
        Featrix::RecordAbility a;
        ok = Featrix::RecordAbility::GetRecordAbility(a, iError, iLogin);
    } else if (kind == "ChannelInputAbility") {
        Featrix::ChannelInputAbility a;
        ok = Featrix::ChannelInputAbility::GetChannelInputAbility(a, iError, iLogin, 1, "");
    }
    // A getter reports its outcome twice, by return value and by iError. True together with 17, or
    // false together with 0, ends as -2, so each caller of Ask() checks that the two agree without
    // testing it again.
    if (ok != (iError == 0))
        return -2;   // success and error code disagree
    return iError;
}

std::string Nested(int depth)
{
    std::string text = "<PTZAbility>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</PTZAbility>";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. A failed QVERIFY or QCOMPARE
// returns from its slot at once, so clean-up that must happen belongs in init() or
// cleanupTestCase().
class TestFeatrix : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void modelsAnswerTheirAbilities_data();
    void modelsAnswerTheirAbilities();
    void domePtzAbility();
    void recordAbilityAndTranscodingResolutions();
    void flagsOfTheOtherAbilities();
    void missingAttributesAreAbsent();
    void malformedDocumentsNameTheirLine_data();
    void malformedDocumentsNameTheirLine();
    void malformedDeviceDocumentFailsTheQuery();
    void cacheIsKeyedByTheDeviceKeys();
    void injectedErrorsAndTheQueryJournal();
    void siteCamerasPickTheirModel();
    void siteReloadsWhileAWorkerAsks();
    void overridesReplaceDocumentsAllOrNothing();
    void streamKeyCheckGoesToTheChecker();
};

// Runs before each test function and, for a test with data, before each row. Tests may therefore
// swap models, remove documents or leave errors behind; the journal test relies on this when it
// expects exactly its own four queries.
void TestFeatrix::init()
{
    Sim::Reset();
    Tessarel::Simulation::ClearSite();
    // Six models under logins 1 to 6. A test that wants another model for a login overrides the
    // entry later, as the site and override tests do.
    Sim::SetDeviceModel(kDome, "ptz-dome");
    Sim::SetDeviceModel(kFixed, "fixed-camera");
    Sim::SetDeviceModel(kThermal, "thermal-camera");
    Sim::SetDeviceModel(kFishEye, "fisheye-camera");
    Sim::SetDeviceModel(kEagle, "eagle-eye-camera");
    Sim::SetDeviceModel(kAlarmHost, "alarm-host");
}

// The last test gets no further init(), so the shared state is emptied here once more.
void TestFeatrix::cleanupTestCase()
{
    Sim::Reset();
    Tessarel::Simulation::ClearSite();
}

void TestFeatrix::modelsAnswerTheirAbilities_data()
{
    // The column type must match what the rows stream in. A bare literal would be stored as a
    // QString, which is why each row wraps its kind in std::string.
    QTest::addColumn<std::string>("kind");
    QTest::addColumn<int>("login");
    QTest::addColumn<int>("error");
    QTest::newRow("dome PTZ") << std::string("PTZAbility") << kDome << 0;
    // Not supported differs from not logged in: login 2 is known, but its model holds no
    // PTZAbility document.
    QTest::newRow("fixed camera has no PTZ") << std::string("PTZAbility") << kFixed << Featrix::kErrorNotSupported;
    QTest::newRow("fish-eye PTZ") << std::string("PTZAbility") << kFishEye << 0;
    QTest::newRow("dome events") << std::string("EventAbility") << kDome << 0;
    QTest::newRow("alarm host has no events") << std::string("EventAbility") << kAlarmHost
                                              << Featrix::kErrorNotSupported;
    QTest::newRow("fish-eye ability") << std::string("FishEyeAbility") << kFishEye << 0;
    QTest::newRow("dome is no fish-eye") << std::string("FishEyeAbility") << kDome << Featrix::kErrorNotSupported;
    QTest::newRow("thermal record") << std::string("RecordAbility") << kThermal << 0;
    QTest::newRow("alarm host basic") << std::string("BasicCapability") << kAlarmHost << 0;
    QTest::newRow("fixed camera inputs") << std::string("ChannelInputAbility") << kFixed << 0;
    QTest::newRow("dome channel info") << std::string("ChannelInfoAbility") << kDome << 0;
    QTest::newRow("dome dynamic channel") << std::string("DynChannelAbility") << kDome << 0;
    QTest::newRow("unknown login") << std::string("PTZAbility") << kUnknown << Featrix::kErrorNotLoggedIn;
    // A negative login is answered like an unknown one, with an error code and no special case for
    // the caller.
    QTest::newRow("no login") << std::string("EventAbility") << -1 << Featrix::kErrorNotLoggedIn;
}

void TestFeatrix::modelsAnswerTheirAbilities()
{
    QFETCH(std::string, kind);
    QFETCH(int, login);
    QFETCH(int, error);
    QCOMPARE(Ask(kind, login), error);
    // The error text follows the latest query in both directions: it is filled on failure and
    // empty after a success, so a message from an earlier row may not linger.
    QCOMPARE(Featrix::GetLastErrorText().empty(), error == 0);
}

// Reads the built-in dome document field by field. Optional values carry bPresent beside the
// value, so the test checks the flag before it trusts the number.
void TestFeatrix::domePtzAbility()
{
    Featrix::PTZAbility ability;
    int iError = -1;
    QVERIFY(Featrix::PTZAbility::GetPTZAbility(ability, iError, kDome, 1));
    QCOMPARE(iError, 0);

    const Featrix::Preset& preset = ability.preset;
    QVERIFY(preset.bValid);
    QVERIFY(preset.count.bPresent);
    QCOMPARE(preset.count.value, 300);
    QVERIFY(preset.bSupportName);
    QCOMPARE(preset.iMaxNameLength, 32);
    QVERIFY(preset.reserved.bPresent);
    // The document's ranges arrive expanded into single numbers. One unbroken run from 33 to 105
    // would give 73 entries, so 26 entries with these two ends show that the gap between the
    // ranges was kept out.
    QCOMPARE(preset.reserved.value.size(), size_t(12 + 14));
    QCOMPARE(preset.reserved.value.front(), 33);
    QCOMPARE(preset.reserved.value.back(), 105);

    const Featrix::Patrol& patrol = ability.patrol;
    // A route is a range with one bPresent for both ends, whereas maxPoint and the defaults are
    // single values with a flag of their own.
    QVERIFY(patrol.route.bPresent);
    QCOMPARE(patrol.route.min, 1);
    QCOMPARE(patrol.route.max, 8);
    QCOMPARE(patrol.maxPoint.value, 32);
    QCOMPARE(patrol.dwell.max, 120);
    QCOMPARE(patrol.defaultDwell.value, 2);
    QCOMPARE(patrol.speed.max, 40);
    QCOMPARE(patrol.defaultSpeed.value, 30);

    const Featrix::Pattern& pattern = ability.pattern;
    QVERIFY(pattern.id.bPresent);
    QCOMPARE(pattern.id.max, 4);
    QVERIFY(pattern.deleteOptions.bPresent);
    // The options come as separate strings in document order; compare the wiper node below, whose
    // opt attribute is still the raw comma-separated text.
    QCOMPARE(pattern.deleteOptions.value, (std::vector<std::string>{"delete", "deleteAll"}));

    // The wiper-status element outlives the query: a copy keeps the document.
    Featrix::PTZAbility copy = ability;
    // Overwriting the original drops its hold on the parsed document. If the copy held only a
    // borrowed pointer, the node read next would be gone.
    ability = Featrix::PTZAbility();
    xmlNode* pWiper = copy.GetRemoveWiperStatusNode();
    QVERIFY(pWiper);
    // xmlGetProp allocates the string it returns, so the caller has to release it with xmlFree.
    // QByteArray copies the characters first. The node itself belongs to the document and is not
    // freed here.
    xmlChar* pOpt = xmlGetProp(pWiper, reinterpret_cast<const xmlChar*>("opt"));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(pOpt)), QByteArray("true,false"));
    xmlFree(pOpt);
    QVERIFY(!ability.GetRemoveWiperStatusNode());
}

// The two transcoding entries cover both ways a document can state bitrates: as a list of choices
// or as a minimum and a maximum.
void TestFeatrix::recordAbilityAndTranscodingResolutions()
{
    Featrix::RecordAbility ability;
    int iError = -1;
    QVERIFY(Featrix::RecordAbility::GetRecordAbility(ability, iError, kDome));
    QVERIFY(ability.bTagControl);
    QVERIFY(ability.bConvertPlayback);
    QVERIFY(ability.bSmartSearch);
    QVERIFY(!ability.bSmartSearch2);
    QCOMPARE(ability.convertResolutions.size(), size_t(2));
    const Featrix::VideoResolutionEntryOfPlayConvert& cif = ability.convertResolutions[0];
    QCOMPARE(cif.iResolution, 1);
    QCOMPARE(cif.strResolutionName, std::string("CIF"));
    QCOMPARE(cif.frameRates, (std::vector<int>{5, 10, 15, 20, 25}));
    // bBitrateList says which fields count. It is true for CIF, which offers 256, 384 and 512 with
    // 384 as default; the second entry has it false and gives the range 512 to 2048 instead.
    QVERIFY(cif.bBitrateList);
    QCOMPARE(cif.bitrates, (std::vector<int>{256, 384, 512}));
    QCOMPARE(cif.iDefaultBitrate, 384);
    const Featrix::VideoResolutionEntryOfPlayConvert& fourCif = ability.convertResolutions[1];
    QVERIFY(!fourCif.bBitrateList);
    QCOMPARE(fourCif.iMinBitrate, 512);
    QCOMPARE(fourCif.iMaxBitrate, 2048);
    QVERIFY(ability.humanFeature.bSupport);
    QCOMPARE(ability.humanFeature.attributes.size(), size_t(3));
    QCOMPARE(ability.humanFeature.objectFeature.types, (std::vector<std::string>{"bag", "hat"}));
    // The second feature set is separate from the first: support for humanFeature does not switch
    // on humanFeature2.
    QVERIFY(!ability.humanFeature2.bSupport);
}

// One record is passed to several queries in a row, so the test also shows that a successful query
// replaces old contents and does not merge into them.
void TestFeatrix::flagsOfTheOtherAbilities()
{
    int iError = -1;
    Featrix::ChannelInfoAbility info;
    QVERIFY(Featrix::ChannelInfoAbility::GetChannelInfoAbility(info, iError, kEagle, 1, ""));
    QVERIFY(info.bEagleEye);
    // The same record held true from the eagle-eye camera a moment ago; the dome's answer has to
    // put it back to false.
    QVERIFY(Featrix::ChannelInfoAbility::GetChannelInfoAbility(info, iError, kDome, 1, ""));
    QVERIFY(!info.bEagleEye);

    Featrix::EventAbility events;
    QVERIFY(Featrix::EventAbility::GetEventAbility(events, iError, kDome, 1));
    QVERIFY(events.track.bValid);
    QVERIFY(events.track.bSupportTrack);
    QVERIFY(Featrix::EventAbility::GetEventAbility(events, iError, kFixed, 1));
    // The fixed camera does answer the event query, but without tracking. An ability missing from
    // a good document shows as bValid false, not as a failed query.
    QVERIFY(!events.track.bValid);

    Featrix::FishEyeAbility fishEye;
    QVERIFY(Featrix::FishEyeAbility::GetFishEyeAbility(fishEye, iError, kFishEye, 1, ""));
    QVERIFY(fishEye.bSupport);
    // Pins the memory layout: the first byte of the record must read 1 when fish-eye is supported.
    // Putting another field in front of the flag would break code that reads the record this way.
    QCOMPARE(*reinterpret_cast<const unsigned char*>(&fishEye), static_cast<unsigned char>(1));

    Featrix::BasicCapability basic;
    QVERIFY(Featrix::BasicCapability::GetBasicCapability(basic, iError, kDome));
    QVERIFY(basic.bSupport3DPTZ);
    QVERIFY(basic.bSupportPlayback);
    Featrix::DynChannelAbility dyn;
    QVERIFY(Featrix::DynChannelAbility::GetDynChannelAbility(dyn, iError, kFixed, 1));
    QVERIFY(!dyn.bSupport3DPTZ);

    Featrix::ChannelInputAbility inputs;
    QVERIFY(Featrix::ChannelInputAbility::GetChannelInputAbility(inputs, iError, kFixed, 1, ""));
    QCOMPARE(inputs.inputs, std::vector<std::string>{"POS"});

    // A failed query leaves the caller's record as it was.
    fishEye.bSupport = true;
    QVERIFY(!Featrix::FishEyeAbility::GetFishEyeAbility(fishEye, iError, kDome, 1, ""));
    QVERIFY(fishEye.bSupport);
}

// Tells absent from wrong: an attribute that is left out is no error and leaves its field marked
// as not present, whereas the malformed rows further down refuse the whole document.
void TestFeatrix::missingAttributesAreAbsent()
{
    const Featrix::PTZAbility ability(R"(<PTZAbility>
        <Preset supportName="true"/>
        <Patrol routeMin="1" speedDefault="20"/>
        <Pattern><DeleteOptions/></Pattern>
    </PTZAbility>)");
    // The element is there, so the preset is valid even though count and reserved are missing;
    // validity belongs to the element and presence to each attribute.
    QVERIFY(ability.preset.bValid);
    QVERIFY(!ability.preset.count.bPresent);
    QVERIFY(!ability.preset.reserved.bPresent);
    // This field has no presence flag, so 0 is what a caller sees when the length is not given.
    QCOMPARE(ability.preset.iMaxNameLength, 0);
    QVERIFY(ability.patrol.bValid);
    QVERIFY(!ability.patrol.route.bPresent);   // half a range is none
    QVERIFY(!ability.patrol.maxPoint.bPresent);
    QVERIFY(ability.patrol.defaultSpeed.bPresent);
    QCOMPARE(ability.patrol.defaultSpeed.value, 20);
    // DeleteOptions exists here but lists no options, and that counts as not present.
    QVERIFY(!ability.pattern.deleteOptions.bPresent);
    QVERIFY(!ability.pattern.id.bPresent);
    QVERIFY(!ability.GetRemoveWiperStatusNode());

    // A bare root is still a good document. It yields an ability in which no part is valid.
    const Featrix::PTZAbility empty(R"(<PTZAbility/>)");
    QVERIFY(!empty.preset.bValid);
    QVERIFY(!empty.patrol.bValid);
    QVERIFY(!empty.pattern.bValid);
}

// Each row pairs a document with the start of its error text. The start is enough, since what
// follows the colon may be the XML parser's own wording.
void TestFeatrix::malformedDocumentsNameTheirLine_data()
{
    QTest::addColumn<std::string>("xml");
    QTest::addColumn<QString>("expected");   // the start of the error text
    QTest::newRow("unclosed element") << std::string("<PTZAbility>\n  <Preset count=\"3\">\n  <Patrol/>\n</PTZAbility>\n")
                                      << "PTZAbility line 5:";
    QTest::newRow("bad number") << std::string("<PTZAbility>\n<Preset count=\"three\"/>\n</PTZAbility>")
                                << "PTZAbility line 2: attribute count is not a number";
    QTest::newRow("bad flag") << std::string("<PTZAbility>\n\n<Preset supportName=\"yes\"/></PTZAbility>")
                              << "PTZAbility line 3: attribute supportName is not true or false";
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. It must be refused
    // with the message for bad numbers, not wrapped or cut.
    QTest::newRow("number out of range") << std::string("<PTZAbility><Preset count=\"99999999999\"/></PTZAbility>")
                                         << "PTZAbility line 1: attribute count is not a number";
    // Ranges are expanded into single numbers, and two billion ints of four bytes would need about
    // 8 GB. The attribute has to be refused before the range is expanded.
    QTest::newRow("hostile range") << std::string("<PTZAbility><Preset reserved=\"1-2000000000\"/></PTZAbility>")
                                   << "PTZAbility line 1: attribute reserved is not a list of numbers";
    QTest::newRow("wrong root") << std::string("\n<EventAbility/>") << "PTZAbility line 2: root element is not PTZAbility";
    QTest::newRow("not xml") << std::string("PTZ") << "PTZAbility line 1:";
    QTest::newRow("entity expansion") << std::string(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE PTZAbility [\n <!ENTITY a \"aaaaaaaaaa\">\n"
        " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n<PTZAbility><Preset reserved=\"&d;\"/></PTZAbility>")
                                      << "PTZAbility line 8:";   // refused by the parser where used
    QTest::newRow("external entity") << std::string(
        "<!DOCTYPE PTZAbility [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<PTZAbility><Preset reserved=\"&x;\"/></PTZAbility>")
                                     << "PTZAbility line 2:";
    // The entity is declared but not used, so the parser has nothing to object to. The refusal
    // comes from the library's own rule and names the line of the DOCTYPE.
    QTest::newRow("document type") << std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE PTZAbility [\n<!ENTITY n \"16\">\n]>\n<PTZAbility/>")
                                   << "PTZAbility line 2: document type declarations are not accepted";
    QTest::newRow("too large") << std::string("<PTZAbility>") + std::string(2 << 20, ' ') + "</PTZAbility>"
                               << "PTZAbility line 0: document larger than";
    QTest::newRow("too deep") << Nested(100000) << "PTZAbility line 1:";
}

// Calls FromXml directly, without a device, so the text under test comes from the parser alone.
void TestFeatrix::malformedDocumentsNameTheirLine()
{
    QFETCH(std::string, xml);
    QFETCH(QString, expected);
    Featrix::PTZAbility ability;
    QVERIFY(!ability.FromXml(xml));
    const QString text = QString::fromStdString(Featrix::GetLastErrorText());
    // The actual text is printed on failure, since a false startsWith would not show what was
    // reported.
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    QVERIFY(!ability.preset.bValid);   // nothing half read
}

// The same kind of parse error, this time reached through a device query, where it has to become
// an error code as well as a text.
void TestFeatrix::malformedDeviceDocumentFailsTheQuery()
{
    Sim::SetModelDocument("ptz-dome", "EventAbility", "<EventAbility>\n<Track support=\"maybe\"/>\n</EventAbility>");
    Featrix::EventAbility events;
    // Starts at 0, the success value, so the code compared below must have been written by the
    // failing query.
    int iError = 0;
    QVERIFY(!Featrix::EventAbility::GetEventAbility(events, iError, kDome, 1));
    QCOMPARE(iError, Featrix::kErrorAbilityParse);
    QCOMPARE(QString::fromStdString(Featrix::GetLastErrorText()),
             QStringLiteral("EventAbility line 2: attribute support is not true or false"));
    QVERIFY(Sim::RemoveModelDocument("ptz-dome", "EventAbility"));
    // A document that is gone reads as not supported, while a broken one reads as a parse error;
    // callers can tell the two apart.
    QCOMPARE(Ask("EventAbility", kDome), Featrix::kErrorNotSupported);
}

// An entry is found again only under the same three parts it was saved with: both device strings
// and the channel. The lookups that follow the save change one part at a time, and each has to
// miss.
void TestFeatrix::cacheIsKeyedByTheDeviceKeys()
{
    Featrix::Track track;
    QVERIFY(!Featrix::EventAbility::GetTrackAbility("{DEV}", "{DEV}#1", 1, track));
    Featrix::Track saved;
    saved.bValid = true;
    saved.bSupportTrack = true;
    Featrix::EventAbility::SaveTrackAbility("{DEV}", "{DEV}#1", 1, saved);
    QVERIFY(Featrix::EventAbility::GetTrackAbility("{DEV}", "{DEV}#1", 1, track));
    QVERIFY(track.bSupportTrack);
    QVERIFY(!Featrix::EventAbility::GetTrackAbility("{DEV}", "{DEV}#1", 2, track));
    QVERIFY(!Featrix::EventAbility::GetTrackAbility("{DEV}", "{OTHER}", 1, track));
    QVERIFY(!Featrix::EventAbility::GetTrackAbility("{OTHER}", "{DEV}#1", 1, track));

    // An empty ability is an answer too: cached, and found.
    Featrix::PTZAbility::SavePresetAbility("{DEV}", "{DEV}#1", 1, Featrix::Preset());
    Featrix::Preset preset;
    // Set to true beforehand so that the false found afterwards can only have come from the cache.
    preset.bValid = true;
    QVERIFY(Featrix::PTZAbility::GetPresetAbility("{DEV}", "{DEV}#1", 1, preset));
    QVERIFY(!preset.bValid);

    bool bSupport = false;
    // The flag of the whole device is stored without a channel, and the flag per channel beside
    // it. Both use the same two strings here, and neither may answer for the other.
    QVERIFY(!Featrix::BasicCapability::GetIsSupper3DPTZAbility("{DEV}", "{DEV}#1", bSupport));
    Featrix::BasicCapability::SaveIsSupper3DPTZAbility("{DEV}", "{DEV}#1", true);
    Featrix::DynChannelAbility::SaveIsSupper3DPTZAbilityWithChannel("{DEV}", "{DEV}#1", 2, false);
    QVERIFY(Featrix::BasicCapability::GetIsSupper3DPTZAbility("{DEV}", "{DEV}#1", bSupport));
    QVERIFY(bSupport);
    QVERIFY(Featrix::DynChannelAbility::GetIsSupper3DPTZAbilityWithChannel("{DEV}", "{DEV}#1", 2, bSupport));
    QVERIFY(!bSupport);
    // Channel 1 has no entry. The lookup must miss, and not fall back on the device's true or on
    // channel 2's false.
    QVERIFY(!Featrix::DynChannelAbility::GetIsSupper3DPTZAbilityWithChannel("{DEV}", "{DEV}#1", 1, bSupport));

    Featrix::OptionValues wiper;
    wiper.valid = true;
    wiper.opt = {"false"};
    Featrix::PTZAbility::SaveRemoveWiperStatusOptions("{DEV}", "{DEV}#1", 1, wiper);
    Featrix::OptionValues read;
    QVERIFY(Featrix::PTZAbility::GetRemoveWiperStatusOptions("{DEV}", "{DEV}#1", 1, read));
    QCOMPARE(read.opt, std::vector<std::string>{"false"});

    // Reading the cache never asks a device.
    QVERIFY(Sim::Queries().empty());
    Sim::ClearCache();
    QVERIFY(!Featrix::EventAbility::GetTrackAbility("{DEV}", "{DEV}#1", 1, track));
}

// An injected error answers one query and is then spent: the first query gets 1000, the second 17,
// and the third, again for PTZAbility, reaches the model and gets 0.
void TestFeatrix::injectedErrorsAndTheQueryJournal()
{
    Sim::InjectError(kDome, "PTZAbility", 1000);
    Sim::InjectError(kDome, "", 17);
    QCOMPARE(Ask("PTZAbility", kDome), 1000);
    QCOMPARE(Ask("EventAbility", kDome), 17);
    QCOMPARE(Ask("PTZAbility", kDome), 0);
    QCOMPARE(Ask("BasicCapability", kFixed), 0);
    // The journal keeps the order of the calls and includes the two that failed. A query for the
    // whole device has no channel and is listed with -1.
    const std::vector<std::string> expected{"PTZAbility login=1 channel=1", "EventAbility login=1 channel=1",
                                            "PTZAbility login=1 channel=1", "BasicCapability login=2 channel=-1"};
    QCOMPARE(Sim::Queries(), expected);
    Sim::ClearQueries();
    QVERIFY(Sim::Queries().empty());
}

// Here no test code names a model at first: the login numbers come from the loaded site, and the
// model follows from what the site knows of each camera.
void TestFeatrix::siteCamerasPickTheirModel()
{
    QVERIFY(Tessarel::Simulation::LoadSite(R"({"cameras": [
        {"id": 11, "name": "Dome", "deviceGuid": "{D1}"},
        {"id": 12, "name": "Thermal", "deviceGuid": "{D2}"},
        {"id": 13, "name": "Gate", "deviceGuid": "{D3}"},
        {"id": 14, "name": "Eagle", "deviceGuid": "{D4}", "deviceType": 47}]})"));
    calyxdesk::Simulation::CameraMedia media;
    media.bPtz = true;
    Tessarel::Simulation::FindCamera(11)->SetMedia(media);
    // The same settings object is used for the second camera, so the PTZ flag has to go back to
    // false; the thermal camera is expected to have no PTZ ability.
    media.bPtz = false;
    media.bThermal = true;
    Tessarel::Simulation::FindCamera(12)->SetMedia(media);
    const int dome = Tessarel::Simulation::FindCamera(11)->GetLoginID();
    const int thermal = Tessarel::Simulation::FindCamera(12)->GetLoginID();
    // Gate gets no media settings and ends up as the fixed camera. Eagle gets none either; its
    // entry is the one with a deviceType.
    const int gate = Tessarel::Simulation::FindCamera(13)->GetLoginID();
    const int eagle = Tessarel::Simulation::FindCamera(14)->GetLoginID();

    QCOMPARE(Ask("PTZAbility", dome), 0);
    QCOMPARE(Ask("PTZAbility", thermal), Featrix::kErrorNotSupported);
    QCOMPARE(Ask("PTZAbility", gate), Featrix::kErrorNotSupported);
    QCOMPARE(Ask("ChannelInputAbility", gate), 0);   // a fixed camera
    Featrix::ChannelInfoAbility info;
    int iError = -1;
    QVERIFY(Featrix::ChannelInfoAbility::GetChannelInfoAbility(info, iError, eagle, 1, ""));
    QVERIFY(info.bEagleEye);
    // A model named for the login id wins over the site.
    Sim::SetDeviceModel(gate, "fisheye-camera");
    // This login has already been answered as a fixed camera, so the new model has to take effect
    // on the next query.
    QCOMPARE(Ask("FishEyeAbility", gate), 0);
}

// One thread loads the same site over and over while another keeps asking one of its cameras. The
// test expects no query to fail, which also means that a reload must keep the login numbers and
// never show a half-loaded site.
void TestFeatrix::siteReloadsWhileAWorkerAsks()
{
    // Every reload deletes the cameras a look-up of the site may be reading.
    QByteArray site = R"({"cameras": [)";
    constexpr int kCameras = 20;
    // Adds one object per camera, with a comma before each but the first. For i = 2 the piece
    // reads ,{"id": 2, "name": "C2", "deviceGuid": "{D2}"}.
    for (int i = 1; i <= kCameras; ++i)
        site += QStringLiteral(R"(%1{"id": %2, "name": "C%2", "deviceGuid": "{D%2}"})")
                    .arg(i > 1 ? "," : "")
                    .arg(i)
                    .toUtf8();
    site += "]}";
    QVERIFY(Tessarel::Simulation::LoadSite(site));
    // The number is taken once, before the worker starts. Keeping the camera pointer instead would
    // not do, since the next reload deletes that camera.
    const int iLast = Tessarel::Simulation::FindCamera(kCameras)->GetLoginID();
    std::atomic<bool> bDone{false};
    // Counts finished queries, so that zero failures cannot simply mean that the worker never ran.
    std::atomic<int> iAsked{0};
    std::atomic<int> iFailed{0};
    std::thread worker([&] {
        while (!bDone) {
            // The worker only counts; the verdict is left to the test's own thread, as QVERIFY
            // returns from the function it stands in.
            if (Ask("ChannelInputAbility", iLast) != 0)
                ++iFailed;
            ++iAsked;
        }
    });
    constexpr int kReloads = 200;
    // A failed load ends the loop and is judged after the join. Returning from here would destroy
    // a running std::thread, which ends the program.
    bool bLoaded = true;
    for (int i = 0; i < kReloads && bLoaded; ++i)
        bLoaded = Tessarel::Simulation::LoadSite(site);
    QTRY_VERIFY(iAsked > 0);
    // The worker leaves its loop only when it sees this flag, so it has to be set before the join.
    bDone = true;
    worker.join();
    QVERIFY(bLoaded);
    QCOMPARE(iFailed.load(), 0);
}

// Overrides can replace a document of a built-in model, add a new model and give a login another
// model. The good file does all three; the bad ones must leave that result standing.
void TestFeatrix::overridesReplaceDocumentsAllOrNothing()
{
    const std::string good = R"(<FeatrixSite>
  <Model name="ptz-dome"><PTZAbility><Preset count="16"/></PTZAbility></Model>
  <Model name="speed-dome"><EventAbility><Track support="false"/></EventAbility></Model>
  <Device login="2" model="speed-dome"/>
</FeatrixSite>)";
    QTemporaryDir dir;
    const std::string path = dir.filePath("abilities.xml").toStdString();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read back.
    std::ofstream(path) << good;
    std::string strError;
    QVERIFY2(Sim::LoadOverrideFile(path, &strError), strError.c_str());

    Featrix::PTZAbility ptz;
    int iError = -1;
    QVERIFY(Featrix::PTZAbility::GetPTZAbility(ptz, iError, kDome, 1));
    QCOMPARE(ptz.preset.count.value, 16);
    // The built-in dome has patrols, but its document was replaced as a whole and not merged, so
    // nothing beyond the new Preset remains.
    QVERIFY(!ptz.patrol.bValid);
    Featrix::EventAbility events;
    // Login 2 was the fixed camera, which has no Track. A valid Track without support shows that
    // it now answers as speed-dome.
    QVERIFY(Featrix::EventAbility::GetEventAbility(events, iError, kFixed, 1));
    QVERIFY(events.track.bValid);
    QVERIFY(!events.track.bSupportTrack);
    const std::vector<std::string> models = Sim::Models();
    QCOMPARE(std::count(models.begin(), models.end(), "speed-dome"), 1L);

    // A bad file changes nothing.
    const struct
    {
        // The first two rows put a usable Model ahead of the faulty Device. Applying elements as
        // they are read would leave the dome with an empty ability before the error is met.
        const char* xml;
        const char* error;
    } bad[] = {
        {"<FeatrixSite>\n<Model name=\"ptz-dome\"><PTZAbility/></Model>\n<Device login=\"x\" model=\"ptz-dome\"/>\n</FeatrixSite>",
         "FeatrixSite line 3: attribute login is not a number"},
        {"<FeatrixSite>\n<Model name=\"ptz-dome\"><PTZAbility/></Model>\n<Device login=\"1\" model=\"none\"/></FeatrixSite>",
         "FeatrixSite: unknown model none"},
        {"<FeatrixSite>\n<Model><PTZAbility/></Model></FeatrixSite>", "FeatrixSite line 2: Model without a name"},
        {"<FeatrixSite>\n<Model name=\"ptz-dome\">\n<PTZAbility>\n</FeatrixSite>", "FeatrixSite line 4:"},
    };
    for (const auto& row : bad) {
        QVERIFY(!Sim::LoadOverrides(row.xml, &strError));
        QVERIFY2(QString::fromStdString(strError).startsWith(row.error), strError.c_str());
    }
    QVERIFY(Featrix::PTZAbility::GetPTZAbility(ptz, iError, kDome, 1));
    // Still the 16 from the good file. The empty PTZAbility of the first two bad rows would show
    // up here.
    QCOMPARE(ptz.preset.count.value, 16);
    QVERIFY(!Sim::LoadOverrideFile(dir.filePath("missing.xml").toStdString(), &strError));
}

void TestFeatrix::streamKeyCheckGoesToTheChecker()
{
    Featrix::NetworkCap cap;
    QVERIFY(Featrix::ConfigCapXML::GetCheckInfoCfg(cap, kDome));
    QVERIFY(cap.bSupportCheckInfo);
    QVERIFY(Featrix::ConfigCapXML::GetCheckInfoCfg(cap, kThermal));
    // A device without key checks still answers the query; the answer itself says no.
    QVERIFY(!cap.bSupportCheckInfo);

    Featrix::CheckInfoCfg cfg;
    cfg.strRandom = "0123456789abcdef0123456789abcdef-0000";
    cfg.strCheck = "digest";
    Featrix::ResponseStatus status;
    // With no verifier installed the check is refused, not waved through.
    QVERIFY(!Featrix::ConfigCapXML::SetCheckInfoCfg(cfg, status, kDome));   // nobody to judge it

    QList<int> asked;
    Sim::SetCheckInfoVerifier([&](int iLogin, const Featrix::CheckInfoCfg& c, Featrix::ResponseStatus&) {
        asked << iLogin;
        return c.strCheck == "digest";
    });
    QVERIFY(Featrix::ConfigCapXML::SetCheckInfoCfg(cfg, status, kDome));
    // The verifier ignores its status argument, so the 1 does not come from it.
    QCOMPARE(status.iStatusCode, 1);
    cfg.strCheck = "wrong";
    QVERIFY(!Featrix::ConfigCapXML::SetCheckInfoCfg(cfg, status, kDome));
    QVERIFY(!Featrix::ConfigCapXML::SetCheckInfoCfg(cfg, status, kThermal));   // the device checks no keys
    // The dome was asked for the right and the wrong digest. The thermal camera is turned down
    // before the verifier is called, and the attempt before it was installed left no trace.
    QCOMPARE(asked, QList<int>({kDome, kDome}));

    const Featrix::CheckInfoCfg parsed(R"(<CheckInfoCfg random="r1" check="c1"/>)");
    QCOMPARE(parsed.strRandom, std::string("r1"));
    QCOMPARE(parsed.strCheck, std::string("c1"));
}

// Runs on a QCoreApplication, as nothing here draws; no display is needed.
QTEST_GUILESS_MAIN(TestFeatrix)
#include "tst_Featrix.moc"
