// The display window's draw delegates: held once, opened one at a time with the drawing
// callback registered for them, closed and unregistered, the zoom region with its fallback,
// and no callback left for a delegate that is gone.

#include "DigitalZoomFixture.h"

#include <controller/Playback/AbstractPlaybackController.h>
#include <ui/Playback/BasePlayDisplayWnd.h>

#include <QPointer>
#include <QtTest>

#include <memory>

using CalyxPlayWindow::CAbstractPlaybackController;
using CalyxPlayWindow::CBasePlayDisplayWnd;
using ZoomTest::CAbstractDrawDelegate;
using ZoomTest::CDigitalZoomDelegate;
using ZoomTest::SendMouse;

namespace {

constexpr int kZoom = CDigitalZoomDelegate::kDrawTypeDigitalZoom;
// Draw type of the probe delegate under test. The tests also use 2 for a second probe and 9 for a
// type that no delegate has.
constexpr int kOther = 7;
// The controller reports this port and draws with it, and CProbeDelegate::Draw() counts a frame
// only if the port arrives unchanged.
constexpr int kPort = 3;

// A playback as the window sees one: it keeps the drawing callback and may refuse regions.
class CProbeController : public CAbstractPlaybackController
{
public:
    int GetPort() override { return kPort; }
    bool RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int uValue) override
    {
        // A null function is how the window unregisters. A real one is logged with its value,
        // which gives "register 0" in the openDraw rows.
        m_log << (pfnDraw ? QStringLiteral("register %1").arg(uValue) : QStringLiteral("unregister"));
        m_pfnDraw = pfnDraw;
        // Kept beside the function and handed back with every frame, as a drawing library does;
        // the window passes the delegate here.
        m_pUser = pUser;
        return true;
    }
    bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom) override
    {
        // The region is logged even when it is about to be refused, with four significant digits,
        // so 200 / 300 reads "0.6667".
        m_regions << ZoomTest::RegionText({fLeft, fTop, fRight, fBottom});
        return m_bAcceptRegions;
    }
    // One frame as the library draws it.
    void DrawFrame()
    {
        // Without a registered function a frame draws nothing, so tests may call this after an
        // unregister.
        if (m_pfnDraw)
            m_pfnDraw(kPort, nullptr, m_pUser);
    }

    QStringList m_log;
    QStringList m_regions;
    bool m_bAcceptRegions = true;
    Sonivar::DrawFun m_pfnDraw = nullptr;
    void* m_pUser = nullptr;
};

// A delegate that writes what is asked of it into a shared log.
class CProbeDelegate : public CAbstractDrawDelegate
{
public:
    // The log is borrowed and has to outlive the delegate, whose destructor still writes to it.
    // The tests therefore declare the log before the window that may own the delegate.
    CProbeDelegate(int iType, QStringList* pLog, QObject* pParent = nullptr)
        : CAbstractDrawDelegate(pParent), m_iType(iType), m_pLog(pLog)
    {
    }
    ~CProbeDelegate() override { Add(QStringLiteral("deleted")); }
    int GetDrawType() override { return m_iType; }
    bool Open(QWidget* pWindow) override
    {
        // A null window makes opening fail, yet the attempt is still logged.
        m_bOpened = pWindow != nullptr;
        Add(QStringLiteral("open"));
        return m_bOpened;
    }
    void Close() override
    {
        m_bOpened = false;
        Add(QStringLiteral("close"));
    }
    bool IsOpened() override { return m_bOpened; }
    void Start() override { Add(QStringLiteral("start")); }
    void Reset() override { Add(QStringLiteral("reset")); }
    void Draw(int iPort, HDC, void* pUser) override
    {
        // Counts a frame only when both the port and the user pointer came through intact, so a
        // frame meant for another delegate would not be counted.
        if (iPort == kPort && pUser == this)
            ++m_iDrawn;
    }
    int m_iDrawn = 0;

private:
    // Writes the action and then the type, such as "open 7", so a shared log shows the order of
    // calls across delegates.
    void Add(const QString& strWhat) { m_pLog->append(QStringLiteral("%1 %2").arg(strWhat).arg(m_iType)); }
    int m_iType;
    QStringList* m_pLog;
    bool m_bOpened = false;
};

} // namespace

// Most tests put a CBasePlayDisplayWnd between a probe controller and probe delegates and compare
// the two logs, which show what the window asked of each side and in which order. Where the region
// itself matters, the real zoom delegate takes the probe's place.
class TestBasePlayDisplayWnd : public QObject
{
    Q_OBJECT

private slots:
    void constructionAndStores()
    {
        CBasePlayDisplayWnd window;
        QCOMPARE(window.frameShape(), QFrame::NoFrame);
        QVERIFY(!window.GetMenu());
        QVERIFY(!window.GetPlaybackController());
        // Starts at -1 so that a size left unwritten could not pass for the expected 0 x 0.
        int iWidth = -1;
        int iHeight = -1;
        window.GetPictureSize(&iWidth, &iHeight);
        QCOMPARE(QSize(iWidth, iHeight), QSize(0, 0));
        auto pController = std::make_unique<CProbeController>();
        window.SetPlaybackController(pController.get());
        QCOMPARE(window.GetPlaybackController(), pController.get());
        // The controller is destroyed while the window still refers to it; from then on the window
        // has to report null and not a dangling pointer.
        pController.reset();
        QVERIFY(!window.GetPlaybackController());
        QVERIFY(!window.IsDrawOpened(kZoom));
    }

