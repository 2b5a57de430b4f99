// The tag editing dialog: its form, its titles, and the action cells (rename,
// delete, locate) through the model and the tag search.

#include <ModalAnswer.h>
#include <SearchFixtures.h>

#include <controller/Playback/SearchCameraFileController.h>
#include <controller/Playback/SearchLabelFileController.h>
#include <ui/Playback/EditTagFileModel.h>
#include <ui/Playback/PlaybackEditTag.h>

#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TableView.h>
#include <calyxguitoolkit/TagEditDialog.h>

#include <QGridLayout>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
using namespace SearchTest;
using Tessarel::Simulation::NoticeKind;

namespace {

// These positions go straight into index(row, column), so they must follow the model's column
// order. The last three are action cells that OnClickAction reacts to; the first three are plain
// data.
enum Column { kIndex = 0, kName = 1, kTime = 2, kEdit = 3, kDelete = 4, kLocate = 5 };

// Reads the display text of the name column from top to bottom. Comparing the result with a list
// therefore checks the row count, the order and the names in one step.
QStringList Names(const QAbstractItemModel& model)
{
    QStringList names;
    for (int iRow = 0; iRow < model.rowCount(); ++iRow)
        names.append(model.index(iRow, kName).data().toString());
    return names;
}

} // namespace

