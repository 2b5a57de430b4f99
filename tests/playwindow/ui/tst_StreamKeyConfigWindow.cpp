// The stream-key window: the key's characters, verification through the
// camera, the compact button and its pop-up.

#include <ui/StreamKeyConfigWindow.h>

#include <calyxdesk/ISkyletCamera.h>
#include <calyxguitoolkit/PasswordLineEdit.h>
#include <calyxguitoolkit/PushButton.h>
#include <calyxguitoolkit/ToolTip.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <vector>

using CalyxPlayWindow::CStreamKeyConfigWindow;

namespace {

// Compared word for word with the tool tip the window shows, so a change of wording there must be
// repeated here.
const char kBadCharacters[] = "Only the numeric and letter are valid.";
const char kWrongKey[] = "Stream key is not correct.";

// A cloud camera whose device holds one key.
class CFakeSkyletCamera : public calyxdesk::ISkyletCamera
{
public:
    // Hands out the stored key, which is independent of the device's key: a test can set either
    // one alone.
    std::string GetStreamKey() const override { return m_strStored; }
    // Logs each key before comparing it, so a test can tell a refused key from one that was never
    // sent.
    bool VerifyStreamKey(const std::string& strKey) const override
    {
        m_vecVerified.push_back(strKey);
        return strKey == m_strDeviceKey;
    }
    // Counts the calls as well as keeping the values, so a test can prove that a refused key was
    // not stored.
    void SetStreamKey(const std::string& strKey, bool bRemember) override
    {
        m_strStored = strKey;
        m_bRemembered = bRemember;
        ++m_iStoreCount;
    }

    std::string m_strDeviceKey;
    std::string m_strStored;
    bool m_bRemembered = false;
    int m_iStoreCount = 0;
    // Mutable because VerifyStreamKey is const and still has to write its log.
    mutable std::vector<std::string> m_vecVerified;
};

CalyxGUIToolkit::CPasswordLineEdit* KeyEdit(CStreamKeyConfigWindow& window)
{
    return window.findChild<CalyxGUIToolkit::CPasswordLineEdit*>(QStringLiteral("m_pLineEditStreamKey"));
}

QAbstractButton* Button(CStreamKeyConfigWindow& window, const char* pszName)
{
    return window.findChild<QAbstractButton*>(QLatin1String(pszName));
}

QStackedWidget* Pages(CStreamKeyConfigWindow& window)
{
    return window.findChild<QStackedWidget*>(QStringLiteral("m_pStackedWidget"));
}

// The last tip text is shared by all windows and outlives a test. Emptying it right before a click
// makes LastText() speak for that click alone.
void ForgetTip()
{
    CalyxGUIToolkit::CToolTip::ShowText(QPoint(), QString());
}

} // namespace

// Plays the window in its two roles: as an overlay on a video tile, and as the pop-up that a small
// overlay opens from its compact button. The key travels from the line edit through the character
// check to the camera's verification. Once accepted, it is stored, the window hides and the signal
// goes out. The fake camera, the tool tip text and a signal spy show how far a key got.
class TestStreamKeyConfigWindow : public QObject
{
    Q_OBJECT
private slots:
    void formAfterConstruction();
    void keyField_isMaskedAndKeepsItsText();
    void okButton_data();
    void okButton();
    void okButton_withoutCameraDoesNothing();
    void setCamera_loadsStoredKey();
    void fitToParent_data();
    void fitToParent();
    void popup_opensBesideTheButton_data();
    void popup_opensBesideTheButton();
    void popup_acceptedKeyHidesBothAndSignalsOnce();
};

