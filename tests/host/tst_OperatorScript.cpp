// The operator-script language: good lines give their step, bad ones the reason.

#include "OperatorScript.h"

#include <QtTest>

// Feeds single lines and whole scripts to COperatorScript and compares the ScriptStep or the error
// text that comes back. Expected steps are built from a default ScriptStep by Step, then narrowed
// by At and Right, and travel as test data columns, which is why the type is declared to the
// meta-type system here. A line has three outcomes: a step, success without a step, or a refusal
// with a reason. The last tests check what a whole script adds, namely line numbers, stopping at
// the first bad line, and a file that cannot be read.
Q_DECLARE_METATYPE(ScriptStep)

namespace {

using Kind = ScriptStep::Kind;

// A coordinate in pixels; Pc gives the same number flagged as per cent. The two axes are
// independent, so "0 50%" is expected as Px(0), Pc(50).
ScriptCoordinate Px(double dValue) { return {dValue, false}; }
ScriptCoordinate Pc(double dValue) { return {dValue, true}; }

// Fields not passed in keep the defaults of ScriptStep, so a row that names no point, end or
// button expects the parser to leave those defaults too.
ScriptStep Step(Kind kind, const QString& strWidget = QString(), const QString& strText = QString(), int iNumber = 0)
{
    ScriptStep step;
    step.kind = kind;
    step.strWidget = strWidget;
    step.strText = strText;
    step.iNumber = iNumber;
    return step;
}

// Takes the step by value and returns the changed copy, so calls can be nested inside a data row.
// Without this call the optional point stays unset.
ScriptStep At(ScriptStep step, ScriptCoordinate x, ScriptCoordinate y)
{
    step.point = ScriptPoint{x, y};
    return step;
}

ScriptStep Right(ScriptStep step)
{
    step.button = Qt::RightButton;
    return step;
}

} // namespace

