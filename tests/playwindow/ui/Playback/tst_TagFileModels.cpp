// The file and tag models: header roles per column code, a tag row's items,
// following the tag search (start, complete, insert, delete, rename), renumbering,
// the check column; every model under QAbstractItemModelTester.

#include <SearchFixtures.h>

#include <controller/Playback/SearchCameraFileController.h>
#include <controller/Playback/SearchLabelFileController.h>
#include <ui/Playback/BaseFileModel.h>
#include <ui/Playback/BaseTagFileModel.h>
#include <ui/Playback/EditTagFileModel.h>

#include <calyxguitoolkit/FileSize.h>
#include <calyxguitoolkit/ItemDataRole.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
using namespace SearchTest;

namespace {

// In a model built from this list, code n stands in column n - 1. The tests still ask
// GetColumnByCode, so they don't lean on that.
const QList<int> kAllCodes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Reads one column through the public model interface, top to bottom, as text. One comparison with
// a list then checks values, order and row count together, and numbers compare as strings such as
// "1".
QStringList Column(const QAbstractItemModel& model, int iColumn, int iRole = Qt::DisplayRole)
{
    QStringList texts;
    for (int iRow = 0; iRow < model.rowCount(); ++iRow)
        texts.append(model.index(iRow, iColumn).data(iRole).toString());
    return texts;
}

} // namespace

