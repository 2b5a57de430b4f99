// The base library's utilities: time text, clock, logger, formatting, GUIDs, files, last error.

#include <corvel/FileUtil.h>
#include <corvel/GuidUtil.h>
#include <corvel/LastError.h>
#include <corvel/Log.h>
#include <corvel/Simulation.h>
#include <corvel/StringUtil.h>
#include <corvel/TimeUtil.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <thread>
#include <StdStringTest.h>


namespace TimeUtil = Corvel::TimeUtil;
namespace StringUtil = Corvel::StringUtil;

namespace {

// Everything written to stderr while alive.
class CStderrCapture
{
public:
    // Swaps the descriptor, not the stdio object, so output reaches the temporary file whichever
    // layer writes it. Text() or the destructor undoes the swap.
    CStderrCapture()
    {
        // Text still buffered from before the capture must go to the old target, or it would turn
        // up in the captured text.
        std::fflush(stderr);
        // This duplicate is the only way back to the original stderr. While it is non-negative,
        // the redirection counts as active.
        m_saved = dup(STDERR_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDERR_FILENO);
    }
    // Covers a test that leaves early through a failed check: its stderr comes back even if Text()
    // was never called.
    ~CStderrCapture() { Restore(); }
    // Ends the capture as well as reading it, so whatever is written to stderr after this call is
    // not collected.
    std::string Text()
    {
        Restore();
        std::string text;
        // Both descriptors share one file offset, which the captured writes have moved to the end.
        // Without the rewind the loop below would read nothing.
        std::rewind(m_file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, n);
        return text;
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        // Has to happen while the descriptor still points at the temporary file. Otherwise
        // buffered text would appear on the real stderr and be missing from Text().
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        // Turns a second call into a no-op, which matters because the destructor runs Restore()
        // again after Text().
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot
// without that suffix runs once per row, reading its columns with QFETCH by name and type.
class TestCorvelUtil : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void timeTextRoundTrip_data();
    void timeTextRoundTrip();
    void timeTextClampsOutOfRangeTimes();
    void strictParseRejects_data();
    void strictParseRejects();
    void textOrderIsTimeOrder();
    void clockCanBeFixedAdvancedAndReset();

    void logReachesLog4cxxWithLevelTagAndLocation();
    void consoleOutputCarriesLevelLoggerAndLocation();

    void formatAnyLength_data();
    void formatAnyLength();
    void stringReplace_data();
    void stringReplace();
    void stringReplaceLeavesLongTextAlone();
    void toLong_data();
    void toLong();

    void guidFormatAndUniqueness();
    void isGuid_data();
    void isGuid();

    void exeDirectoryAndOverride();
    void fileAndDirExist();
    void lastErrorIsPerThread();
};

// Qt Test calls this after every test function and every data row, failed ones included. The
// simulated clock and directory outlive a single test, so a leftover override would change the
// results of later ones.
void TestCorvelUtil::cleanup()
{
    Corvel::Simulation::ResetClock();
    Corvel::Simulation::SetCurExeDir(std::string());
}

// Pairs seconds since the epoch with their UTC text. The rows sit on edges: sign change, 32-bit
// limit, leap-year rules and the ends of the four-digit years.
void TestCorvelUtil::timeTextRoundTrip_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("epoch") << qint64(0) << "1970-01-01 00:00:00";
    QTest::newRow("one second before the epoch") << qint64(-1) << "1969-12-31 23:59:59";
    // 1900 to 1970 is 70 * 365 + 17 leap days = 25567 days, and 25567 * 86400 = 2208988800.
    QTest::newRow("1900") << qint64(-2208988800LL) << "1900-01-01 00:00:00";
    // 2^31 - 1. The next row is one second more, which a signed 32-bit value cannot hold.
    QTest::newRow("last 32-bit second") << qint64(2147483647LL) << "2038-01-19 03:14:07";
    QTest::newRow("first second past 32 bits") << qint64(2147483648LL) << "2038-01-19 03:14:08";
    QTest::newRow("leap day 2000") << qint64(951782400LL) << "2000-02-29 00:00:00";
    QTest::newRow("end of leap day 2024") << qint64(1709251199LL) << "2024-02-29 23:59:59";
    // Divisible by 100 but not by 400, so February 2100 has 28 days and this midnight directly
    // follows February 28.
    QTest::newRow("2100 is no leap year") << qint64(4107542400LL) << "2100-03-01 00:00:00";
    QTest::newRow("first representable") << qint64(-62167219200LL) << "0000-01-01 00:00:00";
    QTest::newRow("last representable") << qint64(253402300799LL) << "9999-12-31 23:59:59";
}

// Checks both directions for each row. The start value 12345 is no row's time, so a parser that
// reports success without storing a result fails here.
void TestCorvelUtil::timeTextRoundTrip()
{
    QFETCH(qint64, time);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(TimeUtil::TimeT2StrDatetime(time)), text);
    int64_t parsed = 12345;
    QVERIFY(TimeUtil::StrDatetime2TimeT(text.toStdString(), parsed));
    QCOMPARE(qint64(parsed), time);
}

