// The snapshot-name dialog: its checks and messages, the names it makes, the
// 64-byte cut, the refused names, and the picture removed on every way out
// but OK.

#include "ModalAnswer.h"

#include <ui/CustomCaptureDialog.h>

#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/ValidateLineEdit.h>
#include <tessarel/AccessControlSimulation.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTemporaryDir>
#include <QtTest>

using CalyxPlayWindow::CCustomCaptureDialog;

namespace {

const char kEmpty[] = "Input cannot be empty.";
// The limit is counted in UTF-8 bytes, so ok_data() expects this text for 65 ASCII letters and
// also for 33 two-byte letters, which make 66 bytes.
const char kTooLong[] = "Input cannot exceed 64 characters.";
const char kExists[] = "The file already exists. Please modify your name!";
const char kBadName[] = "The name cannot contain \\ / : * ? \" < > | or \"..\".";
const QString kOldName = QStringLiteral("Gate_01_20261226115900.jpg");

// The count is of repeats, not bytes: Repeat("\xc3\xbc", 33) gives 33 letters that take 66 bytes
// in UTF-8.
QString Repeat(const char* pszUtf8, int iCount)
{
    return QString::fromUtf8(pszUtf8).repeated(iCount);
}

// Looks the child up by type and object name. findChild() returns null if either stops matching,
// and the tests use the result unchecked, so renaming the widget in the form means changing the
// string here too.
CalyxGUIToolkit::CValidateLineEdit* NameEdit(QWidget* pDialog)
{
    return pDialog->findChild<CalyxGUIToolkit::CValidateLineEdit*>(QStringLiteral("m_pEditName"));
}

QLabel* PictureLabel(QWidget* pDialog)
{
    return pDialog->findChild<QLabel*>(QStringLiteral("m_pLabelPic"));
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and again around each data row, so
// each row starts with its own folder holding one fresh picture. A slot ending in _data fills the
// table that the slot of the same name reads with QFETCH.
class TestCustomCaptureDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formAfterConstruction();
    void preview_data();
    void preview();
    void ok_data();
    void ok();
    void waysOut_deleteThePicture_data();
    void waysOut_deleteThePicture();
    void validator_refusesSeparatorsAndDoubleDots();
    void cutToBytes_neverSplitsACharacter_data();
    void cutToBytes_neverSplitsACharacter();

private:
    QString PicturePath() const { return m_pDir->filePath(kOldName); }

    // Held by pointer so that init() can make a new folder for each row; destroying the
    // QTemporaryDir removes the folder with whatever the dialog left in it.
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void TestCustomCaptureDialog::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    // ok() looks for the width of 640 again in the saved file, so the two numbers must change
    // together.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(PicturePath(), "JPG"));
    // The picture type is state shared by the whole program. In ok_data(), 0 leads to .jpg names
    // and 1 to .bmp names.
    Tessarel::Simulation::SetSnapshotPicType(0);
}

void TestCustomCaptureDialog::cleanup()
{
    m_pDir.reset();
    // Runs even after a failed check, so a row that chose type 1 cannot pass it on to the next
    // one.
    Tessarel::Simulation::SetSnapshotPicType(0);
}

void TestCustomCaptureDialog::formAfterConstruction()
{
    CCustomCaptureDialog dialog;
    QCOMPARE(dialog.size(), QSize(491, 430));
    QCOMPARE(NameEdit(&dialog)->size(), QSize(379, 28));
    QCOMPARE(PictureLabel(&dialog)->size(), QSize(382, 260));
    QCOMPARE(PictureLabel(&dialog)->alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("Name:"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Image:"));
    // The dialog is never shown here, so isVisible() would be false; isVisibleTo() asks whether
    // the button would appear along with its parent.
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("m_pCloseBtn"))->isVisibleTo(&dialog));
    QVERIFY(dialog.GetFilePath().isEmpty());
}

void TestCustomCaptureDialog::preview_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    // Each side is limited on its own, to 380 and 260, without keeping the proportions: 1920x1080
    // at its own ratio would be about 380x214. A side below its limit stays as it is, as the next
    // two rows show.
    QTest::newRow("large") << QSize(1920, 1080) << QSize(380, 260);
    QTest::newRow("small") << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("tall") << QSize(200, 900) << QSize(200, 260);
    // A default QSize is invalid, which makes preview() write plain text instead of an image and
    // expect no pixmap.
    QTest::newRow("not a picture") << QSize() << QSize();
}

void TestCustomCaptureDialog::preview()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    const QString strPath = m_pDir->filePath(QStringLiteral("preview.png"));
    if (picture.isValid()) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(strPath));
    } else {
        // The file closes at the end of this block, so its bytes are on disk before the dialog
        // reads them.
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    CCustomCaptureDialog dialog;
    // Gives the label something to lose; otherwise the empty text checked below could simply be
    // its initial state.
    PictureLabel(&dialog)->setText(QStringLiteral("before"));
    dialog.SetImagePath(strPath, QStringLiteral("preview.png"));
    const QPixmap pixmap = PictureLabel(&dialog)->pixmap(Qt::ReturnByValue);
    if (shown.isValid()) {
        QCOMPARE(pixmap.size(), shown);
    } else {
        QVERIFY(pixmap.isNull());
        QVERIFY(PictureLabel(&dialog)->text().isEmpty());
    }
    // The path is kept even when the file cannot be shown as a picture.
    QCOMPARE(dialog.GetFilePath(), strPath);
}