namespace QTest {
// QCOMPARE calls this to print both steps when they differ. The specialization has to stand in
// namespace QTest, and Qt Test frees the result with delete[], which matches the allocation made
// by qstrdup.
template <>
char* toString(const ScriptStep& step)
{
    auto coordinate = [](const ScriptCoordinate& c) {
        return QString::number(c.dValue) + (c.bPercent ? QStringLiteral("%") : QString());
    };
    QString strPoint = step.point ? coordinate(step.point->x) + QLatin1Char(',') + coordinate(step.point->y)
                                  : QStringLiteral("centre");
    // The four strings are filled in by one arg call, so a per cent sign in one cannot disturb the
    // others. The step's text goes in last, so that a "%1" inside it is not taken for a
    // placeholder by a later call.
    return qstrdup(QStringLiteral("kind %1 widget '%2' at %3 end %4,%5 button %6 number %7 text '%8'")
                       .arg(static_cast<int>(step.kind))
                       .arg(step.strWidget, strPoint, coordinate(step.end.x), coordinate(step.end.y))
                       .arg(static_cast<int>(step.button))
                       .arg(step.iNumber)
                       .arg(step.strText)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestOperatorScript : public QObject
{
    Q_OBJECT

private slots:
    void goodLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ScriptStep>("step");

        // A drag keeps its start in point, its end in end and its optional time in iNumber.
        // Without a time iNumber is expected to be 0; slowDrag differs from drag by the 600 alone.
        ScriptStep drag = At(Step(Kind::Drag, QStringLiteral("main/Slider")), Px(0), Pc(50));
        drag.end = {Px(120), Px(-4)};
        ScriptStep slowDrag = drag;
        slowDrag.iNumber = 600;

        QTest::newRow("wait") << "wait 250" << Step(Kind::Wait, QString(), QString(), 250);
        QTest::newRow("click at the centre") << "click main/Ok" << Step(Kind::Click, QStringLiteral("main/Ok"));
        QTest::newRow("click a point, right")
            << "click main/Ok 3 4 right" << Right(At(Step(Kind::Click, QStringLiteral("main/Ok")), Px(3), Px(4)));
        // The word after the path is read as a button here, not as half a point, and the point
        // stays unset.
        QTest::newRow("press, right, no point")
            << "press main/Ok right" << Right(Step(Kind::Press, QStringLiteral("main/Ok")));
        QTest::newRow("release in per cent")
            << "release main/Ok 25% 100%" << At(Step(Kind::Release, QStringLiteral("main/Ok")), Pc(25), Pc(100));
        // Naming the left button must give the same step as naming none, so no button is set on
        // the expected step.
        QTest::newRow("double-click, left named")
            << "double-click main/List#2 10 10 left"
            << At(Step(Kind::DoubleClick, QStringLiteral("main/List#2")), Px(10), Px(10));
        QTest::newRow("move") << "move Dialog/Frame 12.5% 7" << At(Step(Kind::Move, QStringLiteral("Dialog/Frame")), Pc(12.5), Px(7));
        QTest::newRow("drag") << "drag main/Slider 0 50% 120 -4" << drag;
        QTest::newRow("drag with its time") << "drag main/Slider 0 50% 120 -4 600" << slowDrag;
        QTest::newRow("wheel") << "wheel main/List -120" << Step(Kind::Wheel, QStringLiteral("main/List"), QString(), -120);
        // The first number after the path is the delta and the point follows it: "240 5 6" gives
        // iNumber 240 and the point 5,6.
        QTest::newRow("wheel at a point")
            << "wheel main/List 240 5 6" << At(Step(Kind::Wheel, QStringLiteral("main/List"), QString(), 240), Px(5), Px(6));
        QTest::newRow("key sequence keeps its blanks")
            << "key main/Edit Ctrl+A, Ctrl+C" << Step(Kind::Key, QStringLiteral("main/Edit"), QStringLiteral("Ctrl+A, Ctrl+C"));
        // The blanks around the text are dropped and those inside it are kept: "  two  words "
        // becomes "two  words".
        QTest::newRow("type the rest of the line")
            << "type main/Edit  two  words " << Step(Kind::Type, QStringLiteral("main/Edit"), QStringLiteral("two  words"));
        QTest::newRow("menu with a sub-menu, blanks around levels")
            << "menu main/View Tools > Snapshot" << Step(Kind::Menu, QStringLiteral("main/View"), QStringLiteral("Tools>Snapshot"));
        // Two leading numbers are a point, and the rest of the line is the item.
        QTest::newRow("menu at a point")
            << "menu main/View 10 20 Close all"
            << At(Step(Kind::Menu, QStringLiteral("main/View"), QStringLiteral("Close all")), Px(10), Px(20));
        // One number followed by a word is no point, so "4 windows" stays whole as the item's
        // text.
        QTest::newRow("menu item starting with a number")
            << "menu main/View 4 windows" << Step(Kind::Menu, QStringLiteral("main/View"), QStringLiteral("4 windows"));
        QTest::newRow("screenshot of main") << "screenshot out.png" << Step(Kind::Screenshot, QString(), QStringLiteral("out.png"));
        // The file comes first in the line but lands in strText; the widget, which may be left
        // out, lands in strWidget.
        QTest::newRow("screenshot of a widget")
            << "screenshot out.png CAlarmHostPreview"
            << Step(Kind::Screenshot, QStringLiteral("CAlarmHostPreview"), QStringLiteral("out.png"));
        QTest::newRow("open-preview") << "open-preview 0" << Step(Kind::OpenPreview, QString(), QString(), 0);
        QTest::newRow("ptz-panel") << "ptz-panel 7" << Step(Kind::PtzPanel, QString(), QString(), 7);
        // A '#' opens a comment at the start of a word. Directly after a name, as in
        // QPushButton#3, it belongs to the path.
        QTest::newRow("comment after a step, # inside a path kept")
            << "click main/QPushButton#3 # the third" << Step(Kind::Click, QStringLiteral("main/QPushButton#3"));
        QTest::newRow("blanks and carriage return") << "\t click main/Ok \r" << Step(Kind::Click, QStringLiteral("main/Ok"));
    }

    void goodLines()
    {
        QFETCH(QString, line);
        QFETCH(ScriptStep, step);
        std::optional<ScriptStep> parsed;
        QString strError;
        // A true result alone does not prove that there is a step, since blank and comment lines
        // succeed as well; has_value() is therefore checked before the step is read.
        QVERIFY2(COperatorScript::ParseLine(line, parsed, strError), qPrintable(strError));
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, step);
    }

    void nothingToRun_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   \t";
        QTest::newRow("comment") << "# click main/Ok";
        QTest::newRow("indented comment") << "  #click main/Ok";
    }

    // Lines with nothing to do are no error: ParseLine succeeds and leaves the optional empty.
    void nothingToRun()
    {
        QFETCH(QString, line);
        std::optional<ScriptStep> parsed;
        QString strError;
        QVERIFY2(COperatorScript::ParseLine(line, parsed, strError), qPrintable(strError));
        QVERIFY(!parsed.has_value());
    }