void TestCorvelUtil::timeTextClampsOutOfRangeTimes()
{
    QCOMPARE(TimeUtil::TimeT2StrDatetime(INT64_MAX), std::string("9999-12-31 23:59:59"));
    QCOMPARE(TimeUtil::TimeT2StrDatetime(INT64_MIN), std::string("0000-01-01 00:00:00"));
    // One second past the last representable time, so the clamp is tested right at its edge and
    // not just at the extremes of the type.
    QCOMPARE(TimeUtil::TimeT2StrDatetime(253402300800LL), std::string("9999-12-31 23:59:59"));
    // The short form has the same fields in the same order without separators, 14 digits in all.
    QCOMPARE(TimeUtil::TimeT2StrShortDatetime(0), std::string("19700101000000"));
    QCOMPARE(TimeUtil::TimeT2StrShortDatetime(1709251199LL), std::string("20240229235959"));
}

// Each row breaks the "YYYY-MM-DD hh:mm:ss" form or a calendar range in one way, so a failing row
// names the rule that was lost.
void TestCorvelUtil::strictParseRejects_data()
{
    QTest::addColumn<std::string>("text");
    QTest::newRow("empty") << std::string();
    QTest::newRow("no leap day in 2023") << std::string("2023-02-29 00:00:00");
    QTest::newRow("February 30") << std::string("2024-02-30 00:00:00");
    QTest::newRow("month 13") << std::string("2024-13-01 00:00:00");
    QTest::newRow("month 0") << std::string("2024-00-01 00:00:00");
    QTest::newRow("day 0") << std::string("2024-01-00 00:00:00");
    QTest::newRow("hour 24") << std::string("2024-01-01 24:00:00");
    QTest::newRow("minute 60") << std::string("2024-01-01 00:60:00");
    // Leap seconds are not accepted: the highest valid second is 59.
    QTest::newRow("second 60") << std::string("2024-01-01 00:00:60");
    QTest::newRow("no padding") << std::string("2024-1-01 00:00:00");
    QTest::newRow("T separator") << std::string("2024-01-01T00:00:00");
    QTest::newRow("trailing space") << std::string("2024-01-01 00:00:00 ");
    QTest::newRow("leading space") << std::string(" 2024-01-01 00:00:00");
    // Still 19 characters long, and a lenient number parser would read "+024" as 24, so each
    // position has to be checked for a digit.
    QTest::newRow("sign in the year") << std::string("+024-01-01 00:00:00");
    QTest::newRow("letter") << std::string("2024-01-01 00:00:0x");
    // The explicit length keeps what follows the first NUL. The escape takes three octal digits,
    // leaving one '0', and the 19th character is the literal's own terminator. The text thus has
    // the length of a valid one and cannot be rejected by size alone.
    QTest::newRow("embedded nul") << std::string("2024-01-01 00:00\0000", 19);
}

// A rejected text must also leave the output argument alone, which is why 777 has to survive the
// call.
void TestCorvelUtil::strictParseRejects()
{
    QFETCH(std::string, text);
    int64_t t = 777;
    QVERIFY(!TimeUtil::StrDatetime2TimeT(text, t));
    QCOMPARE(t, int64_t(777));
}