    // The picture size follows the widget, each change signalled.
    void pictureSizeFollowsTheWidget()
    {
        CBasePlayDisplayWnd window;
        QSignalSpy changed(&window, &CBasePlayDisplayWnd::SignalPlaybackDisplayWndSizeChanged);
        // Sized before it is shown: Qt holds back the resize event of a hidden widget until it is
        // shown, so one change is expected here and not two.
        window.resize(640, 360);
        window.show();
        QTRY_COMPARE(changed.count(), 1);
        int iWidth = 0;
        int iHeight = 0;
        window.GetPictureSize(&iWidth, &iHeight);
        QCOMPARE(QSize(iWidth, iHeight), QSize(640, 360));
        window.resize(200, 100);
        QTRY_COMPARE(changed.count(), 2);
        window.GetPictureSize(&iWidth, &iHeight);
        QCOMPARE(QSize(iWidth, iHeight), QSize(200, 100));
    }

    // Held once: the second add keeps one entry and one set of connections.
    void sameDelegateTwice()
    {
        CBasePlayDisplayWnd window;
        CProbeController controller;
        window.SetPlaybackController(&controller);
        auto* pZoom = new CDigitalZoomDelegate(&window);
        QVERIFY(window.AddDrawDelegate(pZoom));
        QVERIFY(window.AddDrawDelegate(pZoom));
        QCOMPARE(window.FindDrawDelegate(kZoom), pZoom);
        QVERIFY(!window.FindDrawDelegate(kOther));
        // Emitted once by hand; a second set of connections would put the region into the
        // controller's log twice.
        emit pZoom->SignalDigitalZoomRegion(0.1f, 0.2f, 0.5f, 0.6f);
        QCOMPARE(controller.m_regions, QStringList{QStringLiteral("0.1,0.2,0.5,0.6")});
        controller.m_log.clear();
        // Closing everything unregisters once per held delegate, so a single entry shows that the
        // delegate is held once.
        window.OnCloseAllDraw();
        QCOMPARE(controller.m_log, QStringList{QStringLiteral("unregister")});
    }

    void openDraw_data()
    {
        QTest::addColumn<bool>("withController");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("delegateLog");
        QTest::addColumn<QStringList>("controllerLog");
        // Without a controller nothing happens at all: no delegate is even closed.
        QTest::newRow("no controller") << false << kOther << QStringList{} << QStringList{};
        // Every draw is closed first, then the one asked for is registered and opened.
        QTest::newRow("with a controller")
            << true << kOther << QStringList{"close 2", "close 7", "open 7"}
            << QStringList{"unregister", "unregister", "register 0"};
        // An unknown type still closes every draw before it turns out that there is nothing to
        // open.
        QTest::newRow("no delegate of the type")
            << true << 9 << QStringList{"close 2", "close 7"} << QStringList{"unregister", "unregister"};
    }
    void openDraw()
    {
        QFETCH(bool, withController);
        QFETCH(int, type);
        QFETCH(QStringList, delegateLog);
        QFETCH(QStringList, controllerLog);
        QStringList log;
        CBasePlayDisplayWnd window;
        CProbeController controller;
        if (withController)
            window.SetPlaybackController(&controller);
        // Created without a parent, so the test deletes both probes itself at the end, while the
        // window still exists.
        auto* pFirst = new CProbeDelegate(2, &log);
        auto* pSecond = new CProbeDelegate(kOther, &log);
        window.AddDrawDelegate(pFirst);
        window.AddDrawDelegate(pSecond);
        window.OpenDraw(type);
        QCOMPARE(log, delegateLog);
        QCOMPARE(controller.m_log, controllerLog);
        // Taken from the expected log, so each row also fixes whether type 7 is open and how many
        // of the two frames it receives.
        const bool bOpened = delegateLog.contains(QStringLiteral("open 7"));
        QCOMPARE(window.IsDrawOpened(kOther), bOpened);
        // The registered callback hands each frame to that delegate only.
        controller.DrawFrame();
        controller.DrawFrame();
        QCOMPARE(pSecond->m_iDrawn, bOpened ? 2 : 0);
        QCOMPARE(pFirst->m_iDrawn, 0);
        delete pFirst;
        delete pSecond;
    }

    void drawCallbackWithoutDelegate()
    {
        QStringList log;
        CProbeDelegate delegate(kOther, &log);
        // A null user pointer has to be ignored; the next call, with a delegate, must draw exactly
        // once.
        CBasePlayDisplayWnd::DrawCallback(kPort, nullptr, nullptr);
        CBasePlayDisplayWnd::DrawCallback(kPort, nullptr, &delegate);
        QCOMPARE(delegate.m_iDrawn, 1);
    }

