// The panel registry: which panels it keeps, under which camera, and which panels
// redraw when one of them changes its camera's shared PTZ state.

#include "PtzScriptedDevice.h"

#include <ui/PTZ/PTZControl.h>
#include <ui/PTZ/PTZControlWnd.h>
#include <ui/PTZ/PTZControlWndMgr.h>

#include <QPushButton>
#include <QtTest>

#include <memory>

using CalyxPlayWindow::CPTZControl;
using CalyxPlayWindow::CPTZControlWnd;
using CalyxPlayWindow::CPTZControlWndMgr;

namespace {

// Panels are entered in a single shared registry under their camera's id, and a change on one of
// them is passed on by asking the registry to update all panels of that camera. The on or off
// state belongs to the camera, while each button shows it only after a refresh. The tests
// therefore set the state first, trigger an update, and then read the button styles to see which
// panels were redrawn.
constexpr int kCameraA = 7;
constexpr int kCameraB = 8;

const QString kOnStyle =
    QStringLiteral("QPushButton{border-image:url(:/CalyxGUIToolkit/Button/Images/Button/ButtonHover.png);}");

// A panel whose command object is bound to the camera; registered on request.
std::unique_ptr<CPTZControlWnd> Panel(calyxdesk::ICamera* pCamera, bool bRegister)
{
    auto pPanel = std::make_unique<CPTZControlWnd>();
    // The camera is set before registering because the registry reads it from the command object
    // at that moment and refuses a panel without one.
    pPanel->GetPTZControl()->SetCurrentCamera(pCamera);
    if (bRegister)
        CPTZControlWndMgr::Instance()->AddPTZControlWnd(pPanel.get());
    return pPanel;
}

// Compares the full style sheet, so it tells what the button shows, not what the camera's state
// is. The two differ until a refresh.
bool IsOn(CPTZControlWnd& panel, const char* pszButton)
{
    auto* pButton = panel.findChild<QPushButton*>(QLatin1String(pszButton));
    return pButton && pButton->styleSheet() == kOnStyle;
}

} // namespace

class TestPTZControlWndMgr : public QObject
{
    Q_OBJECT
private slots:
    void instance_isOneObject();
    void add_data();
    void add();
    void remove();
    void sameCamera_data();
    void sameCamera();
    void rebound_followsNewCamera();
    void callerWithoutCamera_triggersNothing();

private:
    PtzTest::CScriptedDevice m_device;
};

void TestPTZControlWndMgr::instance_isOneObject()
{
    CPTZControlWndMgr* pFirst = CPTZControlWndMgr::Instance();
    QVERIFY(pFirst);
    QCOMPARE(CPTZControlWndMgr::Instance(), pFirst);
}

// An id of 0 makes the test pass no camera at all, while -1 gives a real camera object whose id is
// unusable. Both must be refused, as must channel 0 on an otherwise valid camera.
void TestPTZControlWndMgr::add_data()
{
    QTest::addColumn<int>("iCameraID");   // 0: no camera
    QTest::addColumn<int>("iChannel");
    QTest::addColumn<bool>("bAdded");
    QTest::newRow("valid camera") << kCameraA << 1 << true;
    QTest::newRow("no camera") << 0 << 1 << false;
    QTest::newRow("camera without id") << -1 << 1 << false;
    QTest::newRow("zero channel") << kCameraA << 0 << false;
}

void TestPTZControlWndMgr::add()
{
    QFETCH(int, iCameraID);
    QFETCH(int, iChannel);
    QFETCH(bool, bAdded);
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(iCameraID, iChannel));
    auto pPanel = Panel(iCameraID ? &camera : nullptr, false);
    CPTZControlWndMgr* pMgr = CPTZControlWndMgr::Instance();
    QVERIFY(!pMgr->AddPTZControlWnd(nullptr));
    QCOMPARE(pMgr->AddPTZControlWnd(pPanel.get()), bAdded);
    // RegisteredCameraID answers -1 for a panel without an entry, so a refused add must leave -1
    // and a good one 7.
    QCOMPARE(pMgr->RegisteredCameraID(pPanel.get()), bAdded ? iCameraID : -1);
}

void TestPTZControlWndMgr::remove()
{
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraA));
    auto pPanel = Panel(&camera, true);
    CPTZControlWndMgr* pMgr = CPTZControlWndMgr::Instance();
    QCOMPARE(pMgr->RegisteredCameraID(pPanel.get()), kCameraA);
    QVERIFY(!pMgr->RemovePTZControlWnd(nullptr));
    QVERIFY(pMgr->RemovePTZControlWnd(pPanel.get()));
    QCOMPARE(pMgr->RegisteredCameraID(pPanel.get()), -1);
    QVERIFY(pMgr->RemovePTZControlWnd(pPanel.get()));   // no entry: still not an error

    // A failed add keeps the entry the panel had.
    pMgr->AddPTZControlWnd(pPanel.get());
    // Taking the camera away does not touch the registry by itself: the entry for camera 7 stays
    // until the panel is removed or added again with success.
    pPanel->GetPTZControl()->SetCurrentCamera(nullptr);
    QVERIFY(!pMgr->AddPTZControlWnd(pPanel.get()));
    QCOMPARE(pMgr->RegisteredCameraID(pPanel.get()), kCameraA);
    pMgr->RemovePTZControlWnd(pPanel.get());
}

