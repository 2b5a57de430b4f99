// The images the menus, tiles, panels and cursors name are in the resources:
// every icon the two context menus hand out loads, in every state their
// setters switch to, and so does each other path the code names.

#include "ui/LiveViewMenuMgr.h"
#include "ui/Playback/PlaybackMenuManager.h"

#include <QIcon>
#include <QMenu>
#include <QMovie>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

#include <functional>

using CalyxPlayWindow::CPlaybackMenuManager;

namespace {

// The size Loads asks an icon for. QIcon may hand back a smaller pixmap, so passing the menu
// checks says nothing of an image's true size; namedImagesLoad compares that exactly.
constexpr int kMenuIconSize = 16;

// Every action below the menu, sub-menus included.
QList<QAction*> AllActions(const QMenu* pMenu)
{
    QList<QAction*> actions;
    if (!pMenu)
        return actions;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        actions << pAction;
        // An action without a sub-menu has a null menu(), for which the call returns an empty
        // list; that ends the recursion. A sub-menu's own action is listed before its entries, so
        // its icon is checked too.
        actions << AllActions(pAction->menu());
    }
    return actions;
}

// An icon named after a missing file is not null, only empty.
bool Loads(const QIcon& icon)
{
    return !icon.availableSizes().isEmpty() && !icon.pixmap(kMenuIconSize).isNull();
}

// The icons the menu's actions carry: how many load, and the texts of those
// that name no image.
struct IconCheck
{
    int iLoaded = 0;
    QStringList missing;
};

// An action without an icon is neither counted nor reported. One that lost its icon altogether
// therefore shows up only as a lower iLoaded, which is why the tests check a minimum as well as
// the missing list.
IconCheck CheckIcons(const QMenu* pMenu)
{
    IconCheck check;
    for (const QAction* pAction : AllActions(pMenu)) {
        if (pAction->icon().isNull())
            continue;
        if (Loads(pAction->icon()))
            ++check.iLoaded;
        else
            check.missing << pAction->text();
    }
    return check;
}

// Both ends are included: IdRange(3, 5) gives 3, 4, 5. A first id above the last gives an empty
// list.
QList<int> IdRange(int iFirst, int iLast)
{
    QList<int> ids;
    for (int i = iFirst; i <= iLast; ++i)
        ids << i;
    return ids;
}

using LiveState = std::function<void(CLiveViewMenuMgr&)>;
using PlaybackState = std::function<void(CPlaybackMenuManager&)>;

} // namespace

// QtTest keeps column values by meta type, so both function types must be declared before
// addColumn and QFETCH use them, and outside the unnamed namespace, since the macro specialises a
// Qt template.
Q_DECLARE_METATYPE(LiveState)
Q_DECLARE_METATYPE(PlaybackState)

class TestResourceImages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the _data slot first, then runs the slot of the same name once for each row it
    // added.
    void liveMenuIconsLoad_data();
    void liveMenuIconsLoad();
    void playbackMenuIconsLoad_data();
    void playbackMenuIconsLoad();
    void namedImagesLoad_data();
    void namedImagesLoad();
    void loadingAnimationPlays();
};

// A row holds a function that puts a built menu into some state, so one test body serves them all.
void TestResourceImages::liveMenuIconsLoad_data()
{
    QTest::addColumn<LiveState>("state");
    auto all = [](CLiveViewMenuMgr& mgr, bool b) {
        mgr.SetRecordState(b);
        mgr.SetSoundState(b);
        mgr.SetTalkState(b);
        mgr.SetIPTalkState(b);
        mgr.SetBallLinkageState(b);
        mgr.SetEagleViewState(b);
        mgr.SetElecState(b);
        mgr.SetSirenState(b);
        mgr.SetPreviewState(b);
    };
    QTest::newRow("as built") << LiveState([](CLiveViewMenuMgr&) {});
    // The rows run after this function has returned, so the helper is captured by value; a
    // reference would dangle.
    QTest::newRow("toggled on") << LiveState([all](CLiveViewMenuMgr& mgr) { all(mgr, true); });
    // Switching on first makes the second call a real change back, whatever state the menu starts
    // in.
    QTest::newRow("toggled back") << LiveState([all](CLiveViewMenuMgr& mgr) {
        all(mgr, true);
        all(mgr, false);
    });
    // Four rows, types 0 to 3, each with its own copy of iType.
    for (int iType = 0; iType <= 3; ++iType)
        QTest::addRow("thermometry type %d", iType)
            << LiveState([iType](CLiveViewMenuMgr& mgr) { mgr.SetManualThermometryType(iType); });
}

