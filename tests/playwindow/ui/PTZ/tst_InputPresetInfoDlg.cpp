// The preset input dialog: the name and number forms, the blank-name tip, the
// preset list, the keys that confirm, and that confirming leaves it open.

#include <ui/PTZ/InputPresetInfoDlg.h>

#include <calyxguitoolkit/ComboBox.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/ValidateLineEdit.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using CalyxPlayWindow::CInputPresetInfoDlg;

namespace {

// Tip expected when a blank name is confirmed. nameForm compares it with the last tip text, so a
// change of wording in the dialog has to be repeated here.
const char kEmptyName[] = "Name cannot be empty.";

// Looks the edit up by object name and type, so it gives null if either changes in the dialog.
// form() checks both lookups for null; the other tests use the results directly.
CalyxGUIToolkit::CValidateLineEdit* NameEdit(CInputPresetInfoDlg& dialog)
{
    return dialog.findChild<CalyxGUIToolkit::CValidateLineEdit*>(QStringLiteral("m_pEditName"));
}

CalyxGUIToolkit::CComboBox* PresetBox(CInputPresetInfoDlg& dialog)
{
    return dialog.findChild<CalyxGUIToolkit::CComboBox*>(QStringLiteral("m_pPresetComboBox"));
}

} // namespace

// Each test builds its own dialog, shown only where keys, clicks or screen positions matter. The
// tool tip is what the tests share, which is why init() resets it.
class TestInputPresetInfoDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void form_data();
    void form();
    void nameForm_data();
    void nameForm();
    void numberForm_emitsChosenNumber_data();
    void numberForm_emitsChosenNumber();
    void presetList();
    void confirmKeys_data();
    void confirmKeys();
    void confirmButton_leavesDialogOpen();
    void nameLimit_data();
    void nameLimit();
};

void TestInputPresetInfoDlg::init()
{
    // The last tip text outlives the dialog that raised it. Without this, a tip left by a
    // blank-name row would fail the tests that expect no tip.
    CalyxGUIToolkit::CToolTip::HideText();
}

void TestInputPresetInfoDlg::form_data()
{
    QTest::addColumn<bool>("bShowNumber");
    QTest::newRow("name form") << false;
    QTest::newRow("number form") << true;
}

void TestInputPresetInfoDlg::form()
{
    QFETCH(bool, bShowNumber);
    CInputPresetInfoDlg dialog(nullptr, bShowNumber);
    // The size is the same for both forms: switching between name and number hides widgets without
    // shrinking the dialog.
    QCOMPARE(dialog.size(), QSize(324, 160));
    QVERIFY(NameEdit(dialog) && PresetBox(dialog));
    auto* pNameLabel = dialog.findChild<QLabel*>(QStringLiteral("labelName"));
    auto* pPresetLabel = dialog.findChild<QLabel*>(QStringLiteral("m_pPresetlabel"));
    QVERIFY(pNameLabel && pPresetLabel);
    QCOMPARE(pNameLabel->text(), QStringLiteral("Name:"));
    QCOMPARE(pPresetLabel->text(), QStringLiteral("Preset:"));
    QCOMPARE(pNameLabel->buddy(), static_cast<QWidget*>(NameEdit(dialog)));
    // Equal minimum and maximum widths pin the label at 90 pixels.
    QCOMPARE(pNameLabel->minimumWidth(), 90);
    QCOMPARE(pNameLabel->maximumWidth(), 90);
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells the widgets hidden on purpose from those merely waiting for their parent.
    QCOMPARE(pNameLabel->isHidden(), bShowNumber);
    QCOMPARE(NameEdit(dialog)->isHidden(), bShowNumber);
    QCOMPARE(pPresetLabel->isHidden(), !bShowNumber);
    QCOMPARE(PresetBox(dialog)->isHidden(), !bShowNumber);
    QVERIFY(NameEdit(dialog)->text().isEmpty());
}

void TestInputPresetInfoDlg::nameForm_data()
{
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<bool>("bEmits");
    QTest::addColumn<QString>("strName");
    // The last column is what GetNameText() returns after the attempt. Outer blanks are cut and
    // inner ones kept: "  Loading bay " becomes "Loading bay", and three blanks become an empty
    // name, which is refused.
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blanks only") << "   " << false << "";
    QTest::newRow("name") << "Gate" << true << "Gate";
    QTest::newRow("name in blanks") << "  Loading bay " << true << "Loading bay";
}

void TestInputPresetInfoDlg::nameForm()
{
    QFETCH(QString, strTyped);
    QFETCH(bool, bEmits);
    QFETCH(QString, strName);
    CInputPresetInfoDlg dialog(nullptr, false);
    dialog.SetNameText(strTyped);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy spy(&dialog, &CInputPresetInfoDlg::ClickedOKSig);
    dialog.ClickedOKBtn();
    QCOMPARE(spy.count(), bEmits ? 1 : 0);
    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), bEmits ? QString() : QString::fromLatin1(kEmptyName));
    QCOMPARE(dialog.GetNameText(), strName);
    if (bEmits) {
        QCOMPARE(spy.front().at(0).toString(), strName);
        // The name form has no preset to report, so the number argument stays 0.
        QCOMPARE(spy.front().at(1).toInt(), 0);
        // The third argument is the edit's top left corner in screen coordinates, so the expected
        // point is mapped from the edit while the window is up.
        QCOMPARE(spy.front().at(2).toPoint(), NameEdit(dialog)->mapToGlobal(QPoint(0, 0)));
    }
}