class TestPlaybackEditTag : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetPlatform();
        m_tags = HourTags();
        // A tag at time 0 goes in front of the fixture's own tags, so the table has four rows:
        // epoch, front door, parcel, alarm. The tests below address rows by these positions.
        m_tags.insert(m_tags.begin(), RecordTag{0, "epoch"});
        std::vector<RecordSegment> segments = HourWithGap();
        // The tag at time 0 needs a recording around it, so a segment starting at 0 goes in front
        // of the others.
        segments.insert(segments.begin(), RecordSegment{0, 60 * 1000, 0});
        Retrova::Simulation::SetRecordings(kCamera, segments, m_tags);
        m_pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(CameraRecord());
        m_pFiles = std::make_unique<CSearchCameraFileController>();
        m_pTags = std::make_unique<CSearchLabelFileController>();
        // The log is attached before the search starts, so a completion signal cannot slip by
        // unrecorded.
        CSignalLog log(m_pFiles.get());
        // The range starts at 0 rather than at kT0 so that it takes in the added segment at time
        // 0.
        QVERIFY(m_pFiles->SearchInstantPlaybackFiles(m_pCamera.get(), 0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        // SearchTags passes this file list to the tag search, so it has to be filled before a test
        // body runs.
        QVERIFY(m_pFiles->GetFiles(m_files));
    }

    void cleanup()
    {
        // Teardown runs from user to source: the tag controller that was given the camera and
        // files goes first, then the raw file pointers, then the controller that supplied them,
        // and the camera last.
        m_pTags.reset();
        m_files.clear();
        m_pFiles.reset();
        m_pCamera.reset();
    }

    void form()
    {
        CPlaybackEditTag dialog(m_pTags.get());
        QWidget* pSetup = dialog.GetSetupWidget();
        // The set-up widget keeps the name the style sheets know it by.
        QCOMPARE(pSetup->objectName(), QStringLiteral("m_pSetupWidget"));
        QCOMPARE(pSetup->windowTitle(), QStringLiteral("Form"));
        auto* pGrid = pSetup->findChild<QGridLayout*>("gridLayout");
        QVERIFY(pGrid);
        QCOMPARE(pGrid->verticalSpacing(), 8);
        CalyxGUIToolkit::CTableView* pView = dialog.GetTableView();
        QCOMPARE(pView->objectName(), QStringLiteral("m_pViewLog"));
        QCOMPARE(pGrid->itemAtPosition(0, 0)->widget(), pView);
        auto* pModel = qobject_cast<CEditTagFileModel*>(pView->model());
        QVERIFY(pModel);
        // With the view as its QObject parent, the model is destroyed together with the view and
        // needs no separate cleanup.
        QCOMPARE(pModel->parent(), pView);
        QVERIFY(qobject_cast<CalyxGUIToolkit::CTableDelegate*>(pView->itemDelegate()));
        QCOMPARE(dialog.size(), QSize(650, 600));
        // The dialog is never shown here, so isVisible() would be false for both buttons.
        // isHidden() tells them apart, because it reports whether a child was hidden explicitly.
        QVERIFY(dialog.GetOKBtn()->isHidden());
        QVERIFY(!dialog.findChild<QWidget*>("m_pCloseBtn")->isHidden());
    }

    void titles()
    {
        // A dialog without a controller must still be constructible and fall back to the plain
        // title.
        CPlaybackEditTag without(nullptr);
        QCOMPARE(without.GetTitle(), QStringLiteral("Edit Tag"));

        CPlaybackEditTag dialog(m_pTags.get());
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Edit Tag"));
        // The search runs after the dialog was built, so the new title shows that GetTitle follows
        // the controller's present state instead of a name taken at construction.
        SearchTags();
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Edit Tag(Gate)"));
        QCOMPARE(dialog.GetCameraName(), QStringLiteral("Gate"));
        // Clearing the search drops the camera, which takes the title back to its plain form and
        // empties the camera name.
        m_pTags->ClearSearch();
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Edit Tag"));
        QVERIFY(dialog.GetCameraName().isEmpty());
    }

    void locating_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("expected");
        // Zero is a valid tag time here and must be sent like any other, not treated as a missing
        // value.
        QTest::newRow("time 0") << 0 << qint64(0);
        // Row 2 is "parcel", whose fixture time lies 650 after kT0.
        QTest::newRow("a later tag") << 2 << qint64(kT0 + 650);
    }

    void locating()
    {
        QFETCH(int, row);
        QFETCH(qint64, expected);
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        // Collecting the times in a list, rather than keeping the last one, also catches a signal
        // sent twice or not at all.
        QList<qint64> times;
        connect(&dialog, &CPlaybackEditTag::SignalSetPlaybackTime, this,
                [&](time_t tmTime) { times.append(qint64(tmTime)); });
        dialog.OnClickAction(dialog.GetTableView()->model()->index(row, kLocate));
        QCOMPARE(times, QList<qint64>{expected});
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    }

    // A real click on the locate icon reaches the dialog through the view.
    void clickOnTheLocateIcon()
    {
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        QList<qint64> times;
        connect(&dialog, &CPlaybackEditTag::SignalSetPlaybackTime, this,
                [&](time_t tmTime) { times.append(qint64(tmTime)); });
        dialog.show();
        // The window has to be laid out on screen before visualRect gives a usable cell rectangle
        // for the click.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CalyxGUIToolkit::CTableView* pView = dialog.GetTableView();
        const QModelIndex miCell = pView->model()->index(3, kLocate);
        auto* pDelegate = qobject_cast<CalyxGUIToolkit::CTableDelegate*>(pView->itemDelegate());
        // The delegate works out the icon rectangles from the cell's rectangle. value(0) yields a
        // null QRect when there are none, which the next check turns into a failure instead of an
        // out-of-range access.
        const QRect rcIcon = pDelegate->OperationIconRects(pView->visualRect(miCell), miCell).value(0);
        QVERIFY(!rcIcon.isNull());
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the view itself. Row 3 is "alarm", hence kT0 + 2050.
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, rcIcon.center());
        QCOMPARE(times, QList<qint64>{qint64(kT0 + 2050)});
    }

    void otherCellsDoNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("index") << int(kIndex);
        QTest::newRow("name") << int(kName);
        QTest::newRow("time") << int(kTime);
    }

    void otherCellsDoNothing()
    {
        QFETCH(int, column);
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        int iTimes = 0;
        connect(&dialog, &CPlaybackEditTag::SignalSetPlaybackTime, this, [&](time_t) { ++iTimes; });
        // Should a cell open a dialog by mistake, this rejects it so the test does not hang in a
        // modal loop, and the Answered() count below reports it.
        CModalAnswerer<QDialog> answerer([](QDialog* pModal) { pModal->reject(); });
        dialog.OnClickAction(dialog.GetTableView()->model()->index(1, column));
        // An invalid index has neither row nor column and must be ignored in the same way.
        dialog.OnClickAction(QModelIndex());
        QCOMPARE(iTimes, 0);
        QCOMPARE(answerer.Answered(), 0);
        QCOMPARE(dialog.GetTableView()->model()->rowCount(), 4);
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    }

    void deleting()
    {
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        QAbstractItemModel* pModel = dialog.GetTableView()->model();
        dialog.OnClickAction(pModel->index(1, kDelete));
        QCOMPARE(Names(*pModel), (QStringList{"epoch", "parcel", "alarm"}));
        auto notices = NoticesOf(NoticeKind::RightBottom);
        // One notice of this kind is expected; checking the size first also guards the first()
        // calls that follow.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().strText, QStringLiteral("Gate delete label successful."));
        QCOMPARE(notices.first().pParent.data(), &dialog);

        // The device no longer has the tags: the deletion fails and the row stays.
        Retrova::Simulation::SetRecordings(kCamera, HourWithGap(), {});
        dialog.OnClickAction(pModel->index(0, kDelete));
        QCOMPARE(Names(*pModel), (QStringList{"epoch", "parcel", "alarm"}));
        // The success notice from the first deletion is still on record, so the failure is looked
        // up by its own kind.
        const auto boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().strText.contains("Gate delete label failed!"));
        QCOMPARE(boxes.first().pParent.data(), &dialog);
    }

    // The name dialog shows the clicked row's time and name; saving renames that row.
    void editing()
    {
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        CalyxGUIToolkit::CTableView* pView = dialog.GetTableView();
        QAbstractItemModel* pModel = pView->model();
        // Starting on row 0 exposes a rename that uses the old current row: it would change
        // "epoch" instead of the clicked "parcel".
        pView->setCurrentIndex(pModel->index(0, kName)); // another row is current
        QString strShownTime;
        QString strShownName;
        // The answerer has to exist before OnClickAction, because the edit dialog opens and closes
        // inside that call. Its callback reads the prefilled values before typing the new name.
        CModalAnswerer<CalyxGUIToolkit::CTagEditDialog> answerer([&](CalyxGUIToolkit::CTagEditDialog* pEdit) {
            strShownTime = pEdit->GetTagTime();
            strShownName = pEdit->GetInputText();
            QCOMPARE(pEdit->parentWidget(), &dialog);
            pEdit->SetInputText("courier");
            pEdit->GetOKBtn()->click();
        });
        dialog.OnClickAction(pModel->index(2, kEdit));
        QCOMPARE(answerer.Answered(), 1);
        QCOMPARE(strShownTime, pModel->index(2, kTime).data().toString());
        QCOMPARE(strShownName, QStringLiteral("parcel"));
        QCOMPARE(Names(*pModel), (QStringList{"epoch", "front door", "courier", "alarm"}));
        // The name must change in the device's tag list as well, not just in the table; row 2 and
        // stored tag 2 are the same tag.
        QCOMPARE(Retrova::Simulation::Tags(kCamera)[2].strName, std::string("courier"));
        const auto notices = NoticesOf(NoticeKind::RightBottom);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().strText, QStringLiteral("Gate modify label successful."));
    }

    void editingCancelledChangesNothing()
    {
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        QAbstractItemModel* pModel = dialog.GetTableView()->model();
        // Cancelling must leave the names alone and raise no notice, neither success nor error.
        CModalAnswerer<CalyxGUIToolkit::CTagEditDialog> answerer(
            [](CalyxGUIToolkit::CTagEditDialog* pEdit) { pEdit->GetCancelBtn()->click(); });
        dialog.OnClickAction(pModel->index(1, kEdit));
        QCOMPARE(answerer.Answered(), 1);
        QCOMPARE(Names(*pModel), (QStringList{"epoch", "front door", "parcel", "alarm"}));
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    }

    void renamingTheCurrentRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("row 3") << 3 << "siren" << QStringList{"epoch", "front door", "parcel", "siren"} << true;
        QTest::newRow("row 0") << 0 << "start" << QStringList{"start", "front door", "parcel", "alarm"} << true;
        // An empty name is refused: the row keeps "front door" and an error box appears in place
        // of the success notice.
        QTest::newRow("empty name") << 1 << "" << QStringList{"epoch", "front door", "parcel", "alarm"} << false;
    }

    void renamingTheCurrentRow()
    {
        QFETCH(int, current);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QFETCH(bool, succeeds);
        SearchTags();
        CPlaybackEditTag dialog(m_pTags.get());
        QAbstractItemModel* pModel = dialog.GetTableView()->model();
        // The current index sits in the index column, not the name column, so just its row can
        // decide which tag is renamed.
        dialog.GetTableView()->setCurrentIndex(pModel->index(current, kIndex));
        // The first argument has no influence on the outcome; the row comes from the view's
        // current index and the new name from the second argument.
        dialog.OnModifyName(QStringLiteral("ignored"), name);
        QCOMPARE(Names(*pModel), expected);
        QCOMPARE(NoticesOf(NoticeKind::RightBottom).size(), succeeds ? 1 : 0);
        const auto boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), succeeds ? 0 : 1);
        if (!succeeds)
            QVERIFY(boxes.first().strText.contains("Gate modify label failed!"));
    }

private:
    // Runs the tag search to completion, since the rows and the camera name exist only afterwards.
    // It relies on init() having filled m_files.
    void SearchTags()
    {
        CSignalLog log(m_pTags.get());
        QVERIFY(m_pTags->SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
        // Clearing comes last, so the notices a test counts stem from its own actions and not from
        // the search.
        Tessarel::Simulation::ClearRecords();
    }

    std::vector<RecordTag> m_tags;
    std::unique_ptr<calyxdesk::Simulation::CSimCamera> m_pCamera;
    std::unique_ptr<CSearchCameraFileController> m_pFiles;
    std::unique_ptr<CSearchLabelFileController> m_pTags;
    // Raw pointers obtained from m_pFiles and never deleted here; cleanup() drops them before that
    // controller goes.
    std::vector<Retrova::CPlaybackFile*> m_files;
};

QTEST_MAIN(TestPlaybackEditTag)
#include "tst_PlaybackEditTag.moc"