// Fixed-width, zero-padded text lets plain string comparison order times. This checks it on edge
// values, random times and close neighbours.
void TestCorvelUtil::textOrderIsTimeOrder()
{
    // A fixed seed gives the same times on every run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 random(20240229);
    std::uniform_int_distribution<int64_t> anyTime(-62167219200LL, 253402300799LL);
    // The loop over neighbours picks its base from these seven by index, so they must stay at the
    // front, and the 7 there must match their number.
    std::vector<int64_t> times = {-62167219200LL, -1, 0, 1, 2147483647LL, 2147483648LL, 253402300799LL};
    for (int i = 0; i < 2000; ++i)
        times.push_back(anyTime(random));
    for (int i = 0; i < 200; ++i) // neighbours across day and year boundaries
        times.push_back(times[size_t(i) % 7] + i - 100);
    // Once sorted, comparing adjacent pairs is enough, as string order is transitive.
    std::sort(times.begin(), times.end());
    for (size_t i = 1; i < times.size(); ++i) {
        const std::string before = TimeUtil::TimeT2StrDatetime(times[i - 1]);
        const std::string after = TimeUtil::TimeT2StrDatetime(times[i]);
        // Equal times have equal text, and times pushed past either end by the neighbour offsets
        // are clamped, so neither can sort strictly before the other. Since the list is sorted,
        // the upper bound is tested on the later time and the lower bound on the earlier one.
        if (times[i - 1] == times[i] || times[i] > 253402300799LL || times[i - 1] < -62167219200LL)
            continue;
        if (!(before < after))
            QFAIL(qPrintable(QString("%1 (%2) does not sort before %3 (%4)")
                                 .arg(QString::fromStdString(before)).arg(times[i - 1])
                                 .arg(QString::fromStdString(after)).arg(times[i])));
    }
}

// Covers the three clock states in turn: fixed at a value, moved by a step, and running with or
// without an offset.
void TestCorvelUtil::clockCanBeFixedAdvancedAndReset()
{
    namespace Sim = Corvel::Simulation;
    Sim::SetClock(1000);
    QCOMPARE(TimeUtil::Now(), int64_t(1000));
    Sim::AdvanceClock(86400);
    QCOMPARE(TimeUtil::Now(), int64_t(87400));
    // GotoDay counts in steps of 86400 seconds from Now() and keeps the time of day. With Now() at
    // 87400, one day ahead is 173800.
    QCOMPARE(TimeUtil::GotoDay(-30), int64_t(87400 - 30 * 86400));
    QCOMPARE(TimeUtil::GotoDay(1), int64_t(87400 + 86400));

    // Readers on another thread while the clock moves.
    std::atomic<bool> done{false};
    // Starts at the maximum so that the first reading replaces it. Only the reader thread stores
    // to it, so the separate load and store in the loop cannot lose another thread's update.
    std::atomic<int64_t> smallest{INT64_MAX};
    std::thread reader([&] {
        while (!done)
            smallest = std::min<int64_t>(smallest, TimeUtil::Now());
    });
    for (int i = 0; i < 1000; ++i)
        Sim::AdvanceClock(1);
    done = true;
    reader.join();
    // The clock only moved forward from 87400, so no reading may lie below that.
    QVERIFY(smallest >= 87400);
    QCOMPARE(TimeUtil::Now(), int64_t(88400));

    Sim::ResetClock();
    // Real time is read on both sides of Now(), so a second that ticks over in between does not
    // fail the check.
    const int64_t before = std::time(nullptr);
    const int64_t now = TimeUtil::Now();
    const int64_t after = std::time(nullptr);
    QVERIFY(before <= now && now <= after);

    Sim::AdvanceClock(3600); // on the running clock: an offset
    const int64_t shifted = TimeUtil::Now();
    // The upper bound reads the time again, because the shifted clock keeps running.
    QVERIFY(shifted >= before + 3600 && shifted <= std::time(nullptr) + 3600);
}