void TestCustomCaptureDialog::ok_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("picType");
    QTest::addColumn<QString>("fileName"); // empty: the dialog stays open
    QTest::addColumn<QString>("tip");

    // The name leads back to the picture's own file, which exists already but must not be refused
    // as taken.
    QTest::newRow("unchanged name") << "Gate_01_20261226115900" << 0 << kOldName << "";
    QTest::newRow("new name") << "gate" << 0 << "gate.jpg" << "";
    QTest::newRow("blanks trimmed") << "  gate  " << 0 << "gate.jpg" << "";
    QTest::newRow("extension given") << "gate.jpg" << 0 << "gate.jpg" << "";
    // Only the extension of the wanted type counts as given; any other is treated as part of the
    // name.
    QTest::newRow("JPEG extension while BMP wanted") << "gate.jpg" << 1 << "gate.jpg.bmp" << "";
    QTest::newRow("BMP") << "gate" << 1 << "gate.bmp" << "";
    // The typed name may fill all 64 bytes, but the four of ".jpg" must fit as well, so 60 remain
    // for the name.
    QTest::newRow("64 bytes cut to 60 and the extension") << Repeat("a", 64) << 0 << Repeat("a", 60) + ".jpg"
                                                          << "";
    QTest::newRow("60 bytes, no cut") << Repeat("a", 60) << 0 << Repeat("a", 60) + ".jpg" << "";
    QTest::newRow("32 two-byte letters cut to 30") << Repeat("\xc3\xbc", 32) << 0
                                                  << Repeat("\xc3\xbc", 30) + ".jpg" << "";
    // 1 + 31 * 2 = 63 bytes are typed. Within 60, the "a" and 29 letters take 59 and a thirtieth
    // would need 61, so the cut ends one byte short.
    QTest::newRow("cut ends before a whole letter") << "a" + Repeat("\xc3\xbc", 31) << 0
                                                    << "a" + Repeat("\xc3\xbc", 29) + ".jpg" << "";
    QTest::newRow("three-byte letters") << Repeat("\xe9\x96\x80", 21) << 0 << Repeat("\xe9\x96\x80", 20) + ".jpg"
                                        << "";
    QTest::newRow("empty") << "" << 0 << "" << kEmpty;
    QTest::newRow("blanks only") << "   " << 0 << "" << kEmpty;
    QTest::newRow("65 bytes") << Repeat("a", 65) << 0 << "" << kTooLong;
    QTest::newRow("33 letters but 66 bytes") << Repeat("\xc3\xbc", 33) << 0 << "" << kTooLong;
    // ok() creates other.jpg before the dialog opens, so this name is taken once the extension is
    // added.
    QTest::newRow("existing file") << "other" << 0 << "" << kExists;
    QTest::newRow("slash") << "a/b" << 0 << "" << kBadName;
    QTest::newRow("parent folder") << "../gate" << 0 << "" << kBadName;
    QTest::newRow("backslash") << "a\\b" << 0 << "" << kBadName;
    QTest::newRow("double dot") << ".." << 0 << "" << kBadName;
}

void TestCustomCaptureDialog::ok()
{
    QFETCH(QString, name);
    QFETCH(int, picType);
    QFETCH(QString, fileName);
    QFETCH(QString, tip);

    Tessarel::Simulation::SetSnapshotPicType(picType);
    {
        QFile other(m_pDir->filePath(QStringLiteral("other.jpg")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("taken");
    }
    CCustomCaptureDialog dialog;
    dialog.SetImagePath(PicturePath(), kOldName);
    // The caller's validator would refuse some of these as they are typed; OK checks again.
    NameEdit(&dialog)->setValidator(nullptr);
    dialog.SetName(name);

    bool bOpenAfterOK = false;
    const int iResult = RunModal(dialog, [&](CCustomCaptureDialog* pDialog) {
        // The last tip outlives a dialog, so it is emptied first; a message from an earlier row
        // would otherwise be read as this row's.
        CalyxGUIToolkit::CToolTip::ShowText(QPoint(), QString());
        pDialog->GetOKBtn()->click();
        // Must be noted before done() closes the dialog, since afterwards an accepted and a
        // refused name would look alike. Without done(), a refused name would leave the dialog
        // waiting.
        bOpenAfterOK = pDialog->isVisible();
        if (bOpenAfterOK)
            pDialog->done(QDialog::Rejected); // leaves the picture, unlike Cancel
    });

    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), tip);
    if (fileName.isEmpty()) {
        QVERIFY(bOpenAfterOK);
        QCOMPARE(dialog.GetFilePath(), PicturePath());
        QVERIFY(QFile::exists(PicturePath()));
        // The picture and other.jpg: a refused name must not leave a third file behind.
        QCOMPARE(QDir(m_pDir->path()).entryList(QDir::Files).size(), 2);
        return;
    }
    QCOMPARE(iResult, int(QDialog::Accepted));
    const QString strExpected = m_pDir->filePath(fileName);
    QCOMPARE(dialog.GetFilePath(), strExpected);
    QVERIFY(QFile::exists(strExpected));
    // The old picture survives only if the name is unchanged; under any new name it must be gone.
    QCOMPARE(QFile::exists(PicturePath()), strExpected == PicturePath());
    // An unreadable image has width 0, so 640 shows that the content from init() arrived, not just
    // a file of the right name.
    QVERIFY(QImage(strExpected).width() == 640);
    QVERIFY(fileName.toUtf8().size() <= CCustomCaptureDialog::kMaxNameBytes);
}

