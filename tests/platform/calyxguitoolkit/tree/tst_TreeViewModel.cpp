/*
 * Tests a tree item that stores values by column and role, and the model that owns a flat list of
 * such items. The first group works on items alone; the second goes through the model and watches
 * its signals, since a view learns of changes from nothing else. Row builds items with predictable
 * texts and ColumnTexts reads a column back, so the order of rows can be compared as a list.
 * Ownership runs through the model tests: an accepted batch belongs to the model, a refused one
 * stays with the caller.
 */
#include <calyxguitoolkit/TreeViewItem.h>
#include <calyxguitoolkit/TreeViewModel.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

using CalyxGUIToolkit::CTreeViewItem;
using CalyxGUIToolkit::CTreeViewModel;

namespace {

// The caller owns the item until a model accepts it. Texts join the name and the column, so
// Row("a") holds "a-0", "a-1" and "a-2".
CTreeViewItem* Row(const QString& strText, int iColumns = 3)
{
    auto* pItem = new CTreeViewItem(iColumns);
    for (int iColumn = 0; iColumn < iColumns; ++iColumn)
        pItem->SetText(iColumn, QStringLiteral("%1-%2").arg(strText).arg(iColumn));
    return pItem;
}

// Reads through index() and data() as a view would, so it checks what the model reports and not
// what the items hold.
QStringList ColumnTexts(const CTreeViewModel& model, int iColumn)
{
    QStringList texts;
    for (int iRow = 0; iRow < model.rowCount(); ++iRow)
        texts << model.index(iRow, iColumn).data().toString();
    return texts;
}

} // namespace

class TestTreeViewModel : public QObject
{
    Q_OBJECT

private slots:
    void itemKeepsEachColumnAndRoleApart();
    void itemClearsAndReplacesValues();
    void itemRefusesOutOfRangeKeys();
    void itemSharesValuesGivenToManyRows();
    void itemColumnsMoveWithInsertAndRemove();

    void insertsBatchAtRowInOrder_data();
    void insertsBatchAtRowInOrder();
    void refusedBatchStaysTheCallers_data();
    void refusedBatchStaysTheCallers();
    void setDataNotifiesTheCellAndRole();
    void rowsDataChangesManyRowsWithOneSignal();
    void headerDataPerSectionAndRole();
    void removeAndClear();
    void passesTheModelTester();
};

void TestTreeViewModel::itemKeepsEachColumnAndRoleApart()
{
    CTreeViewItem item(10);
    QCOMPARE(item.ColumnCount(), 10);
    // Set out of order: look-ups must not depend on the order of setting.
    item.SetData(9, 438, QStringLiteral("map"));
    item.SetData(0, 256, 3);
    item.SetData(9, 436, QStringLiteral("process"));
    item.SetData(0, Qt::DisplayRole, QStringLiteral("type"));
    item.SetData(5, 258, uint(7));
    item.SetData(1, Qt::DisplayRole, QStringLiteral("time"));

    QCOMPARE(item.data(0, 256).toInt(), 3);
    QCOMPARE(item.data(0).toString(), QStringLiteral("type"));
    // Display and edit role share one value, so a text set under the one is read under the other.
    QCOMPARE(item.data(0, Qt::EditRole).toString(), QStringLiteral("type"));
    QCOMPARE(item.Text(1), QStringLiteral("time"));
    QCOMPARE(item.data(5, 258).toInt(), 7);
    QCOMPARE(item.data(9, 436).toString(), QStringLiteral("process"));
    QCOMPARE(item.data(9, 438).toString(), QStringLiteral("map"));
    // Neighbours of set values, such as role 437 between 436 and 438, must read as unset and not
    // return the nearest entry.
    QVERIFY(!item.data(9, 437).isValid());
    QVERIFY(!item.data(1, 256).isValid());
    QVERIFY(!item.data(2).isValid());
    // Six calls with six different pairs of column and role; unset columns take no entry.
    QCOMPARE(item.ValueCount(), 6);
    // HasRole looks across the columns: 258 was set in column 5 alone.
    QVERIFY(item.HasRole(258));
    QVERIFY(!item.HasRole(676));
}