// Sends entries through the logger and reads them back from a recorder, which must exist before
// the first call.
void TestCorvelUtil::logReachesLog4cxxWithLevelTagAndLocation()
{
    using Corvel::details::CLog;
    Corvel::Simulation::LogRecorder recorder;
    // Must stay directly above the logging call: the + 1 stands for the very next line, so
    // anything inserted between them breaks the line check below. The same holds for errorLine.
    const int infoLine = __LINE__ + 1;
    CLog::Info("TestTag", "hello", LOG4CXX_LOCATION);
    const int errorLine = __LINE__ + 1;
    CLog::Error("TestTag", "went wrong", LOG4CXX_LOCATION);
    CLog::Fatal("Other", "the end", LOG4CXX_LOCATION);

    const std::vector<Corvel::Simulation::LogEntry> entries = recorder.Entries();
    QCOMPARE(entries.size(), size_t(3));
    QCOMPARE(entries[0].level, std::string("INFO"));
    QCOMPARE(entries[0].tag, std::string("TestTag"));
    QCOMPARE(entries[0].message, std::string("hello"));
    QCOMPARE(entries[0].file, std::string(__FILE__));
    QCOMPARE(entries[0].line, infoLine);
    QCOMPARE(entries[1].level, std::string("ERROR"));
    QCOMPARE(entries[1].line, errorLine);
    QCOMPARE(entries[2].level, std::string("FATAL"));
    QCOMPARE(entries[2].tag, std::string("Other"));

    // The filter matches the level exactly and is no threshold: the FATAL entry is not among the
    // ERROR ones.
    QCOMPARE(recorder.Entries("ERROR").size(), size_t(1));
    QCOMPARE(recorder.Entries("ERROR")[0].message, std::string("went wrong"));
    recorder.Clear();
    QVERIFY(recorder.Entries().empty());

    // Calls from other threads are recorded too.
    std::thread other([] { CLog::Info("Thread", "from a worker", LOG4CXX_LOCATION); });
    // Joining first guarantees that the worker's call has finished before the entries are counted.
    other.join();
    QCOMPARE(recorder.Entries("INFO").size(), size_t(1));
}

void TestCorvelUtil::consoleOutputCarriesLevelLoggerAndLocation()
{
    // Has to be in place before the message is logged, since it collects only what is written
    // during its lifetime.
    CStderrCapture capture;
    // Like infoLine above, tied to the logging call on the very next line.
    const int line = __LINE__ + 1;
    Corvel::details::CLog::Error("ConsoleTag", "visible on stderr", LOG4CXX_LOCATION);
    // Also puts stderr back, so nothing the checks below print ends up in the capture.
    const std::string text = capture.Text();
    QVERIFY2(text.find("ERROR") != std::string::npos, text.c_str());
    QVERIFY2(text.find("ConsoleTag") != std::string::npos, text.c_str());
    QVERIFY2(text.find("visible on stderr") != std::string::npos, text.c_str());
    // Looks for the bare file name and line, so the directory the test was built from does not
    // matter.
    QVERIFY2(text.find("tst_CorvelUtil.cpp:" + std::to_string(line)) != std::string::npos, text.c_str());
}

void TestCorvelUtil::formatAnyLength_data()
{
    QTest::addColumn<int>("length");
    // The lengths lie on both sides of 256 and 4096, where a fixed-size buffer might cut the text,
    // and 100000 goes far beyond.
    for (int length : {0, 1, 255, 256, 500, 4095, 4096, 4097, 100000})
        QTest::newRow(qPrintable(QString::number(length))) << length;
}

void TestCorvelUtil::formatAnyLength()
{
    QFETCH(int, length);
    const std::string filler(size_t(length), 'x');
    const std::string text = StringUtil::Format("<%s|%d|%.1f>", filler.c_str(), -42, 2.5);
    QCOMPARE(text, "<" + filler + "|-42|2.5>");
    // The fixed part is "<" (1), "|-42" (4), "|2.5" (4) and ">" (1), 10 characters in all.
    QCOMPARE(text.size(), size_t(length) + 10);
    // The two lengths differ if a terminator or leftover buffer space is counted as part of the
    // string.
    QCOMPARE(std::strlen(text.c_str()), text.size());
}