void TestPTZControlWndMgr::sameCamera_data()
{
    QTest::addColumn<int>("iItem");
    QTest::addColumn<QString>("strButton");
    QTest::newRow("auto pan") << int(CPTZControlWndMgr::ITEM_AUTO_PAN) << "m_pBtnMiddle";
    QTest::newRow("light") << int(CPTZControlWndMgr::ITEM_LIGHT) << "m_pBtnLight";
    QTest::newRow("wiper") << int(CPTZControlWndMgr::ITEM_WIPER) << "m_pBtnWiper";
}

void TestPTZControlWndMgr::sameCamera()
{
    QFETCH(int, iItem);
    QFETCH(QString, strButton);
    const QByteArray button = strButton.toLatin1();
    calyxdesk::Simulation::CSimCamera cameraA(PtzTest::CameraRecord(kCameraA));
    calyxdesk::Simulation::CSimCamera cameraB(PtzTest::CameraRecord(kCameraB));
    auto pFirst = Panel(&cameraA, true);
    auto pSecond = Panel(&cameraA, true);
    auto pOther = Panel(&cameraB, true);
    auto pUnregistered = Panel(&cameraA, false);

    // Both cameras' state is on; only the panels of the changed camera redraw.
    for (CPTZControl* pControl : {pFirst->GetPTZControl(), pOther->GetPTZControl()}) {
        // Set through one panel per camera, yet the second panel on camera A shows it too, because
        // the state is shared by the camera. The setters alone redraw nothing.
        pControl->SetAutoScan(true);
        pControl->SetLight(true);
        pControl->SetWiper(true);
    }
    // The caller is redrawn along with the other panel of camera A. The unregistered panel has the
    // same camera but is not reached, since only the registry is searched.
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pSecond.get(), iItem, -1);
    QVERIFY(IsOn(*pFirst, button));
    QVERIFY(IsOn(*pSecond, button));
    QVERIFY(!IsOn(*pOther, button));
    QVERIFY(!IsOn(*pUnregistered, button));

    // An item without a refresh changes nothing.
    pFirst->GetPTZControl()->SetAutoScan(false);
    pFirst->GetPTZControl()->SetLight(false);
    pFirst->GetPTZControl()->SetWiper(false);
    // Item 2 has no refresh, so the button still shows on although the state is already off. The
    // next call with the real item brings both panels up to date.
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pFirst.get(), 2, -1);
    QVERIFY(IsOn(*pFirst, button));
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pFirst.get(), iItem, -1);
    QVERIFY(!IsOn(*pFirst, button));
    QVERIFY(!IsOn(*pSecond, button));
}

void TestPTZControlWndMgr::rebound_followsNewCamera()
{
    calyxdesk::Simulation::CSimCamera cameraA(PtzTest::CameraRecord(kCameraA));
    calyxdesk::Simulation::CSimCamera cameraB(PtzTest::CameraRecord(kCameraB));
    auto pStays = Panel(&cameraA, true);
    auto pMoves = Panel(&cameraA, true);
    pMoves->GetPTZControl()->SetCurrentCamera(&cameraB);
    // Adding a panel that already has an entry moves it, here from camera 7 to camera 8, instead
    // of keeping both.
    QVERIFY(CPTZControlWndMgr::Instance()->AddPTZControlWnd(pMoves.get()));
    QCOMPARE(CPTZControlWndMgr::Instance()->RegisteredCameraID(pMoves.get()), kCameraB);

    cameraA.GetPTZState()->SetLightOn(true);
    cameraB.GetPTZState()->SetLightOn(true);
    // Both lights are on, so the moved panel's button would light up if the update for camera 7
    // still reached it.
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pStays.get(), CPTZControlWndMgr::ITEM_LIGHT, -1);
    QVERIFY(IsOn(*pStays, "m_pBtnLight"));
    QVERIFY(!IsOn(*pMoves, "m_pBtnLight"));
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pMoves.get(), CPTZControlWndMgr::ITEM_LIGHT, -1);
    QVERIFY(IsOn(*pMoves, "m_pBtnLight"));
}

void TestPTZControlWndMgr::callerWithoutCamera_triggersNothing()
{
    calyxdesk::Simulation::CSimCamera camera(PtzTest::CameraRecord(kCameraA));
    camera.GetPTZState()->SetLightOn(true);
    auto pRegistered = Panel(&camera, true);
    auto pCaller = Panel(&camera, true);
    pCaller->GetPTZControl()->SetCurrentCamera(nullptr);   // entry left, camera gone
    // The caller's entry still names camera 7, but the update goes by the camera the caller has
    // now. With none, the other panel must not be redrawn even though its light is on. A null
    // caller is accepted and does nothing either.
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(pCaller.get(), CPTZControlWndMgr::ITEM_LIGHT, -1);
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(nullptr, CPTZControlWndMgr::ITEM_LIGHT, -1);
    QVERIFY(!IsOn(*pRegistered, "m_pBtnLight"));
}

QTEST_MAIN(TestPTZControlWndMgr)
#include "tst_PTZControlWndMgr.moc"