    void closeAndReset_data()
    {
        QTest::addColumn<bool>("withController");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("delegateLog");
        QTest::addColumn<QStringList>("controllerLog");
        QTest::newRow("close") << true << kOther << QStringList{"close 7", "reset 7"} << QStringList{"unregister"};
        // Unlike opening, closing and resetting still reach the delegate without a controller;
        // only the unregister drops out.
        QTest::newRow("close without controller")
            << false << kOther << QStringList{"close 7", "reset 7"} << QStringList{};
        QTest::newRow("unknown type") << true << 9 << QStringList{} << QStringList{};
    }
    void closeAndReset()
    {
        QFETCH(bool, withController);
        QFETCH(int, type);
        QFETCH(QStringList, delegateLog);
        QFETCH(QStringList, controllerLog);
        QStringList log;
        CBasePlayDisplayWnd window;
        CProbeController controller;
        if (withController)
            window.SetPlaybackController(&controller);
        // Owned by the window, which is declared after the log, so the "deleted" entry is still
        // written to a living list.
        window.AddDrawDelegate(new CProbeDelegate(kOther, &log, &window));
        window.CloseDraw(type);
        window.ResetDrawDelegate(type);
        QCOMPARE(log, delegateLog);
        QCOMPARE(controller.m_log, controllerLog);
    }

    // A refused region forgets the selection and shows the full picture.
    void zoomRegion_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<bool>("fullView");
        // The drag below runs from (40,30) to (300,200) in a 400 x 300 window: 40/400 and 30/300
        // give 0.1 and 0.1, 300/400 and 200/300 give 0.75 and 0.6667.
        QTest::newRow("accepted") << true << QStringList{"0.1,0.1,0.75,0.6667"} << false;
        // After the refusal a second region with -1 in all four places follows, the request for
        // the full picture.
        QTest::newRow("refused") << false << QStringList{"0.1,0.1,0.75,0.6667", "-1,-1,-1,-1"} << true;
    }
    void zoomRegion()
    {
        QFETCH(bool, accepted);
        QFETCH(QStringList, regions);
        QFETCH(bool, fullView);
        CBasePlayDisplayWnd window;
        window.resize(400, 300);
        CProbeController controller;
        controller.m_bAcceptRegions = accepted;
        window.SetPlaybackController(&controller);
        auto* pZoom = new CDigitalZoomDelegate(&window);
        window.AddDrawDelegate(pZoom);
        window.OpenDraw(kZoom);
        QVERIFY(window.IsDrawOpened(kZoom));
        // Drops whatever opening may have set, so the list holds only what the drag causes.
        controller.m_regions.clear();
        SendMouse(window, QEvent::MouseButtonPress, QPointF(40, 30), Qt::LeftButton, Qt::LeftButton);
        SendMouse(window, QEvent::MouseMove, QPointF(300, 200), Qt::NoButton, Qt::LeftButton);
        SendMouse(window, QEvent::MouseButtonRelease, QPointF(300, 200), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(controller.m_regions, regions);
        QCOMPARE(pZoom->IsFullView(), fullView);
        // A refused region ends the selection but not the zoom mode: the delegate stays open for
        // the next drag.
        QVERIFY(pZoom->IsOpened());
    }

    // A delegate that goes takes the callback with it; the window's own teardown closes
    // and unregisters before its delegates are deleted.
    void noCallbackForAGoneDelegate()
    {
        QStringList log;
        CProbeController controller;
        {
            auto pWindow = std::make_unique<CBasePlayDisplayWnd>();
            pWindow->SetPlaybackController(&controller);
            // Has no parent, so it can be deleted on its own while it is the one registered for
            // drawing.
            auto* pLoose = new CProbeDelegate(2, &log);
            pWindow->AddDrawDelegate(pLoose);
            pWindow->AddDrawDelegate(new CProbeDelegate(kOther, &log, pWindow.get()));
            pWindow->OpenDraw(2);
            QCOMPARE(controller.m_pUser, pLoose);
            // Deleted without being closed first; the window has to notice, unregister the
            // callback that carries this pointer and forget the delegate.
            delete pLoose;
            QCOMPARE(controller.m_log.last(), QStringLiteral("unregister"));
            QVERIFY(!controller.m_pfnDraw);
            QVERIFY(!pWindow->FindDrawDelegate(2));

            pWindow->OpenDraw(kOther);
            QVERIFY(controller.m_pfnDraw);
            // Both logs are emptied just before the scope ends, so what follows was written by the
            // window's destruction alone.
            log.clear();
            controller.m_log.clear();
        }
        // "close 7" must stand before "deleted 7": the window closes the delegate itself, before
        // Qt deletes its children.
        QCOMPARE(log, (QStringList{"close 7", "deleted 7"}));
        QVERIFY(!controller.m_pfnDraw);
        // Asks only that an unregister took place, without fixing how many the teardown sends.
        QVERIFY(controller.m_log.contains(QStringLiteral("unregister")));
    }
};

QTEST_MAIN(TestBasePlayDisplayWnd)
#include "tst_BasePlayDisplayWnd.moc"