void TestTreeViewModel::itemClearsAndReplacesValues()
{
    CTreeViewItem item(2);
    item.SetText(0, QStringLiteral("a"));
    item.SetData(0, Qt::EditRole, QStringLiteral("b")); // the same cell as the display role
    QCOMPARE(item.ValueCount(), 1);
    QCOMPARE(item.Text(0), QStringLiteral("b"));

    item.SetData(1, Qt::ForegroundRole, QColor(Qt::red));
    // Storing an invalid QVariant removes the entry. The count drops from 2 to 1 and the colour in
    // column 1 stays.
    QVERIFY(item.SetData(0, Qt::DisplayRole, QVariant()));
    QVERIFY(!item.data(0).isValid());
    QCOMPARE(item.data(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(item.ValueCount(), 1);

    // Growing past any reserve keeps every value.
    for (int i = 0; i < 40; ++i)
        item.SetData(i % 4, 300 + i, i);
    // Each i has a role of its own, for example column 3 and role 339 for i = 39, so a value lost
    // or mixed up while growing is noticed.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(item.data(i % 4, 300 + i).toInt(), i);
    // The item was made with two columns; setting a value in column 3 widened it to four.
    QCOMPARE(item.ColumnCount(), 4);
}

void TestTreeViewModel::itemRefusesOutOfRangeKeys()
{
    CTreeViewItem item(1);
    // Column and role are both range checked, at either end. A refused call returns false and must
    // leave the item without any entry.
    QVERIFY(!item.SetData(-1, Qt::DisplayRole, 1));
    QVERIFY(!item.SetData(4096, Qt::DisplayRole, 1));
    QVERIFY(!item.SetData(0, 1 << 20, 1));
    QVERIFY(!item.SetData(0, -5, 1));
    QCOMPARE(item.ValueCount(), 0);
    QVERIFY(!item.data(-1).isValid());
}

void TestTreeViewModel::itemSharesValuesGivenToManyRows()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    // QVariant and QPixmap share their data on copying, so storing this one value in many rows
    // costs a reference for each. Equal cache keys prove the sharing.
    const QVariant shared = pixmap;
    CTreeViewItem first(1);
    CTreeViewItem second(1);
    first.SetData(0, 436, shared);
    second.SetData(0, 436, shared);
    // The same pixmap data, not a copy per row.
    QCOMPARE(first.data(0, 436).value<QPixmap>().cacheKey(), pixmap.cacheKey());
    QCOMPARE(second.data(0, 436).value<QPixmap>().cacheKey(), pixmap.cacheKey());
}

void TestTreeViewModel::itemColumnsMoveWithInsertAndRemove()
{
    CTreeViewItem item(4);
    for (int iColumn = 0; iColumn < 4; ++iColumn) {
        item.SetText(iColumn, QString::number(iColumn));
        item.SetData(iColumn, 257, iColumn * 10);
    }
    // Two empty columns go in before column 1, so old column 1 moves to 3 and old column 3 to 5,
    // taking their values of both roles along.
    item.InsertColumns(1, 2);
    QCOMPARE(item.ColumnCount(), 6);
    QCOMPARE(item.Text(0), QStringLiteral("0"));
    QVERIFY(!item.data(1).isValid());
    QVERIFY(!item.data(2).isValid());
    QCOMPARE(item.Text(3), QStringLiteral("1"));
    QCOMPARE(item.data(5, 257).toInt(), 30);

    // Drops text "0" and one of the empty columns. What was at 2 to 5 is now at 0 to 3, so column
    // 0 is empty and column 2 holds the old column 2 with value 20.
    item.RemoveColumns(0, 2);
    QCOMPARE(item.ColumnCount(), 4);
    QVERIFY(!item.data(0).isValid());
    QCOMPARE(item.Text(1), QStringLiteral("1"));
    QCOMPARE(item.Text(3), QStringLiteral("3"));
    QCOMPARE(item.data(2, 257).toInt(), 20);
    // Eight values were set, and removing column 0 took two of them.
    QCOMPARE(item.ValueCount(), 6);
}

void TestTreeViewModel::insertsBatchAtRowInOrder_data()
{
    QTest::addColumn<int>("iRow");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("top") << 0 << QStringList{"x-0", "y-0", "a-0", "b-0"};
    QTest::newRow("middle") << 1 << QStringList{"a-0", "x-0", "y-0", "b-0"};
    QTest::newRow("end") << 2 << QStringList{"a-0", "b-0", "x-0", "y-0"};
}

void TestTreeViewModel::insertsBatchAtRowInOrder()
{
    QFETCH(int, iRow);
    QFETCH(QStringList, expected);
    CTreeViewModel model;
    model.insertColumns(0, 3);
    // Inserted before the spies are attached, so the counts below belong to the second batch
    // alone.
    QVERIFY(model.insertRows(0, {Row("a"), Row("b")}));

    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The batch must go in as one step with its order kept. Placing the items one by one at the
    // same row would reverse them and send two signals.
    QVERIFY(model.insertRows(iRow, {Row("x"), Row("y")}));
    QCOMPARE(aboutToInsert.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), iRow);
    // The signal carries the parent, the first and the last row; the last is inclusive, so two
    // rows at 1 report 1 and 2.
    QCOMPARE(inserted.at(0).at(2).toInt(), iRow + 1);
    QCOMPARE(ColumnTexts(model, 0), expected);
}