void TestResourceImages::liveMenuIconsLoad()
{
    QFETCH(LiveState, state);
    // Declared before the manager, so it is destroyed after it and the pointer stays good
    // throughout.
    QWidget window;
    CLiveViewMenuMgr mgr(&window);
    mgr.SetWindowType(1);
    mgr.CreateMenu(IdRange(CLiveViewMenuMgr::kFirstActionId, CLiveViewMenuMgr::RemainClosedAction));
    // The state is applied after the menu is built and before the icons are read, so the check
    // sees what the setters left. Each row has a fresh manager, so nothing carries over.
    state(mgr);
    const IconCheck check = CheckIcons(mgr.GetMainMenu());
    // An empty menu would pass this too; the count below rules that out.
    QCOMPARE(check.missing, QStringList());
    // All but a handful of the entries carry an icon.
    QVERIFY(check.iLoaded >= 25);
}

void TestResourceImages::playbackMenuIconsLoad_data()
{
    QTest::addColumn<PlaybackState>("state");
    auto all = [](CPlaybackMenuManager& menu, bool b) {
        menu.SetRecordState(b);
        menu.SetSoundState(b);
        menu.SetPanoramicState(b);
        menu.SetDigitalZoomState(b);
    };
    QTest::newRow("as built") << PlaybackState([](CPlaybackMenuManager&) {});
    QTest::newRow("toggled on") << PlaybackState([all](CPlaybackMenuManager& menu) { all(menu, true); });
    QTest::newRow("toggled back") << PlaybackState([all](CPlaybackMenuManager& menu) {
        all(menu, true);
        all(menu, false);
    });
}

void TestResourceImages::playbackMenuIconsLoad()
{
    QFETCH(PlaybackState, state);
    CPlaybackMenuManager menu(nullptr);
    menu.InitMenu(IdRange(CPlaybackMenuManager::kFirstActionId, CPlaybackMenuManager::kLastActionId));
    state(menu);
    // The manager is itself the QMenu to walk, with no main menu to fetch.
    const IconCheck check = CheckIcons(&menu);
    QCOMPARE(check.missing, QStringList());
    // Only the three snapshot variants are text only.
    QVERIFY(check.iLoaded >= 24);
}