void TestStreamKeyConfigWindow::formAfterConstruction()
{
    QWidget tile;
    CStreamKeyConfigWindow overlay(1, &tile, false);
    QCOMPARE(overlay.objectName(), QStringLiteral("UiStreamKeyConfigWindow"));
    // Page 0 is the full form with the key field; page 1 has just the compact button.
    QCOMPARE(Pages(overlay)->currentIndex(), 0);
    auto* pLabel = overlay.findChild<QLabel*>(QStringLiteral("m_pLabelInfo"));
    QVERIFY(pLabel != nullptr);
    QCOMPARE(pLabel->text(), QStringLiteral("The video is encrypted, please input the stream key to view the video."));
    QCOMPARE(pLabel->styleSheet(), QStringLiteral("color: rgb(255, 255, 255);"));
    QCOMPARE(KeyEdit(overlay)->placeholderText(), QStringLiteral("Stream Key"));
    QCOMPARE(Button(overlay, "m_pBtnOK")->text(), QStringLiteral("OK"));
    QCOMPARE(Button(overlay, "m_pBtnStreamKey")->text(), QStringLiteral("Stream Key"));

    // The last argument turns the window into a pop-up: a frameless top-level window with black
    // label text, where the overlay uses white.
    CStreamKeyConfigWindow popup(1, nullptr, true);
    QVERIFY(popup.windowFlags().testFlag(Qt::Popup));
    QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("m_pLabelInfo"))->styleSheet(),
             QStringLiteral("color: rgb(0, 0, 0);"));
}

void TestStreamKeyConfigWindow::keyField_isMaskedAndKeepsItsText()
{
    QWidget tile;
    tile.resize(400, 300);
    CStreamKeyConfigWindow overlay(1, &tile, false);
    overlay.FitToParent();
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));

    QLineEdit* pEdit = KeyEdit(overlay);
    QCOMPARE(pEdit->echoMode(), QLineEdit::Password);
    QVERIFY(!pEdit->dragEnabled());
    QCOMPARE(pEdit->contextMenuPolicy(), Qt::NoContextMenu);

    // Typing goes through the key validator: only letters and digits enter.
    pEdit->setFocus();
    // The validator drops the hyphen and the blank while typing, which leaves "abc1".
    QTest::keyClicks(pEdit, QStringLiteral("ab-c 1"));
    QCOMPARE(pEdit->text(), QStringLiteral("abc1"));

    // A known text on the clipboard shows whether copying got through. Cut has to fail twice over:
    // it may neither fill the clipboard nor delete the key.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    pEdit->selectAll();
    QTest::keySequence(pEdit, QKeySequence::Copy);
    QTest::keySequence(pEdit, QKeySequence::Cut);
    pEdit->copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(pEdit->text(), QStringLiteral("abc1"));
}

void TestStreamKeyConfigWindow::okButton_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("deviceKey");
    // False means the character check stops the key before the camera is asked.
    QTest::addColumn<bool>("verifyAsked");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("letters and digits, right") << "Abc123" << "Abc123" << true << "" << true;
    QTest::newRow("letters and digits, wrong") << "Abc123" << "Abc124" << true << kWrongKey << false;
    QTest::newRow("hyphen") << "ab-12" << "ab-12" << false << kBadCharacters << false;
    QTest::newRow("blank") << "ab 12" << "ab 12" << false << kBadCharacters << false;
    // The device key is the same word without its non-ASCII letter, so a conversion that silently
    // lost the letter would produce a matching key. The row expects a refusal before that can
    // happen.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("schl\xc3\xbcssel") << "schlssel" << false
                                     << kBadCharacters << false;
    // An empty key passes the character check, as it has no bad character, and the camera decides.
    QTest::newRow("empty, verified") << "" << "" << true << "" << true;
    QTest::newRow("empty, refused") << "" << "k1" << true << kWrongKey << false;
}