void TestTreeViewModel::refusedBatchStaysTheCallers_data()
{
    QTest::addColumn<QString>("strCase");
    QTest::newRow("empty list") << "empty";
    QTest::newRow("row past the end") << "past";
    QTest::newRow("negative row") << "negative";
    QTest::newRow("valid parent") << "parent";
    QTest::newRow("item twice in the list") << "twice";
    QTest::newRow("item already in the model") << "held";
}

// A batch is taken whole or not at all. If part of a refused list were kept, the model and the
// caller would both delete the same item.
void TestTreeViewModel::refusedBatchStaysTheCallers()
{
    QFETCH(QString, strCase);
    CTreeViewModel model;
    model.insertColumns(0, 3);
    // Owned by the model once the insertion below succeeds; the test keeps the pointer for
    // comparison.
    CTreeViewItem* pHeld = Row("held");
    QVERIFY(model.insertRows(0, {pHeld}));

    QScopedPointer<CTreeViewItem> pItem(Row("new"));
    QList<CTreeViewItem*> items{pItem.data()};
    int iRow = 0;
    QModelIndex miParent;
    // Each case spoils one argument of an otherwise valid call. With one row in the model, 0 and 1
    // are valid places to insert, so 2 is the first one past the end. In the "held" case a good
    // item comes first, so the whole list has to be checked before anything is taken.
    if (strCase == "empty")
        items.clear();
    else if (strCase == "past")
        iRow = 2;
    else if (strCase == "negative")
        iRow = -1;
    else if (strCase == "parent")
        miParent = model.index(0, 0);
    else if (strCase == "twice")
        items << pItem.data();
    else if (strCase == "held")
        items << pHeld;

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QVERIFY(!model.insertRows(iRow, items, miParent));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 1);
    // The held item must still be in place, and not moved or replaced by the refused call.
    QCOMPARE(model.ItemAt(0), pHeld);
    // pItem is still ours: the scoped pointer deletes it (a sanitizer run sees a double delete).
}

void TestTreeViewModel::setDataNotifiesTheCellAndRole()
{
    CTreeViewModel model;
    model.insertColumns(0, 3);
    model.insertRows(0, {Row("a"), Row("b")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(model.setData(model.index(1, 2), QStringLiteral("new"), Qt::EditRole));
    QVERIFY(model.setData(model.index(0, 1), 356, 356));
    // An invalid index is refused without a signal, which is why the count below is 2 after three
    // calls.
    QVERIFY(!model.setData(QModelIndex(), 1, 356));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 2));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2));
    // An edit changes the value shared with the display role, so both must be announced; a view
    // listening for the display role alone would miss it otherwise.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), (QVector<int>{Qt::DisplayRole, Qt::EditRole}));
    QCOMPARE(changed.at(1).at(2).value<QVector<int>>(), QVector<int>{356});
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("new"));
    QCOMPARE(model.GetItem(model.index(1, 0))->Text(2), QStringLiteral("new"));
}