void TestResourceImages::namedImagesLoad_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    // Folder and name are simply joined, so the folder must end in a slash. The full path is also
    // the row's name, so a failure tells which image it was.
    auto add = [](const QString& strFolder, const QStringList& names, int iSize) {
        for (const QString& name : names) {
            const QString path = strFolder + name;
            QTest::newRow(qPrintable(path)) << path << iSize;
        }
    };
    add(":/CalyxDesk/Dialog/Images/Public/Control/Dialog/", {"FullScreen.png", "Normal.png", "DialogBtnHover.png"}, 24);
    add(":/CalyxDesk/ControlPanel/Images/ControlPanel/", {"CurrentKorvane.png"}, 48);
    add(":/CalyxDesk/Navigate/Images/Public/Component/Navigate/", {"CurrentKorvane.png"}, 24);
    add(":/CalyxDesk/Menu/Images/System/Menu/", {"CurrentKorvane.png"}, 16);
    add(":/CalyxDesk/Korvane/Images/Korvane/",
        {"Korvane.png", "HistoryAlarm.png", "Filter.png", "Process.png", "SubCript.png", "Preview.png", "MapLink.png"},
        16);
    // Five images for each of four categories, twenty rows: "Alarm" gives Alarm.png,
    // Alarm_Selected.png, Alarm_Unselected.png, Alarm_Sel_Hover.png and Alarm_Unsel_Hover.png.
    for (const char* pCategory : {"Alarm", "Exception", "Recover", "Operation"}) {
        const QString c = QLatin1String(pCategory);
        add(":/CalyxDesk/Korvane/Images/Korvane/",
            {c + ".png", c + "_Selected.png", c + "_Unselected.png", c + "_Sel_Hover.png", c + "_Unsel_Hover.png"}, 16);
    }
    add(":/CalyxDesk/Tree/Images/Public/Control/Tree/", {"Camera.png"}, 24);
    // The state bar's marks and the tile's close button are 16 px.
    add(":/CalyxDesk/MainView/Images/MainView/",
        {"AlarmState.png", "ScheduleRecord.png", "MotionRecord.png", "AlarmRecord.png", "ManualRecord.png",
         "AlarmOrMotionRecord.png", "CloseView.png", "CloseViewHover.png"},
        16);
    add(":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/",
        {QString::fromUtf8("icon-\u53cc\u5411\u8bed\u97f3.png"), "SwitchCamera.png"}, 16);
    add(":/CalyxGUIToolkit/Volume/Images/Volume/", {"OpenSound.png", "CloseSound.png"}, 16);
    add(":/CalyxGUIToolkit/Button/Images/Button/", {"Button.png", "ButtonHover.png"}, 24);
    add(":/CalyxDesk/Icon/Images/Public/Icon/", {"Add.png", "Remove.png"}, 16);
    // The PTZ panel's blinking buttons.
    add(":/CalyxDesk/PTZ/Images/Public/Component/PTZ/",
        {"LightOn.png", "LightOff.png", "WiperRight.png", "WiperLeft.png", "Deicing.png", "DeicingRight.png"}, 24);
    // The on-screen cursors; zoom and 3D are sized for their hot spots.
    add(":/CalyxDesk/PTZ/Images/Public/Component/PTZ/",
        {"PtzUpCursor.png", "PtzUpRightCursor.png", "PtzRightCursor.png", "PtzDownRightCursor.png",
         "PtzDownCursor.png", "PtzDownLeftCursor.png", "PtzLeftCursor.png", "PtzUpLeftCursor.png",
         "PtzAutoCursor.png"},
        24);
    add(":/CalyxDesk/PTZ/Images/Public/Component/PTZ/", {"EZoom.png", "3DPosition.png"}, 28);
    // Resource paths must match to the letter, and this prefix has a hyphen the others lack.
    add(":/Calyx-Desk/Images/AlarmForHelp/",
        {"btn-alarmbox-on.png", "btn-alarmbox-close.png", "btn-alarmlight-on.png", "btn-alarmlight-close.png"}, 16);
}

void TestResourceImages::namedImagesLoad()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    // Width and height must both equal the row's size; nothing is scaled.
    QCOMPARE(pixmap.size(), QSize(size, size));
    // Not blank: some pixel is drawn.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The flag stands in both loop conditions, so the first pixel with non-zero alpha ends the
    // whole scan. An image without an alpha channel becomes opaque in the conversion and passes at
    // its first pixel.
    bool bDrawn = false;
    for (int y = 0; y < image.height() && !bDrawn; ++y)
        for (int x = 0; x < image.width() && !bDrawn; ++x)
            bDrawn = qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(bDrawn);
}

void TestResourceImages::loadingAnimationPlays()
{
    QMovie movie(QStringLiteral(":/CalyxDesk/Dialog/Images/Public/Control/Dialog/Loading.gif"));
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() > 1);
    // QMovie reports -1 for an animation that repeats forever.
    QCOMPARE(movie.loopCount(), -1);
    // The frames differ: it is seen to turn.
    QVERIFY(movie.jumpToFrame(0));
    // Kept as a separate image, because the next jump replaces the movie's current one. Jumping
    // decodes directly, without starting the movie.
    const QImage first = movie.currentImage();
    QVERIFY(movie.jumpToFrame(1));
    // A null first image would differ from any real frame and make the comparison below pass for
    // nothing.
    QVERIFY(!first.isNull());
    QVERIFY(movie.currentImage() != first);
}

QTEST_MAIN(TestResourceImages)
#include "tst_ResourceImages.moc"