void TestStreamKeyConfigWindow::okButton()
{
    QFETCH(QString, key);
    QFETCH(QString, deviceKey);
    QFETCH(bool, verifyAsked);
    QFETCH(QString, tip);
    QFETCH(bool, accepted);

    QWidget tile;
    tile.resize(400, 300);
    CStreamKeyConfigWindow overlay(1, &tile, false);
    CFakeSkyletCamera camera;
    camera.m_strDeviceKey = deviceKey.toStdString();
    overlay.SetCamera(&camera);
    overlay.FitToParent();
    overlay.show();
    tile.show();
    QSignalSpy spyCorrect(&overlay, &CStreamKeyConfigWindow::SignalStreamKeyCorrect);

    // A stored key enters without the validator, so the check at OK matters.
    KeyEdit(overlay)->setText(key);
    // Comes after the set-up and directly before the click, so the rows that expect an empty tip
    // are not misled by an earlier row.
    ForgetTip();
    Button(overlay, "m_pBtnOK")->click();

    QCOMPARE(camera.m_vecVerified.size(), size_t(verifyAsked ? 1 : 0));
    if (verifyAsked)
        QCOMPARE(QString::fromStdString(camera.m_vecVerified.front()), key);
    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), tip);
    QCOMPARE(spyCorrect.count(), accepted ? 1 : 0);
    // The window hides on success only; after a refusal it stays open with the key still in the
    // field for correction.
    QCOMPARE(overlay.isHidden(), accepted);
    QCOMPARE(camera.m_iStoreCount, accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(QString::fromStdString(camera.m_strStored), key);
        // An accepted key is stored with the remember flag set.
        QVERIFY(camera.m_bRemembered);
    } else {
        QCOMPARE(KeyEdit(overlay)->text(), key);
    }
}

void TestStreamKeyConfigWindow::okButton_withoutCameraDoesNothing()
{
    QWidget tile;
    CStreamKeyConfigWindow overlay(1, &tile, false);
    overlay.show();
    QSignalSpy spyCorrect(&overlay, &CStreamKeyConfigWindow::SignalStreamKeyCorrect);
    // The hyphen would normally bring up the bad-characters tip. None appears, so the missing
    // camera is noticed before the characters are checked.
    KeyEdit(overlay)->setText(QStringLiteral("a-b"));
    ForgetTip();
    Button(overlay, "m_pBtnOK")->click();
    Button(overlay, "m_pBtnStreamKey")->click();
    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), QString());
    QCOMPARE(spyCorrect.count(), 0);
    // The compact button creates no pop-up either while there is no camera.
    QVERIFY(overlay.GetPopup() == nullptr);
    QVERIFY(!overlay.isHidden());
}

void TestStreamKeyConfigWindow::setCamera_loadsStoredKey()
{
    QWidget tile;
    CStreamKeyConfigWindow overlay(1, &tile, false);
    CFakeSkyletCamera camera;
    camera.m_strStored = "Stored9";
    overlay.SetCamera(&camera);
    QCOMPARE(KeyEdit(overlay)->text(), QStringLiteral("Stored9"));
    // A null camera leaves the text.
    overlay.SetCamera(nullptr);
    QCOMPARE(KeyEdit(overlay)->text(), QStringLiteral("Stored9"));
}

void TestStreamKeyConfigWindow::fitToParent_data()
{
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<int>("page");
    // The full form needs at least 260 x 140. One pixel less in either direction, 259 wide or 139
    // high, is enough to switch to the compact page.
    QTest::newRow("259 x 200") << QSize(259, 200) << 1;
    QTest::newRow("260 x 140") << QSize(260, 140) << 0;
    QTest::newRow("300 x 139") << QSize(300, 139) << 1;
    QTest::newRow("640 x 480") << QSize(640, 480) << 0;
}

void TestStreamKeyConfigWindow::fitToParent()
{
    QFETCH(QSize, fitted);
    QFETCH(int, page);
    QWidget tile;
    // The overlay keeps one pixel free on each side, so the tile is made two pixels larger than
    // the size under test.
    tile.resize(fitted + QSize(2, 2));
    CStreamKeyConfigWindow overlay(1, &tile, false);
    overlay.FitToParent();
    QCOMPARE(overlay.geometry(), QRect(QPoint(1, 1), fitted));
    QCOMPARE(Pages(overlay)->currentIndex(), page);
}

void TestStreamKeyConfigWindow::popup_opensBesideTheButton_data()
{
    // Size of the top-level window; the tile is 200 x 100 in both rows. A window of that same size
    // has no room for the 280 x 160 pop-up, neither to the right nor below.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("bottomAligned");
    QTest::newRow("room right and below") << QSize(1000, 800) << false << false;
    QTest::newRow("near the right and bottom edges") << QSize(200, 100) << true << true;
}