void TestTreeViewModel::rowsDataChangesManyRowsWithOneSignal()
{
    CTreeViewModel model;
    model.insertColumns(0, 3);
    QList<CTreeViewItem*> items;
    for (int i = 0; i < 10; ++i)
        items << Row(QString::number(i));
    model.insertRows(0, items);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Rows and values are matched by position, in any order: row 7 gets "Page002", rows 2 and 5
    // get "Page001".
    model.SetRowsData(0, 356, {7, 2, 5},
                      {QStringLiteral("Page002"), QStringLiteral("Page001"), QStringLiteral("Page001")});
    QCOMPARE(changed.count(), 1);
    // The single signal spans from the lowest to the highest row given, 2 to 7. Rows between them,
    // such as 3, are announced but not altered.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(2, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(7, 0));
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{356});
    QCOMPARE(model.index(7, 0).data(356).toString(), QStringLiteral("Page002"));
    QCOMPARE(model.index(2, 0).data(356).toString(), QStringLiteral("Page001"));
    QVERIFY(!model.index(3, 0).data(356).isValid());

    // Row 42 does not exist; with nothing left to change, no signal may follow.
    model.SetRowsData(0, 356, {42}, {QStringLiteral("Page009")}); // no such row
    QCOMPARE(changed.count(), 1);
}

void TestTreeViewModel::headerDataPerSectionAndRole()
{
    // QSignalSpy can record the orientation argument only if its type is registered.
    qRegisterMetaType<Qt::Orientation>();
    CTreeViewModel model;
    QSignalSpy headerChanged(&model, &QAbstractItemModel::headerDataChanged);
    // Refused because the model has no columns yet; headers can be set only for sections that
    // exist.
    QVERIFY(!model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Type")));
    model.insertColumns(0, 10);
    QCOMPARE(model.columnCount(), 10);
    QVERIFY(model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Type")));
    QVERIFY(model.setHeaderData(0, Qt::Horizontal, 0x81, Qt::TextAlignmentRole));
    QVERIFY(!model.setHeaderData(0, Qt::Vertical, QStringLiteral("row")));
    // Two of the four calls were accepted: the one before the columns existed and the vertical one
    // must not signal.
    QCOMPARE(headerChanged.count(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x81);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toInt(), 2); // the base's number
}

void TestTreeViewModel::removeAndClear()
{
    CTreeViewModel model;
    model.insertColumns(0, 3);
    model.insertRows(0, {Row("a"), Row("b"), Row("c"), Row("d")});
    // Rows 3 and 4 are asked for but row 3 is the last. The request is refused whole, not cut down
    // to what exists.
    QVERIFY(!model.removeRows(3, 2));
    QVERIFY(model.removeRows(1, 2));
    QCOMPARE(ColumnTexts(model, 0), (QStringList{"a-0", "d-0"}));
    // This overload takes a count in place of items and makes blank rows, here one between "a" and
    // "d".
    QVERIFY(model.insertRows(1, 1));
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!model.index(1, 0).data().isValid());

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    // Clearing three rows is reported as a single removal.
    QCOMPARE(removed.count(), 1);
    model.Clear(); // nothing left: no signal
    QCOMPARE(removed.count(), 1);
}

void TestTreeViewModel::passesTheModelTester()
{
    CTreeViewModel model;
    // Attached before the first change, since it checks the model's consistency as the signals
    // arrive. In this mode a violation is reported as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.insertColumns(0, 3);
    QList<CTreeViewItem*> items;
    for (int i = 0; i < 50; ++i)
        items << Row(QString::number(i));
    model.insertRows(0, items);
    // Goes into the middle of existing rows, leaving 52, so the rows below shift.
    model.insertRows(25, {Row("x"), Row("y")});
    model.setData(model.index(3, 1), QStringLiteral("changed"));
    model.SetRowsData(0, 356, {1, 40}, {QStringLiteral("Page001"), QStringLiteral("Page002")});
    model.removeRows(10, 5);
    model.insertColumns(1, 2);
    // Two columns inserted at 1 push the old column 1 to 3; row 0 is still the first item, hence
    // "0-1".
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("0-1"));
    // The remaining steps have no checks of their own; the attached tester watches them.
    model.removeColumns(0, 1);
    model.Clear();
}

QTEST_MAIN(TestTreeViewModel)
#include "tst_TreeViewModel.moc"