enum class WayOut { Cancel, Escape, Exit, TitleClose };
// Lets the enum travel in a QVariant, which the test table needs; it has to stand before the first
// addColumn<WayOut>().
Q_DECLARE_METATYPE(WayOut)

void TestCustomCaptureDialog::waysOut_deleteThePicture_data()
{
    QTest::addColumn<WayOut>("way");
    QTest::newRow("Cancel") << WayOut::Cancel;
    QTest::newRow("Escape") << WayOut::Escape;
    QTest::newRow("Exit") << WayOut::Exit;
    QTest::newRow("title bar close") << WayOut::TitleClose;
}

void TestCustomCaptureDialog::waysOut_deleteThePicture()
{
    QFETCH(WayOut, way);
    CCustomCaptureDialog dialog;
    dialog.SetImagePath(PicturePath(), kOldName);
    dialog.SetName(QStringLiteral("gate"));
    const int iResult = RunModal(dialog, [&](CCustomCaptureDialog* pDialog) {
        switch (way) {
        case WayOut::Cancel:
            pDialog->GetCancelBtn()->click();
            break;
        case WayOut::Escape:
        case WayOut::Exit: {
            // sendEvent() delivers at once and does not take ownership, so the event can live on
            // the stack.
            QKeyEvent press(QEvent::KeyPress, way == WayOut::Escape ? Qt::Key_Escape : Qt::Key_Exit, Qt::NoModifier);
            QApplication::sendEvent(pDialog, &press);
            break;
        }
        case WayOut::TitleClose:
            pDialog->findChild<QAbstractButton*>(QStringLiteral("m_pCloseBtn"))->click();
            break;
        }
    });
    QCOMPARE(iResult, int(QDialog::Rejected));
    QVERIFY(!QFile::exists(PicturePath()));
    // An empty folder also proves that the name "gate", set but never accepted, produced no file.
    QVERIFY(QDir(m_pDir->path()).entryList(QDir::Files).isEmpty());
}

void TestCustomCaptureDialog::validator_refusesSeparatorsAndDoubleDots()
{
    CCustomCaptureDialog dialog;
    dialog.show();
    QLineEdit* pEdit = NameEdit(&dialog);
    pEdit->setFocus();
    // Every key is judged on its own and a refused one leaves the text as it was: the slash, the
    // backslash and the second dot drop out, and typing goes on to "ab.c".
    QTest::keyClicks(pEdit, QStringLiteral("a/b\\..c"));
    QCOMPARE(pEdit->text(), QStringLiteral("ab.c"));

    // A null validator keeps the one in place; another replaces it.
    dialog.SetValidator(nullptr);
    QVERIFY(pEdit->validator() != nullptr);
    QRegularExpressionValidator digits(QRegularExpression(QStringLiteral("[0-9]*")));
    dialog.SetValidator(&digits);
    QCOMPARE(pEdit->validator(), static_cast<const QValidator*>(&digits));
}

void TestCustomCaptureDialog::cutToBytes_neverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("cut");
    QTest::newRow("ASCII") << "abcdef" << 4 << "abcd";
    QTest::newRow("two-byte letter at the edge") << QString::fromUtf8("ab\xc3\xbc") << 3 << "ab";
    // Two characters of four bytes each make 8. The limit of 7 ends inside the second, so it must
    // go whole; in a QString it is a surrogate pair, and half of one would be invalid text.
    QTest::newRow("four-byte character at the edge") << QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80") << 7
                                                     << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("fits") << QString::fromUtf8("\xc3\xbc") << 2 << QString::fromUtf8("\xc3\xbc");
    // When even the first character is too long, 3 bytes against 2, the result is empty.
    QTest::newRow("nothing fits") << QString::fromUtf8("\xe9\x96\x80") << 2 << "";
}

void TestCustomCaptureDialog::cutToBytes_neverSplitsACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, cut);
    QCOMPARE(CCustomCaptureDialog::CutToBytes(text, bytes), cut);
}

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestCustomCaptureDialog)
#include "tst_CustomCaptureDialog.moc"