void TestStreamKeyConfigWindow::popup_opensBesideTheButton()
{
    QFETCH(QSize, window);
    QFETCH(bool, left);
    QFETCH(bool, bottomAligned);

    QWidget topLevel;
    topLevel.setGeometry(QRect(QPoint(50, 60), window));
    QWidget tile(&topLevel);
    // Leaves 198 x 98 for the overlay, below the limit for the full form, so the compact button is
    // showing.
    tile.setGeometry(0, 0, 200, 100);
    CStreamKeyConfigWindow overlay(1, &tile, false);
    CFakeSkyletCamera camera;
    camera.m_strStored = "K1";
    overlay.SetCamera(&camera);
    overlay.FitToParent();
    QCOMPARE(Pages(overlay)->currentIndex(), 1);
    overlay.show();
    topLevel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&topLevel));

    QAbstractButton* pButton = Button(overlay, "m_pBtnStreamKey");
    pButton->click();
    CStreamKeyConfigWindow* pPopup = overlay.GetPopup();
    QVERIFY(pPopup != nullptr);
    QVERIFY(pPopup->isVisible());
    QCOMPARE(pPopup->size(), QSize(280, 160));
    // The pop-up receives the overlay's camera and loads the stored key from it.
    QCOMPARE(KeyEdit(*pPopup)->text(), QStringLiteral("K1"));

    const QPoint ptButton = pButton->mapToGlobal(pButton->rect().topRight());
    // To the right, the pop-up starts 6 pixels after the button's last column. To the left, 292 is
    // the pop-up's 280 plus 12: with the button's left edge at x = 500, iX is 213 and the pop-up
    // ends at 492, clear of the button.
    const int iX = left ? ptButton.x() + 6 - (pButton->width() + 292) : ptButton.x() + 6;
    // Bottom alignment puts both lower edges on one line: a button 30 high at y = 100 ends at 129,
    // and a pop-up 160 high placed at -30 ends there too.
    const int iY = bottomAligned ? ptButton.y() + pButton->height() - 160 : ptButton.y();
    QCOMPARE(pPopup->pos(), QPoint(iX, iY));
    if (left)
        QVERIFY(pPopup->geometry().right() < pButton->mapToGlobal(QPoint(0, 0)).x());
    if (bottomAligned)
        QCOMPARE(pPopup->geometry().bottom(), pButton->mapToGlobal(pButton->rect().bottomLeft()).y());

    // The second press reuses the pop-up.
    pPopup->hide();
    pButton->click();
    // The same object again, so a caller may keep the pointer from GetPopup() across openings.
    QCOMPARE(overlay.GetPopup(), pPopup);
}

void TestStreamKeyConfigWindow::popup_acceptedKeyHidesBothAndSignalsOnce()
{
    QWidget tile;
    tile.resize(200, 100);
    CStreamKeyConfigWindow overlay(1, &tile, false);
    CFakeSkyletCamera camera;
    camera.m_strDeviceKey = "Right1";
    overlay.SetCamera(&camera);
    overlay.FitToParent();
    overlay.show();
    tile.show();
    // The spy listens to the overlay although the key is entered in the pop-up: the owner of the
    // overlay should not need to know about the pop-up.
    QSignalSpy spyCorrect(&overlay, &CStreamKeyConfigWindow::SignalStreamKeyCorrect);

    Button(overlay, "m_pBtnStreamKey")->click();
    CStreamKeyConfigWindow* pPopup = overlay.GetPopup();
    QVERIFY(pPopup != nullptr && pPopup->isVisible());
    KeyEdit(*pPopup)->setText(QStringLiteral("Right1"));
    Button(*pPopup, "m_pBtnOK")->click();

    QVERIFY(pPopup->isHidden());
    // Success in the pop-up also closes the overlay behind it, and the overlay passes the signal
    // on once, not once for each window.
    QVERIFY(overlay.isHidden());
    QCOMPARE(spyCorrect.count(), 1);
    QCOMPARE(camera.m_strStored, std::string("Right1"));
}

QTEST_MAIN(TestStreamKeyConfigWindow)
#include "tst_StreamKeyConfigWindow.moc"