void TestCorvelUtil::stringReplace_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("from");
    QTest::addColumn<std::string>("to");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("quote doubled") << std::string("it's") << std::string("'") << std::string("''")
                                   << std::string("it''s");
    QTest::newRow("every occurrence") << std::string("'a'b''") << std::string("'") << std::string("''")
                                      << std::string("''a''b''''");
    // The search has to go on behind the inserted text. Looking at it again would find the new "a"
    // and never finish.
    QTest::newRow("replacement holds the pattern") << std::string("aXa") << std::string("a")
                                                   << std::string("aa") << std::string("aaXaa");
    // Two full matches become "--", and the remaining "ab" is too short to match.
    QTest::newRow("longer pattern") << std::string("abcabcab") << std::string("abc") << std::string("-")
                                    << std::string("--ab");
    QTest::newRow("removal") << std::string("a;b;") << std::string(";") << std::string() << std::string("ab");
    // An empty pattern would match at every position, so it is treated as nothing to replace.
    QTest::newRow("empty pattern leaves text") << std::string("abc") << std::string() << std::string("x")
                                               << std::string("abc");
    QTest::newRow("empty text") << std::string() << std::string("'") << std::string("''") << std::string();
}

void TestCorvelUtil::stringReplace()
{
    QFETCH(std::string, text);
    QFETCH(std::string, from);
    QFETCH(std::string, to);
    QFETCH(std::string, expected);
    QCOMPARE(StringUtil::StringReplace(text, from, to), expected);
    // The overload with a limit must give the same result while the text is within it, as all
    // these rows are.
    QCOMPARE(StringUtil::StringReplace(text, 64, from, to), expected);
}

// The limit counts units of 1024 characters and applies to the input, not the result. With 64, a
// text of 65536 quotes is still replaced and grows to 131072, while 65537 come back unchanged. A
// negative limit also leaves the text as it is.
void TestCorvelUtil::stringReplaceLeavesLongTextAlone()
{
    const std::string limit(64 * 1024, '\'');
    QCOMPARE(StringUtil::StringReplace(limit, 64, "'", "''").size(), limit.size() * 2);
    const std::string tooLong = limit + "'";
    QCOMPARE(StringUtil::StringReplace(tooLong, 64, "'", "''"), tooLong);
    QCOMPARE(StringUtil::StringReplace("a'", -1, "'", "''"), std::string("a'"));
}

// Leading blanks and a sign are accepted, and reading stops at the first non-digit. Without digits
// the result is 0, and values out of range stop at the limits of long.
void TestCorvelUtil::toLong_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("plain") << std::string("123") << qlonglong(123);
    QTest::newRow("sign and blanks") << std::string("  -42abc") << qlonglong(-42);
    QTest::newRow("plus") << std::string("+7") << qlonglong(7);
    QTest::newRow("not a number") << std::string("abc") << qlonglong(0);
    QTest::newRow("empty") << std::string() << qlonglong(0);
    QTest::newRow("overflow") << std::string("99999999999999999999999") << qlonglong(LONG_MAX);
    QTest::newRow("underflow") << std::string("-99999999999999999999999") << qlonglong(LONG_MIN);
}

void TestCorvelUtil::toLong()
{
    QFETCH(std::string, text);
    QFETCH(qlonglong, expected);
    QCOMPARE(qlonglong(StringUtil::ToLong(text)), expected);
}

void TestCorvelUtil::guidFormatAndUniqueness()
{
    // Stricter than IsGuid: upper case, braces, a 4 as version digit and 8, 9, A or B as variant
    // digit, the layout of a random GUID.
    const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string guid = Corvel::GuidUtil::CreateGuid();
        QVERIFY2(form.match(QString::fromStdString(guid)).hasMatch(), guid.c_str());
        QVERIFY(Corvel::GuidUtil::IsGuid(guid));
        // The second member of the result is false if the value was already in the set, so any
        // repeat fails here.
        QVERIFY(seen.insert(guid).second);
    }
    // Threads do not repeat each other's sequence.
    std::string fromThread;
    std::thread other([&fromThread] { fromThread = Corvel::GuidUtil::CreateGuid(); });
    // The join also makes the string written by the other thread readable here.
    other.join();
    QVERIFY(!seen.count(fromThread));
}

