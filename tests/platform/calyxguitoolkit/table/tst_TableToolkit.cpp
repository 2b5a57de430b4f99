/*
 * Exercises a table view whose cells can hold clickable icons, together with its delegate, its
 * checkable header and its limit on repaints. The tests send mouse and help events to the
 * viewports at points computed from the expected layout, then read signals, model data and paint
 * counts. Fixture sets up the model, delegate and view for the icon tests, and its point
 * arithmetic depends on the same spacing it hands to the delegate. Tests that click or count
 * paints first wait for the window to be exposed, because positions and paint events rely on a
 * shown view.
 */
#include <calyxguitoolkit/CheckHeaderView.h>
#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/SortIndexByRow.h>
#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TableView.h>

#include <QApplication>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace CalyxGUIToolkit;

Q_DECLARE_METATYPE(QList<int>)

namespace {

// Given to the delegate by Fixture and used again in IconCentre; the two uses must agree or the
// clicks miss the icons.
constexpr int kSpacing = 10;
constexpr int kIconSide = 16;

QPixmap Square(int iSide)
{
    QPixmap pm(iSide, iSide);
    // A new QPixmap has undefined content until it is filled.
    pm.fill(Qt::red);
    return pm;
}

// A view with one row: column 0 plain text, column 1 with the given icon roles.
struct Fixture
{
    explicit Fixture(const QList<int>& iconRoles)
    {
        model.setColumnCount(2);
        auto* pText = new QStandardItem(QStringLiteral("text"));
        auto* pIcons = new QStandardItem;
        for (int iRole : iconRoles) {
            pIcons->setData(Square(kIconSide), iRole);
            // The tip is stored 30 roles above its icon and its text names that role, so a tool
            // tip reveals which role it was read from.
            pIcons->setData(QStringLiteral("tip %1").arg(iRole + 30), iRole + 30);
        }
        model.appendRow({pText, pIcons});
        // Neither setModel nor setItemDelegate takes ownership; the members of this struct stay
        // the owners.
        view.setModel(&model);
        delegate.SetIconSpacing(kSpacing);
        view.setItemDelegate(&delegate);
        view.setColumnWidth(0, 100);
        view.setColumnWidth(1, 200);
        view.resize(400, 200);
        view.show();
    }

    QModelIndex Cell() const { return model.index(0, 1); }
    // The centre of the n-th icon drawn (0-based), by the layout rule: spacing,
    // icon, spacing, icon ...
    QPoint IconCentre(int n) const
    {
        // Measured from the cell's left edge, icon 0 is centred at 10 + 8 = 18, icon 1 at 10 + 26
        // + 8 = 44 and icon 2 at 70.
        const QRect rc = view.visualRect(Cell());
        return QPoint(rc.left() + kSpacing + n * (kIconSide + kSpacing) + kIconSide / 2, rc.center().y());
    }