    void badLines_data()
    {
        QTest::addColumn<QString>("line");
        // Matched with contains(), so a row may give just the start of a usage text and need not
        // repeat its list of arguments.
        QTest::addColumn<QString>("reason"); // part of the error

        QTest::newRow("unknown step") << "tap main/Ok" << "unknown step 'tap'";
        QTest::newRow("wait without time") << "wait" << "usage: wait MS";
        QTest::newRow("wait not a number") << "wait soon" << "'soon' is no milliseconds";
        QTest::newRow("negative wait") << "wait -5" << "'-5' is no milliseconds";
        QTest::newRow("click without widget") << "click" << "usage: click WIDGET";
        QTest::newRow("click with one coordinate") << "click main/Ok 10" << "a point takes X and Y";
        QTest::newRow("click with a bad coordinate") << "click main/Ok 10 ten" << "'ten' is no coordinate";
        // One past the upper limit; 100% itself is accepted in goodLines.
        QTest::newRow("per cent past 100") << "click main/Ok 101% 5" << "'101%' is no coordinate";
        QTest::newRow("middle button") << "press main/Ok middle" << "'middle' is no button";
        QTest::newRow("click, too many words") << "click main/Ok 1 2 left twice" << "usage: click";
        QTest::newRow("move without a point") << "move main/Ok" << "usage: move WIDGET X Y";
        QTest::newRow("drag short of its end") << "drag main/Slider 0 0 10" << "usage: drag";
        QTest::newRow("drag with a bad time") << "drag main/Slider 0 0 10 10 slow" << "'slow' is no milliseconds";
        QTest::newRow("wheel by 0") << "wheel main/List 0" << "no wheel delta";
        QTest::newRow("wheel with half a point") << "wheel main/List 120 5" << "a point takes X and Y";
        QTest::newRow("key without keys") << "key main/Edit" << "usage: key";
        QTest::newRow("key that is no key") << "key main/Edit Ctrl+Nothing" << "'Ctrl+Nothing' is no key sequence";
        QTest::newRow("type without text") << "type main/Edit   " << "usage: type";
        QTest::newRow("menu without item") << "menu main/View" << "usage: menu";
        // The '>' at the end opens a second level that has no text.
        QTest::newRow("menu with an empty level") << "menu main/View Tools>" << "has an empty item";
        QTest::newRow("screenshot without file") << "screenshot" << "usage: screenshot";
        QTest::newRow("open-preview of no row") << "open-preview last" << "'last' is no row";
        QTest::newRow("ptz-panel without camera") << "ptz-panel" << "usage: ptz-panel";
        QTest::newRow("empty path step") << "click main//Ok" << "has an empty step";
        // Match numbers count from 1, so #2 is the second match and #0 names nothing.
        QTest::newRow("match number 0") << "click main/Ok#0" << "no match number";
        QTest::newRow("match number not a number") << "click main/Ok#x" << "no match number";
        // The comment swallows the path, which leaves a bare "click" and hence the usage text
        // instead of a complaint about the match number.
        QTest::newRow("path of only a number") << "click #2" << "usage: click"; // '#' starts a comment
    }

    void badLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        std::optional<ScriptStep> parsed;
        QString strError;
        QVERIFY(!COperatorScript::ParseLine(line, parsed, strError));
        QVERIFY2(strError.contains(reason), qPrintable(strError));
    }

    void scriptNumbersStepsByLineAndStopsAtTheFirstBadOne()
    {
        std::vector<ScriptStep> steps;
        QString strError;
        QVERIFY2(COperatorScript::Parse(QStringLiteral("# opens\n\nclick main/Ok\r\n  wait 10\n"), steps, strError),
                 qPrintable(strError));
        QCOMPARE(steps.size(), size_t(2));
        QCOMPARE(steps[0].iLine, 3);
        QCOMPARE(steps[1].iLine, 4);

        QVERIFY(!COperatorScript::Parse(QStringLiteral("wait 1\n# fine\nclick\nbogus\n"), steps, strError));
        QCOMPARE(strError, QStringLiteral("script:3: usage: click WIDGET [X Y] [left|right]"));
        QVERIFY(steps.empty());
    }

    void unreadableScriptIsRefused()
    {
        std::vector<ScriptStep> steps;
        QString strError;
        QVERIFY(!COperatorScript::Load(QStringLiteral("/nonexistent/steps.txt"), steps, strError));
        // A read failure belongs to no line, so the prefix is "script:" without a number. What
        // follows the path is left open.
        QVERIFY2(strError.startsWith(QLatin1String("script: cannot read /nonexistent/steps.txt")), qPrintable(strError));
    }
};

// Starts a QCoreApplication and no GUI, so the parser, its check of key sequences included, has to
// work without a display.
QTEST_GUILESS_MAIN(TestOperatorScript)
#include "tst_OperatorScript.moc"