// Every test starts with a finished file search and an idle tag controller. SearchTags is left to
// the test, because it matters whether a model is built before the tag search, and must follow its
// signals, or after it, and must load what is already there.
class TestTagFileModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so changes one test makes to
    // tags or recordings don't reach the next.
    void init()
    {
        ResetPlatform();
        Retrova::Simulation::SetRecordings(kCamera, HourWithGap(), HourTags());
        m_pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(CameraRecord());
        m_pFiles = std::make_unique<CSearchCameraFileController>();
        m_pTags = std::make_unique<CSearchLabelFileController>();
        // The log is attached before the search starts, so a completion that comes early is still
        // counted. The QTRY check then runs the event loop until it arrives.
        CSignalLog log(m_pFiles.get());
        QVERIFY(m_pFiles->SearchInstantPlaybackFiles(m_pCamera.get(), kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        // The tag search takes this list as input, so it has to be filled before SearchTags can
        // run.
        QVERIFY(m_pFiles->GetFiles(m_files));
    }

    // Users go before what they use: the tag controller was given the camera and the files, the
    // list holds plain pointers obtained from the file controller, and that controller searched
    // the camera. Resetting a controller that a test has already destroyed does nothing.
    void cleanup()
    {
        m_pTags.reset();
        m_files.clear();
        m_pFiles.reset();
        m_pCamera.reset();
    }

    void header_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1 << "Index" << 60;
        QTest::newRow("2") << 2 << "Index" << 60;
        QTest::newRow("3") << 3 << "Camera" << 160;
        QTest::newRow("4") << 4 << "Tag Name" << 160;
        QTest::newRow("5") << 5 << "Time" << 160;
        QTest::newRow("6") << 6 << "Start Time" << 160;
        QTest::newRow("7") << 7 << "End Time" << 160;
        QTest::newRow("8") << 8 << "Size" << 80;
        QTest::newRow("9") << 9 << "Status" << 120;
        QTest::newRow("10") << 10 << "Edit" << 60;
        QTest::newRow("11") << 11 << "Delete" << 60;
        QTest::newRow("12") << 12 << "Locating" << 60;
        // For a code the model doesn't know, -1 stands for "no width": the test then expects an
        // invalid value from the width role, not the number -1.
        QTest::newRow("13: unknown") << 13 << QString() << -1;
        QTest::newRow("0: unknown") << 0 << QString() << -1;
    }

    void header()
    {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(int, width);
        // The code under test sits in column 1 behind a fixed code 4, so a header that ignored its
        // section number would give the wrong caption.
        CBaseFileModel model({4, code});
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.columnCount(), 2);
        const auto data = [&](int iRole) { return model.headerData(1, Qt::Horizontal, iRole); };
        QCOMPARE(data(Qt::DisplayRole).toString(), caption);
        QCOMPARE(data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(data(Qt::UserRole + 131).toUInt(), uint(code));
        QCOMPARE(data(Qt::UserRole + 132).isValid(), width >= 0);
        if (width >= 0)
            QCOMPARE(data(Qt::UserRole + 132).toInt(), width);
        // Code 1 alone carries the check roles. For every other code they must be invalid, which
        // differs from unchecked or 0.
        const bool bCheckable = code == 1;
        QCOMPARE(data(Qt::UserRole + 130).isValid(), bCheckable);
        QCOMPARE(data(Qt::CheckStateRole).isValid(), bCheckable);
        if (bCheckable) {
            QCOMPARE(data(int(CalyxGUIToolkit::HeaderCheckRole)).toInt(), 1);
            QCOMPARE(data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        }
        // For code 4 the model is built from {4, 4}, and the lookup gives the first match, column
        // 0. For any other code, 4 is in column 0 and the code in column 1. An unknown code is
        // found too, since the lookup goes by the list and not by the captions.
        QCOMPARE(model.GetColumnByCode(uint(code)), code == 4 ? 0 : 1);
        QCOMPARE(model.GetColumnByCode(99), -1);
    }

    void editModelColumns()
    {
        CEditTagFileModel model(m_pTags.get());
        QAbstractItemModelTester tester(&model);
        QList<int> codes;
        for (int iColumn = 0; iColumn < model.columnCount(); ++iColumn)
            codes.append(model.headerData(iColumn, Qt::Horizontal, Qt::UserRole + 131).toInt());
        // This order is what the later tests build on: in the edit model column 0 is the row
        // number and column 1 the tag name.
        QCOMPARE(codes, (QList<int>{2, 4, 5, 10, 11, 12}));
        QCOMPARE(model.rowCount(), 0); // no tag search yet
    }

    // Every code's item in a row, with the camera search giving sizes.
    void rowItems()
    {
        SearchTags();
        // The search is over before this model exists, so its three rows can only come from
        // loading the controller's present list on construction.
        CBaseTagFileModel model(kAllCodes, m_pTags.get(), m_pFiles.get());
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 3);
        const int iRow = 1; // "parcel", inside the motion file
        const int64_t tTag = kT0 + 650;
        const auto item = [&](int iCode, int iRole = Qt::DisplayRole) {
            return model.index(iRow, model.GetColumnByCode(uint(iCode))).data(iRole);
        };
        // The expected size comes from the same controller the model was given, for a span that
        // starts and ends at the tag's second. The check for more than zero keeps the comparisons
        // below from passing on a size that was never found.
        const uint64_t u64Size = m_pFiles->CalculateTotalSizeByTime(tTag, tTag);
        QVERIFY(u64Size > 0);
        // Shown numbers start at 1, so row 1 shows "2". The same number is also expected as a
        // value under Qt::UserRole + 140.
        QCOMPARE(item(1).toString(), QStringLiteral("2"));
        QCOMPARE(item(1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The check item carries the plain byte count, while column code 8 shows the same size as
        // formatted text.
        QCOMPARE(item(1, Qt::UserRole + 1000).toULongLong(), quint64(u64Size));
        QCOMPARE(item(1, Qt::UserRole + 140).toInt(), 2);
        QCOMPARE(item(2).toString(), QStringLiteral("2"));
        QCOMPARE(item(4).toString(), QStringLiteral("parcel"));
        QCOMPARE(item(5).toString(), QDateTime::fromSecsSinceEpoch(tTag).toString("yyyy-MM-dd hh:mm:ss"));
        QCOMPARE(item(8).toString(), CalyxGUIToolkit::GetFileSize(u64Size, QString(), 2));
        QCOMPARE(item(9).toString(), QStringLiteral("Wait"));
        for (int iCode : {10, 11, 12}) {
            const QPixmap pixmap = item(iCode, int(CalyxGUIToolkit::OperationIcon1Role)).value<QPixmap>();
            QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(iCode)));
        }
        QCOMPARE(item(12, Qt::UserRole + 1008).toLongLong(), qint64(tTag));
        // These codes have header captions, but a tag row leaves their cells without text.
        for (int iCode : {3, 6, 7})
            QVERIFY(item(iCode).toString().isEmpty());
        for (int iColumn = 0; iColumn < model.columnCount(); ++iColumn) {
            const Qt::ItemFlags flags = model.index(iRow, iColumn).flags();
            QVERIFY(!(flags & Qt::ItemIsEditable));
            // Only the column of code 1 may be ticked, and no cell can be edited in place; names
            // change through ModifyLabelFile.
            QCOMPARE(bool(flags & Qt::ItemIsUserCheckable), iColumn == model.GetColumnByCode(1));
        }
    }

    void withoutSizeSourceSizesAreZero()
    {
        SearchTags();
        // The size source may be null. Sizes then read as zero, both formatted and as a number,
        // and the rows are still built.
        CBaseTagFileModel model({1, 8}, m_pTags.get(), nullptr);
        QCOMPARE(Column(model, 1), (QStringList{"0 B", "0 B", "0 B"}));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1000).toULongLong(), quint64(0));
    }

    // Rows follow the search: a start empties the table, the outcome fills it once.
    void followsTheSearch()
    {
        // Built before any search, so the rows can only arrive through the controller's signals.
        CEditTagFileModel model(m_pTags.get());
        QAbstractItemModelTester tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        SearchTags();
        QCOMPARE(Column(model, 1), (QStringList{"front door", "parcel", "alarm"}));
        QCOMPARE(Column(model, 0), (QStringList{"1", "2", "3"}));

        SearchTags();
        // The first start found an empty table and removed nothing. The second took all three rows
        // away in one step, hence one removal after two searches.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(Column(model, 1), (QStringList{"front door", "parcel", "alarm"}));
        // A reload with rows standing (a search cleared without a new start) keeps each tag once.
        model.OnReLoadFileModel();
        // A reload that only appended would leave 6 rows here.
        QCOMPARE(model.rowCount(), 3);
    }

    void insertionFollowsTheController()
    {
        SearchTags();
        CEditTagFileModel model(m_pTags.get());
        QAbstractItemModelTester tester(&model);
        // The tags lie at 100, 650 and 2050 s after kT0, so one at 1000 s takes index 2, between
        // "parcel" and "alarm". The call returns that index, and the model has to put the row in
        // the same place.
        QCOMPARE(m_pTags->InsertLabelFile(kT0 + 1000, 0, "van"), 2);
        QCOMPARE(Column(model, 1), (QStringList{"front door", "parcel", "van", "alarm"}));
        // The row behind the new one has to move from 3 to 4. The retrying comparison leaves room
        // for that to happen from the event loop.
        QTRY_COMPARE(Column(model, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(Column(model, 0, Qt::UserRole + 140), (QStringList{"1", "2", "3", "4"}));
    }

    // An insertion notice past the tag list rebuilds the table from the list.
    void insertionAtTheCountRebuilds()
    {
        SearchTags();
        CEditTagFileModel model(m_pTags.get());
        QAbstractItemModelTester tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The list holds indexes 0 to 2, so 3 names no tag that could be read. The model falls
        // back to clearing the table and loading it again, which shows as one removal.
        model.OnInsertLabelFile(3);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(Column(model, 1), (QStringList{"front door", "parcel", "alarm"}));
        QCOMPARE(Column(model, 0), (QStringList{"1", "2", "3"}));
    }

    void deletingRowZeroRenumbers()
    {
        SearchTags();
        CEditTagFileModel model(m_pTags.get());
        QAbstractItemModelTester tester(&model);
        // The deletion is asked of the model, which passes it to the controller and drops the row;
        // both have happened when the call returns.
        QVERIFY(model.DeleteLabelFile(0));
        QCOMPARE(Column(model, 1), (QStringList{"parcel", "alarm"}));
        QCOMPARE(Column(model, 0), (QStringList{"2", "3"})); // renumbered once the removal is done
        // The numbers catch up only when the event loop runs, so code that reads them straight
        // after a deletion still sees the old ones.
        QTRY_COMPARE(Column(model, 0), (QStringList{"1", "2"}));
        QCOMPARE(Column(model, 0, Qt::UserRole + 140), (QStringList{"1", "2"}));
        // Two tags are left, so index 5 is out of range: the call is refused and the table stays
        // as it was.
        QVERIFY(!model.DeleteLabelFile(5));
        QCOMPARE(model.rowCount(), 2);
    }

    void renaming_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("with a name column") << QList<int>{2, 4, 5} << 1 << QStringList{"front door", "box", "alarm"};
        // With codes {2, 5} column 1 holds the times. A rename must leave them alone, so the
        // expected texts are the unchanged times of the three tags.
        QTest::newRow("without one") << QList<int>{2, 5} << 1
                                     << QStringList{QDateTime::fromSecsSinceEpoch(kT0 + 100).toString("yyyy-MM-dd hh:mm:ss"),
                                                    QDateTime::fromSecsSinceEpoch(kT0 + 650).toString("yyyy-MM-dd hh:mm:ss"),
                                                    QDateTime::fromSecsSinceEpoch(kT0 + 2050).toString("yyyy-MM-dd hh:mm:ss")};
    }

    void renaming()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        SearchTags();
        CBaseTagFileModel model(codes, m_pTags.get(), nullptr);
        QAbstractItemModelTester tester(&model);
        // The rename goes straight to the controller, so the model can learn of it only through
        // the controller's notice.
        QVERIFY(m_pTags->ModifyLabelFile(1, "box"));
        QCOMPARE(Column(model, column), expected);
    }

    void editModelOperations()
    {
        SearchTags();
        CEditTagFileModel model(m_pTags.get());
        QVERIFY(model.ModifyLabelFile(2, "siren"));
        QCOMPARE(Column(model, 1), (QStringList{"front door", "parcel", "siren"}));
        QVERIFY(!model.ModifyLabelFile(9, "x"));
        // From here the model outlives its controller. Changes must be refused, and the two
        // notices must leave the standing rows alone: a reload that cleared first would end with 0
        // rows instead of 3.
        m_pTags.reset();
        QVERIFY(!model.ModifyLabelFile(0, "x"));
        QVERIFY(!model.DeleteLabelFile(0));
        model.OnInsertLabelFile(0);
        model.OnReLoadFileModel();
        QCOMPARE(model.rowCount(), 3);
    }

    void checkColumn()
    {
        SearchTags();
        CBaseTagFileModel model({1, 4}, m_pTags.get(), nullptr);
        QAbstractItemModelTester tester(&model);
        QVERIFY(!model.GetFirstCheckedIndex().isValid());
        // Row 2 is ticked before row 1, so the answer below shows that "first" means the topmost
        // row and not the one ticked earliest.
        QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.GetFirstCheckedIndex(), model.index(1, 0));

        // One switch governs both sides: the header's role value becomes 0 and every row loses its
        // user-checkable flag. Switching back restores both.
        model.SetIndexCheckable(false);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::UserRole + 130).toInt(), 0);
        for (int iRow = 0; iRow < model.rowCount(); ++iRow)
            QVERIFY(!(model.index(iRow, 0).flags() & Qt::ItemIsUserCheckable));
        model.SetIndexCheckable(true);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::UserRole + 130).toInt(), 1);
        QVERIFY(model.index(0, 0).flags() & Qt::ItemIsUserCheckable);

        CBaseFileModel without({2, 4});
        QVERIFY(!without.GetFirstCheckedIndex().isValid());
        // Without a column of code 1 the switch has nothing to act on, and the header role stays
        // invalid instead of becoming 1.
        without.SetIndexCheckable(true);
        QVERIFY(!without.headerData(0, Qt::Horizontal, Qt::UserRole + 130).isValid());
    }

    // A month of tags, one per file: the table is filled and numbered once.
    void monthOfTags()
    {
        const int kCount = 10000;
        const std::vector<RecordSegment> month = Files(kCount, 255, 4);
        std::vector<RecordTag> tags;
        // Each tag lies one second (1000 ms) after its file begins.
        for (const RecordSegment& segment : month)
            tags.push_back({segment.i64BeginMs + 1000, "t"});
        // This replaces the recordings set in init, so the file search has to run again and refill
        // m_files before the tags are searched.
        Retrova::Simulation::SetRecordings(kCamera, month, tags);
        CSignalLog files(m_pFiles.get());
        // The search takes whole seconds, while the segments keep milliseconds, hence the division
        // by 1000.
        QVERIFY(m_pFiles->SearchInstantPlaybackFiles(m_pCamera.get(), kT0, month.back().i64EndMs / 1000));
        QTRY_VERIFY(files.Count("Complete") == 1);
        QVERIFY(m_pFiles->GetFiles(m_files));
        CEditTagFileModel model(m_pTags.get());
        SearchTags();
        QCOMPARE(model.rowCount(), kCount);
        // Attached only after the table is filled, so it counts later changes alone. Processing
        // the pending events gives a postponed renumbering its chance to run; 10000 rows must not
        // be gone over a second time.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0); // every row was numbered as it came
        QCOMPARE(model.index(kCount - 1, 0).data().toString(), QString::number(kCount));
    }

private:
    // Runs the tag search to its end over the files in m_files. Models that already exist have had
    // the start and the completion when this returns. It can be called again within a test to
    // repeat the search.
    void SearchTags()
    {
        CSignalLog log(m_pTags.get());
        QVERIFY(m_pTags->SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
    }

    // Members are destroyed in reverse order, so the tag controller goes before the file
    // controller and the camera last, the same order as in cleanup.
    std::unique_ptr<calyxdesk::Simulation::CSimCamera> m_pCamera;
    std::unique_ptr<CSearchCameraFileController> m_pFiles;
    std::unique_ptr<CSearchLabelFileController> m_pTags;
    // Plain pointers filled in by GetFiles; this list doesn't own the files.
    std::vector<Retrova::CPlaybackFile*> m_files;
};

QTEST_MAIN(TestTagFileModels)
#include "tst_TagFileModels.moc"