    // The order matters: members are destroyed in reverse, so the view goes first, while the model
    // and delegate it points to still exist.
    QStandardItemModel model;
    CTableDelegate delegate;
    CTableView view;
};

class CPaintCounter : public QObject
{
public:
    // Callers pass the viewport, since an item view's cells are painted there and not on the view
    // widget.
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int iPaints = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++iPaints;
        // The base returns false, so the paint is counted and still delivered.
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

class TestTableToolkit : public QObject
{
    Q_OBJECT

private slots:
    void clickOnIconEmitsItsRole_data();
    void clickOnIconEmitsItsRole();
    void pressAndReleaseOnDifferentIconsEmitsNothing();
    void toolTipIsTheTipOfTheHoveredIcon();
    void headerCheckBoxTogglesEveryCheckableRow();
    void headerWithoutCheckRoleSortsInstead();
    void currentIndexIsSignalled();
    void sortIndexByRowOrdersRowsThenColumns();
    void viewIsAFlatTable();
    void rowChangesRepaintOnceAFrame();
    void plainCellSizeFollowsTheFont();
    void headerSizeHintFollowsHeaderData();
};

// Besides one row per icon, the cases cover points without an icon and cells where an icon role is
// unset. Positions count the icons actually drawn, not the role numbers.
void TestTableToolkit::clickOnIconEmitsItsRole_data()
{
    QTest::addColumn<QList<int>>("iconRoles");
    QTest::addColumn<int>("clickAt");      // icon position drawn, -1: the gap after the last icon
    QTest::addColumn<int>("expectedRole"); // 0: no signal

    const QList<int> all{OperationIcon1Role, OperationIcon2Role, OperationIcon3Role};
    QTest::newRow("first of three") << all << 0 << int(OperationIcon1Role);
    QTest::newRow("second of three") << all << 1 << int(OperationIcon2Role);
    QTest::newRow("third of three") << all << 2 << int(OperationIcon3Role);
    QTest::newRow("right of the icons") << all << -1 << 0;
    // A missing icon leaves no hole: the next one moves up.
    QTest::newRow("437 missing, 438 second") << QList<int>{OperationIcon1Role, OperationIcon3Role} << 1
                                             << int(OperationIcon3Role);
    QTest::newRow("only 436") << QList<int>{OperationIcon1Role} << 0 << int(OperationIcon1Role);
    // The lone icon ends 26 pixels into the cell and the click lands at 44, so nothing is hit.
    QTest::newRow("only 436, where 437 would be") << QList<int>{OperationIcon1Role} << 1 << 0;
}

void TestTableToolkit::clickOnIconEmitsItsRole()
{
    QFETCH(QList<int>, iconRoles);
    QFETCH(int, clickAt);
    QFETCH(int, expectedRole);

    Fixture f(iconRoles);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy spy(&f.view, &CTableView::SignalClicked);
    // For -1 with three icons the point is 18 + 3 * 26 + 40 = 136 pixels into the cell: past the
    // last icon, which ends at 78, yet inside the 200 pixel column.
    const QPoint pt = clickAt >= 0 ? f.IconCentre(clickAt) : f.IconCentre(iconRoles.size()) + QPoint(40, 0);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    if (expectedRole == 0) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    // One signal for the press and release together, carrying the cell's index and then the role
    // of the icon hit.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), f.Cell());
    QCOMPARE(int(spy.at(0).at(1).value<CItemDataRole>()), expectedRole);

    // A plain cell, and the right button on an icon, report nothing.
    spy.clear();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.view.visualRect(f.model.index(0, 0)).center());
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, Qt::NoModifier, pt);
    QCOMPARE(spy.count(), 0);
}

// Both points lie in the same cell, which the base view's own clicked signal would accept as a
// click. The icon signal is stricter and needs press and release on one icon.
void TestTableToolkit::pressAndReleaseOnDifferentIconsEmitsNothing()
{
    Fixture f({OperationIcon1Role, OperationIcon2Role});
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy spy(&f.view, &CTableView::SignalClicked);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.IconCentre(0));
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.IconCentre(1));
    QCOMPARE(spy.count(), 0);
}

void TestTableToolkit::toolTipIsTheTipOfTheHoveredIcon()
{
    Fixture f({OperationIcon1Role, OperationIcon2Role, OperationIcon3Role});
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    for (int i = 0; i < 3; ++i) {
        const QPoint pt = f.IconCentre(i);
        // Sending the help event directly avoids the hover delay. It needs the point twice, in
        // viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, pt, f.view.viewport()->mapToGlobal(pt));
        QApplication::sendEvent(f.view.viewport(), &help);
        // Holds only while the tip roles run in the icons' order, 30 above them, as Fixture stores
        // them.
        QCOMPARE(QToolTip::text(), QStringLiteral("tip %1").arg(OperationTip1Role + i));
    }
}