void TestInputPresetInfoDlg::numberForm_emitsChosenNumber_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<int>("iIndex");
    // The signal carries the zero-based row, not the number on the label: row 11 reads "Preset 12"
    // and is sent as 11. An empty name is no obstacle in this form, and a given name is passed
    // along.
    QTest::newRow("first preset, no name") << "" << 0;
    QTest::newRow("preset 12, no name") << "" << 11;
    QTest::newRow("last preset, name given") << "Yard" << 255;
}

void TestInputPresetInfoDlg::numberForm_emitsChosenNumber()
{
    QFETCH(QString, strName);
    QFETCH(int, iIndex);
    CInputPresetInfoDlg dialog(nullptr, true);
    dialog.SetNameText(strName);
    PresetBox(dialog)->setCurrentIndex(iIndex);
    QSignalSpy spy(&dialog, &CInputPresetInfoDlg::ClickedOKSig);
    dialog.ClickedOKBtn();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.front().at(0).toString(), strName);
    QCOMPARE(spy.front().at(1).toInt(), iIndex);
    QVERIFY(CalyxGUIToolkit::CToolTip::LastText().isEmpty());
}

void TestInputPresetInfoDlg::presetList()
{
    CInputPresetInfoDlg dialog(nullptr, true);
    CalyxGUIToolkit::CComboBox* pBox = PresetBox(dialog);
    QCOMPARE(pBox->count(), 256);
    // Labels count from 1 and are padded to two digits: row 8 gives "Preset 09", row 9 "Preset
    // 10", row 99 "Preset 100". The item data keeps the zero-based row, the same base as the
    // number in ClickedOKSig.
    const struct
    {
        int iRow;
        const char* pszText;
    } rows[] = {{0, "Preset 01"}, {8, "Preset 09"}, {9, "Preset 10"}, {99, "Preset 100"}, {255, "Preset 256"}};
    for (const auto& row : rows) {
        QCOMPARE(pBox->itemText(row.iRow), QString::fromLatin1(row.pszText));
        QCOMPARE(pBox->itemData(row.iRow, Qt::UserRole), QVariant(row.iRow));
    }
}

void TestInputPresetInfoDlg::confirmKeys_data()
{
    QTest::addColumn<int>("iKey");
    QTest::addColumn<int>("iModifiers");
    QTest::addColumn<bool>("bConfirms");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Select") << int(Qt::Key_Select) << int(Qt::NoModifier) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    // Escape closes a QDialog by default, so confirmKeys checks that the dialog is still visible
    // only for the keys that confirm.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void TestInputPresetInfoDlg::confirmKeys()
{
    QFETCH(int, iKey);
    QFETCH(int, iModifiers);
    QFETCH(bool, bConfirms);
    CInputPresetInfoDlg dialog(nullptr, false);
    dialog.SetNameText(QStringLiteral("Gate"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy spy(&dialog, &CInputPresetInfoDlg::ClickedOKSig);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Sent as the window system would: Key_Select has no text QTest could make up.
    QKeyEvent press(QEvent::KeyPress, iKey, Qt::KeyboardModifiers(iModifiers));
    // sendEvent delivers at once, so the spy can be read on the next line without running the
    // event loop.
    QApplication::sendEvent(&dialog, &press);
    QCOMPARE(spy.count(), bConfirms ? 1 : 0);
    if (bConfirms) {
        QCOMPARE(spy.front().at(0).toString(), QStringLiteral("Gate"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
    }
}

void TestInputPresetInfoDlg::confirmButton_leavesDialogOpen()
{
    CInputPresetInfoDlg dialog(nullptr, false);
    dialog.SetNameText(QStringLiteral("Gate"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy spy(&dialog, &CInputPresetInfoDlg::ClickedOKSig);
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.GetOKBtn(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Confirming emits the signal without calling accept(), which would hide the dialog and emit
    // finished.
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);

    // The receiver closes it once it took the input.
    connect(&dialog, &CInputPresetInfoDlg::ClickedOKSig, &dialog, &QDialog::accept);
    // With accept() connected, the same click now also closes the dialog, which has to be shown
    // again before Cancel can be clicked.
    QTest::mouseClick(dialog.GetOKBtn(), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Cancel still rejects.
    dialog.show();
    QTest::mouseClick(dialog.GetCancelBtn(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Two clicks on OK gave two signals; Cancel added none.
    QCOMPARE(spy.count(), 2);
}

void TestInputPresetInfoDlg::nameLimit_data()
{
    QTest::addColumn<int>("iLimit");   // 0: the default
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<QString>("strKept");
    // Typing 70 characters leaves the first 64, and the surplus is dropped without clearing the
    // field.
    QTest::newRow("default takes 64") << 0 << QString(70, QChar('a')) << QString(64, QChar('a'));
    QTest::newRow("device limit 16") << 16 << QString(20, QChar('b')) << QString(16, QChar('b'));
    QTest::newRow("device limit 32, shorter name") << 32 << "Dock 2" << "Dock 2";
}

void TestInputPresetInfoDlg::nameLimit()
{
    QFETCH(int, iLimit);
    QFETCH(QString, strTyped);
    QFETCH(QString, strKept);
    CInputPresetInfoDlg dialog(nullptr, false);
    // A limit of 0 skips the call, so that row tests the limit the dialog starts with.
    if (iLimit)
        dialog.SetNameLimit(iLimit);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Typed key by key instead of set through SetNameText(), so the limit has to act on keyboard
    // input in the edit itself.
    QTest::keyClicks(NameEdit(dialog), strTyped);
    QCOMPARE(NameEdit(dialog)->text(), strKept);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestInputPresetInfoDlg)
#include "tst_InputPresetInfoDlg.moc"