// IsGuid checks only the shape. The accepted rows have 8 as version digit and 0 as variant digit,
// which CreateGuid would not produce.
void TestCorvelUtil::isGuid_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("braced upper") << std::string("{0123ABCD-4567-89EF-0123-456789ABCDEF}") << true;
    QTest::newRow("braced lower") << std::string("{0123abcd-4567-89ef-0123-456789abcdef}") << true;
    QTest::newRow("bare") << std::string("0123ABCD-4567-89EF-0123-456789ABCDEF") << true;
    // Braces are optional but must come as a pair.
    QTest::newRow("one brace") << std::string("{0123ABCD-4567-89EF-0123-456789ABCDEF") << false;
    // Length and characters are right and only the first dash is one place early, so counting
    // alone would not catch it.
    QTest::newRow("dash misplaced") << std::string("{0123ABC-D4567-89EF-0123-456789ABCDEF}") << false;
    QTest::newRow("not hex") << std::string("{0123ABCG-4567-89EF-0123-456789ABCDEF}") << false;
    QTest::newRow("short") << std::string("{0123ABCD-4567-89EF-0123-456789ABCDE}") << false;
    QTest::newRow("empty") << std::string() << false;
}

void TestCorvelUtil::isGuid()
{
    QFETCH(std::string, text);
    QFETCH(bool, expected);
    QCOMPARE(Corvel::GuidUtil::IsGuid(text), expected);
}

// The returned directory ends in exactly one slash, whether or not the override had one. An empty
// override brings back the real directory.
void TestCorvelUtil::exeDirectoryAndOverride()
{
    const std::string ownDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    QCOMPARE(Corvel::FileUtil::GetCurExeDirUtf8(), ownDir);
    Corvel::Simulation::SetCurExeDir("/tmp/korvane");
    QCOMPARE(Corvel::FileUtil::GetCurExeDirUtf8(), std::string("/tmp/korvane/"));
    Corvel::Simulation::SetCurExeDir("/tmp/other/");
    QCOMPARE(Corvel::FileUtil::GetCurExeDirUtf8(), std::string("/tmp/other/"));
    Corvel::Simulation::SetCurExeDir(std::string());
    QCOMPARE(Corvel::FileUtil::GetCurExeDirUtf8(), ownDir);
}

void TestCorvelUtil::fileAndDirExist()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string file = dir.filePath("file").toStdString();
    QVERIFY(!Corvel::FileUtil::FileExists(file));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    QVERIFY(Corvel::FileUtil::FileExists(file));
    // The two checks exclude each other: a file is no directory, and below a directory is no file.
    QVERIFY(!Corvel::FileUtil::DirExists(file));
    QVERIFY(Corvel::FileUtil::DirExists(dir.path().toStdString()));
    QVERIFY(!Corvel::FileUtil::FileExists(dir.path().toStdString()));
    QVERIFY(!Corvel::FileUtil::FileExists(std::string()));
    QVERIFY(!Corvel::FileUtil::DirExists(dir.filePath("missing").toStdString()));
}

// Each thread has its own last error, starting at 0/0. The functions in Corvel and Corvel::Error
// share the same value, so the test sets it through one and reads it through the other.
void TestCorvelUtil::lastErrorIsPerThread()
{
    Corvel::SetLastError(1, 1111);
    // The -1 values show that the zeros expected below were really stored by the call.
    int otherModule = -1;
    int otherCode = -1;
    std::thread other([&] {
        Corvel::GetLastError(otherModule, otherCode);
        Corvel::Error::SetLastError(15, 320015);
    });
    other.join();
    QCOMPARE(otherModule, 0);
    QCOMPARE(otherCode, 0);

    int module = 0;
    int code = 0;
    // Must still be this thread's 1/1111, although the other thread has set its own error in the
    // meantime.
    Corvel::Error::GetLastError(module, code);
    QCOMPARE(module, 1);
    QCOMPARE(code, 1111);
    Corvel::ClearLastError();
    Corvel::GetLastError(module, code);
    QCOMPARE(module, 0);
    QCOMPARE(code, 0);
}

// Supplies a main() with a QCoreApplication, which applicationDirPath() needs, but without a GUI.
QTEST_GUILESS_MAIN(TestCorvelUtil)
#include "tst_CorvelUtil.moc"