void TestTableToolkit::headerCheckBoxTogglesEveryCheckableRow()
{
    QStandardItemModel model(0, 1);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("All"));
    // The header starts checked although row 2 is not, so the first click must go by the header's
    // own state and clear the rows.
    model.setHeaderData(0, Qt::Horizontal, Qt::Checked, Qt::CheckStateRole);
    // This role is what gives the section its check box; the test after this one leaves it out and
    // gets sorting.
    model.setHeaderData(0, Qt::Horizontal, 1, HeaderCheckRole);
    for (int i = 0; i < 5; ++i) {
        auto* pItem = new QStandardItem(QString::number(i));
        pItem->setCheckable(true);
        // One row starts different from the rest. If the click inverted each row instead of
        // setting them all alike, row 2 would end up checked.
        pItem->setCheckState(i == 2 ? Qt::Unchecked : Qt::Checked);
        model.appendRow(pItem);
    }
    // Has no check state at all, and the header must not give it one.
    auto* pPlain = new QStandardItem(QStringLiteral("not checkable"));
    model.appendRow(pPlain);

    CTableView view;
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(view.GetCheckHeader(), &CCheckHeaderView::SignalCheckStateChanged);

    QStyleOptionButton opt;
    const QRect rcBox = view.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, view.header());
    // The box is expected 6 pixels from the header's left edge with the style's indicator width: a
    // 16 pixel box puts the click at x = 14.
    const QPoint ptBox(6 + rcBox.width() / 2, view.header()->height() / 2);

    auto states = [&] {
        QList<int> lst;
        for (int i = 0; i < model.rowCount(); ++i)
            lst << model.item(i)->data(Qt::CheckStateRole).toInt();
        return lst;
    };
    // An invalid QVariant converts to 0, the same number as Qt::Unchecked. The plain row therefore
    // stands out only after the second click, when the other rows read 2.
    const int iNoState = QVariant().toInt();

    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, Qt::NoModifier, ptBox);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(states(), (QList<int>{0, 0, 0, 0, 0, iNoState}));
    // One signal per click on the box, not one per changed row.
    QCOMPARE(spy.count(), 1);

    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, Qt::NoModifier, ptBox);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(states(), (QList<int>{2, 2, 2, 2, 2, iNoState}));
    QVERIFY(!pPlain->isCheckable());
}

void TestTableToolkit::headerWithoutCheckRoleSortsInstead()
{
    QStandardItemModel model(0, 1);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Name"));
    for (const char* psz : {"b", "c", "a"}) {
        auto* pItem = new QStandardItem(QString::fromLatin1(psz));
        pItem->setCheckable(true);
        pItem->setCheckState(Qt::Checked);
        model.appendRow(pItem);
    }
    CTableView view;
    view.setSortingEnabled(true);
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(view.GetCheckHeader(), &CCheckHeaderView::SignalCheckStateChanged);
    // Starting from descending order makes "c" the first row. The click on the same section flips
    // the order, so finding "a" on top proves that the click sorted.
    view.sortByColumn(0, Qt::DescendingOrder);
    // Near the left edge, about where a check box would sit, to show that the spot is ordinary
    // header without the role.
    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, view.header()->height() / 2));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(model.item(0)->text(), QStringLiteral("a"));
    // Still checked: the click must not have passed through the toggle that clears the rows.
    QCOMPARE(model.item(0)->checkState(), Qt::Checked);
}

void TestTableToolkit::currentIndexIsSignalled()
{
    QStandardItemModel model(3, 2);
    CTableView view;
    view.setModel(&model);
    QSignalSpy spy(&view, &CTableView::SignalCurrentIndexChanged);
    view.setCurrentIndex(model.index(2, 1));
    // Setting the current index in code must signal as well, even in a view that was never shown.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), model.index(2, 1));
}

void TestTableToolkit::sortIndexByRowOrdersRowsThenColumns()
{
    QStandardItemModel model(20, 2);
    QModelIndexList lst;
    for (int iRow = 0; iRow < 20; ++iRow)
        lst << model.index(iRow, 1) << model.index(iRow, 0);
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::shuffle(lst.begin(), lst.end(), rng);
    std::sort(lst.begin(), lst.end(), SortIndexByRow);
    for (int i = 0; i < lst.size(); ++i) {
        // With two cells to a row, position 5 must hold row 2, column 1.
        QCOMPARE(lst.at(i).row(), i / 2);
        QCOMPARE(lst.at(i).column(), i % 2);
    }
}

void TestTableToolkit::viewIsAFlatTable()
{
    CTableView view;
    QVERIFY(!view.rootIsDecorated());
    // Uniform row heights let the view measure one row for all, so rows of differing height would
    // be laid out wrongly.
    QVERIFY(view.uniformRowHeights());
    QVERIFY(qobject_cast<CCheckHeaderView*>(view.header()) != nullptr);
    // Queued connections carry the role.
    QVERIFY(QMetaType::type("CalyxGUIToolkit::CItemDataRole") != QMetaType::UnknownType);
}

void TestTableToolkit::rowChangesRepaintOnceAFrame()
{
    QStandardItemModel model(0, 1);
    CTableView view;
    view.setModel(&model);
    view.SetFrameInterval(0);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Attached after the window is exposed, so that the paints of first showing it are left out.
    const CPaintCounter paints(view.viewport());
    model.appendRow(new QStandardItem(QStringLiteral("first")));
    QTRY_VERIFY(paints.iPaints > 0); // no limit: each change paints

    // A frame far away: the burst is laid out as it comes but not painted.
    view.SetFrameInterval(60000);
    const int iBefore = paints.iPaints;
    for (int i = 0; i < 20; ++i) {
        model.insertRow(0, new QStandardItem(QString::number(i)));
        // Gives a pending paint the chance to run after each insertion. Without it Qt would merge
        // the updates of the whole burst, and the count would prove nothing about the limit.
        QCoreApplication::processEvents();
    }
    QCOMPARE(paints.iPaints, iBefore);
    // Each row went in at the top, so the last one, 19, is now row 0. Mapping its rectangle back
    // to an index shows that the layout is current although nothing was painted.
    QCOMPARE(view.indexAt(view.visualRect(view.model()->index(0, 0)).center()).data().toString(),
             QStringLiteral("19"));
    // The held frame comes: one repaint shows the whole burst.
    view.SetFrameInterval(0);
    QTRY_VERIFY(paints.iPaints > iBefore);
    // Holding paints back must not leave the viewport with updates switched off.
    QVERIFY(view.viewport()->updatesEnabled());
}

void TestTableToolkit::plainCellSizeFollowsTheFont()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("a plain text")));
    CTableView view;
    view.setModel(&model);
    CTableDelegate delegate;
    // The stock Qt delegate is the reference: a cell without icons must get the same size from
    // both.
    QStyledItemDelegate plain;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    const QModelIndex miCell = model.index(0, 0);
    QCOMPARE(delegate.sizeHint(option, miCell), plain.sizeHint(option, miCell));
    // First the font and then the text changes for the same index, so a size kept from an earlier
    // call would be wrong in either step.
    option.font.setPointSize(option.font.pointSize() * 3);
    QCOMPARE(delegate.sizeHint(option, miCell), plain.sizeHint(option, miCell));
    model.item(0)->setText(QStringLiteral("a plain text, longer now"));
    QCOMPARE(delegate.sizeHint(option, miCell), plain.sizeHint(option, miCell));
}

void TestTableToolkit::headerSizeHintFollowsHeaderData()
{
    QStandardItemModel model(0, 2);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("One"));
    CTableView view;
    view.setModel(&model);
    // Heights are compared with one another, not with fixed numbers, because they depend on the
    // font and style in use.
    const int iOneLine = view.header()->sizeHint().height();
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("One\nTwo\nThree"));
    QVERIFY(view.header()->sizeHint().height() > iOneLine);
    QFont font = view.header()->font();
    // Measured before the font grows, so the last check sees the effect of the font alone.
    const int iThreeLines = view.header()->sizeHint().height();
    font.setPointSize(font.pointSize() * 2);
    view.header()->setFont(font);
    QVERIFY(view.header()->sizeHint().height() > iThreeLines);
}

QTEST_MAIN(TestTableToolkit)
#include "tst_TableToolkit.moc"
