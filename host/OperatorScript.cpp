/*
 * Turns the text of an operator script into ScriptStep values, without running them or touching a
 * widget. Load reads the file and hands its text to Parse, which splits it at newlines and gives
 * each line to ParseLine. There the comment is cut off, the rest is split into words, and the
 * first word picks a Command, after which a CLineParser checks the arguments and fills the step.
 * Reasons travel back through strError, and Parse puts the line number in front of them. One bad
 * line empties the whole list.
 */
#include "OperatorScript.h"

#include "WidgetPath.h"

#include <QFile>
#include <QKeySequence>
#include <QStringList>

#include <map>

namespace {

constexpr double kFullPercent = 100.0;
const QChar kCommentMark = QLatin1Char('#');
const QChar kMenuLevelSeparator = QLatin1Char('>');

struct Token
{
    QString strText;
    int iStart = 0; // where it starts in the line, for the rest-of-line arguments
};

struct Command
{
    ScriptStep::Kind kind;
    const char* pszUsage;
};

// Maps a step's first word to its kind and usage text. The match is exact, so "Click" is unknown.
// The map lives until the program ends, which lets ParseLine and CLineParser hold references into
// it. A new step needs a row here and a case in CLineParser::Parse.
const std::map<QString, Command>& Commands()
{
    using Kind = ScriptStep::Kind;
    static const std::map<QString, Command> commands = {
        {QStringLiteral("wait"), {Kind::Wait, "wait MS"}},
        {QStringLiteral("click"), {Kind::Click, "click WIDGET [X Y] [left|right]"}},
        {QStringLiteral("double-click"), {Kind::DoubleClick, "double-click WIDGET [X Y] [left|right]"}},
        {QStringLiteral("press"), {Kind::Press, "press WIDGET [X Y] [left|right]"}},
        {QStringLiteral("release"), {Kind::Release, "release WIDGET [X Y] [left|right]"}},
        {QStringLiteral("move"), {Kind::Move, "move WIDGET X Y"}},
        {QStringLiteral("drag"), {Kind::Drag, "drag WIDGET X1 Y1 X2 Y2 [MS]"}},
        {QStringLiteral("wheel"), {Kind::Wheel, "wheel WIDGET DELTA [X Y]"}},
        {QStringLiteral("key"), {Kind::Key, "key WIDGET KEYS"}},
        {QStringLiteral("type"), {Kind::Type, "type WIDGET TEXT"}},
        {QStringLiteral("menu"), {Kind::Menu, "menu WIDGET [X Y] TEXT"}},
        {QStringLiteral("screenshot"), {Kind::Screenshot, "screenshot FILE [WIDGET]"}},
        {QStringLiteral("open-preview"), {Kind::OpenPreview, "open-preview ROW"}},
        {QStringLiteral("ptz-panel"), {Kind::PtzPanel, "ptz-panel CAMERA"}},
    };
    return commands;
}

// The line up to its comment: a '#' that starts a word ("main/Button#2" keeps its '#').
QString WithoutComment(const QString& strLine)
{
    for (int i = 0; i < strLine.size(); ++i)
        if (strLine[i] == kCommentMark && (i == 0 || strLine[i - 1].isSpace()))
            return strLine.left(i);
    return strLine;
}

// Splits at white space and knows no quoting, so a widget path or file name cannot contain a
// blank. A '\r' left at the end of a line is white space too and disappears. "wait  50" with two
// blanks gives "wait" at 0 and "50" at 6.
std::vector<Token> Tokens(const QString& strLine)
{
    std::vector<Token> tokens;
    int i = 0;
    while (i < strLine.size()) {
        while (i < strLine.size() && strLine[i].isSpace())
            ++i;
        if (i == strLine.size())
            break;
        Token token;
        token.iStart = i;
        while (i < strLine.size() && !strLine[i].isSpace())
            ++i;
        token.strText = strLine.mid(token.iStart, i - token.iStart);
        tokens.push_back(token);
    }
    return tokens;
}

// Reads "50%" as per cent and "50" as pixels. Per cent may have a fraction but must lie in 0 to
// 100; pixels must be whole but may be negative, so "12.5%" passes and "12.5" does not. The
// coordinate is written to even when the result is false.
bool ParseCoordinate(const QString& strText, ScriptCoordinate& coordinate)
{
    bool bOk = false;
    if (strText.endsWith(QLatin1Char('%'))) {
        coordinate.dValue = strText.chopped(1).toDouble(&bOk);
        coordinate.bPercent = true;
        return bOk && coordinate.dValue >= 0 && coordinate.dValue <= kFullPercent;
    }
    coordinate.dValue = strText.toInt(&bOk);
    coordinate.bPercent = false;
    return bOk;
}

bool IsCoordinate(const QString& strText)
{
    ScriptCoordinate unused;
    return ParseCoordinate(strText, unused);
}

// Negative numbers and values too large for an int are refused, like text that is no number.
bool ParseCount(const QString& strText, int& iValue)
{
    bool bOk = false;
    iValue = strText.toInt(&bOk);
    return bOk && iValue >= 0;
}

// Parses one step's arguments; the reason in strError.
class CLineParser
{
public:
    CLineParser(const QString& strLine, std::vector<Token> tokens, const Command& command, ScriptStep& step)
        : m_strLine(strLine), m_tokens(std::move(tokens)), m_command(command), m_step(step)
    {
    }

    bool Parse(QString& strError)
    {
        using Kind = ScriptStep::Kind;
        // Each chain stops at its first false. Count has to run before Widget, Point, Number and
        // Rest, which index m_tokens unchecked.
        switch (m_step.kind) {
        case Kind::Wait:
            return Count(1, 1, strError) && Number(1, m_step.iNumber, "milliseconds", strError);
        case Kind::OpenPreview:
            return Count(1, 1, strError) && Number(1, m_step.iNumber, "row", strError);
        case Kind::PtzPanel:
            return Count(1, 1, strError) && Number(1, m_step.iNumber, "camera id", strError);
        case Kind::Click:
        case Kind::DoubleClick:
        case Kind::Press:
        case Kind::Release:
            return ParseButtonStep(strError);
        case Kind::Move:
            return Count(3, 3, strError) && Widget(strError) && Point(2, m_step.point.emplace(), strError);
        // Four coordinates make six tokens and leave iNumber at 0; a seventh token, at index 6, is
        // the duration.
        case Kind::Drag:
            return Count(5, 6, strError) && Widget(strError) && Point(2, m_step.point.emplace(), strError)
                   && Point(4, m_step.end, strError)
                   && (m_tokens.size() < 7 || Number(6, m_step.iNumber, "milliseconds", strError));
        case Kind::Wheel:
            return ParseWheel(strError);
        case Kind::Key:
            return ParseKey(strError);
        case Kind::Type:
            return Count(2, -1, strError) && Widget(strError) && Rest(2, m_step.strText);
        case Kind::Menu:
            return ParseMenu(strError);
        case Kind::Screenshot:
            // Read before Count has run, hence the size test: without a file the text is empty and
            // Count then fails the step.
            m_step.strText = m_tokens.size() > 1 ? m_tokens[1].strText : QString();
            return Count(1, 2, strError) && (m_tokens.size() < 3 || Widget(strError, 2));
        }
        return false;
    }

private:
    // iMin..iMax arguments after the command; -1: no upper bound.
    bool Count(int iMin, int iMax, QString& strError) const
    {
        const int iArguments = static_cast<int>(m_tokens.size()) - 1;
        if (iArguments >= iMin && (iMax < 0 || iArguments <= iMax))
            return true;
        strError = QStringLiteral("usage: %1").arg(QLatin1String(m_command.pszUsage));
        return false;
    }

    // Split is called for its verdict on the path's form; the steps it yields are dropped and the
    // path is kept as text. Whether such a widget exists is not checked here.
    bool Widget(QString& strError, size_t iToken = 1)
    {
        std::vector<CWidgetPath::Step> unused;
        m_step.strWidget = m_tokens[iToken].strText;
        return CWidgetPath::Split(m_step.strWidget, unused, strError);
    }

    bool Number(size_t iToken, int& iValue, const char* pszWhat, QString& strError) const
    {
        if (ParseCount(m_tokens[iToken].strText, iValue))
            return true;
        strError = QStringLiteral("'%1' is no %2 (a whole number, 0 or more)")
                       .arg(m_tokens[iToken].strText, QLatin1String(pszWhat));
        return false;
    }

    bool Point(size_t iToken, ScriptPoint& point, QString& strError) const
    {
        for (size_t i = iToken; i < iToken + 2; ++i) {
            if (!ParseCoordinate(m_tokens[i].strText, i == iToken ? point.x : point.y)) {
                strError = QStringLiteral("'%1' is no coordinate (pixels, or 0%..100%)").arg(m_tokens[i].strText);
                return false;
            }
        }
        return true;
    }

    // The line from token iToken on, as written (inner blanks kept).
    bool Rest(size_t iToken, QString& strText) const
    {
        // Cut from the line by position instead of joined from tokens, which would lose the
        // spacing: "type W a  b" gives "a  b" with both blanks.
        strText = m_strLine.mid(m_tokens[iToken].iStart).trimmed();
        return true;
    }

    // Handles the optional point and the optional button after the widget. iNext is the first
    // token not yet used: "click W right" reads the button at 2, "click W 10 20 right" takes the
    // point from 2 and 3 and the button at 4.
    bool ParseButtonStep(QString& strError)
    {
        if (!Count(1, 4, strError) || !Widget(strError))
            return false;
        size_t iNext = 2;
        // One coordinate of the two is enough to treat the pair as a point, so "click W 10 right"
        // fails on 'right' as a bad coordinate instead of on '10' as a bad button.
        if (m_tokens.size() >= 4 && (IsCoordinate(m_tokens[2].strText) || IsCoordinate(m_tokens[3].strText))) {
            if (!Point(2, m_step.point.emplace(), strError))
                return false;
            iNext = 4;
        }
        if (iNext < m_tokens.size()) {
            const QString& strButton = m_tokens[iNext].strText;
            if (strButton == QLatin1String("left")) {
                m_step.button = Qt::LeftButton;
            } else if (strButton == QLatin1String("right")) {
                m_step.button = Qt::RightButton;
            } else {
                // A lone number, as in "click W 10", lands here and gets the hint about the
                // missing Y.
                strError = IsCoordinate(strButton)
                               ? QStringLiteral("a point takes X and Y; usage: %1").arg(QLatin1String(m_command.pszUsage))
                               : QStringLiteral("'%1' is no button (left or right)").arg(strButton);
                return false;
            }
            ++iNext;
        }
        // Catches words after the button, such as "click W left right", which Count lets through.
        if (iNext < m_tokens.size()) {
            strError = QStringLiteral("usage: %1").arg(QLatin1String(m_command.pszUsage));
            return false;
        }
        return true;
    }

    bool ParseWheel(QString& strError)
    {
        if (!Count(2, 4, strError) || !Widget(strError))
            return false;
        // Four tokens mean a delta and a single coordinate; a full point makes five.
        if (m_tokens.size() == 4) {
            strError = QStringLiteral("a point takes X and Y; usage: %1").arg(QLatin1String(m_command.pszUsage));
            return false;
        }
        bool bOk = false;
        m_step.iNumber = m_tokens[2].strText.toInt(&bOk);
        // The delta may be negative, for the other direction. 120 is 15 degrees, one notch of a
        // common mouse wheel.
        if (!bOk || m_step.iNumber == 0) {
            strError = QStringLiteral("'%1' is no wheel delta (a whole number of eighths of a degree, not 0)")
                           .arg(m_tokens[2].strText);
            return false;
        }
        return m_tokens.size() < 5 || Point(3, m_step.point.emplace(), strError);
    }

    bool ParseKey(QString& strError)
    {
        if (!Count(2, -1, strError) || !Widget(strError))
            return false;
        Rest(2, m_step.strText);
        const QKeySequence sequence = QKeySequence::fromString(m_step.strText, QKeySequence::PortableText);
        bool bKnown = !sequence.isEmpty();
        // The modifiers are masked off first, as Key_unknown combined with Ctrl would not compare
        // equal to plain Key_unknown.
        for (int i = 0; i < sequence.count(); ++i)
            bKnown = bKnown && (sequence[i] & ~Qt::KeyboardModifierMask) != Qt::Key_unknown;
        if (!bKnown) {
            strError = QStringLiteral("'%1' is no key sequence").arg(m_step.strText);
            return false;
        }
        return true;
    }

    bool ParseMenu(QString& strError)
    {
        if (!Count(2, -1, strError) || !Widget(strError))
            return false;
        size_t iText = 2;
        // A point needs five tokens, so that some text is left after it: "menu W 10 20" looks for
        // an item called "10 20". An item text that itself starts with two numbers has to be given
        // after an explicit point.
        if (m_tokens.size() >= 5 && IsCoordinate(m_tokens[2].strText) && IsCoordinate(m_tokens[3].strText)) {
            // Cannot fail, since both tokens have just passed IsCoordinate.
            Point(2, m_step.point.emplace(), strError);
            iText = 4;
        }
        QString strPath;
        Rest(iText, strPath);
        QStringList levels;
        // Blanks around the separators are dropped, so "File > Open" is stored as "File>Open". An
        // empty level, as in "File >", is an error.
        for (const QString& strLevel : strPath.split(kMenuLevelSeparator)) {
            if (strLevel.trimmed().isEmpty()) {
                strError = QStringLiteral("menu path '%1' has an empty item").arg(strPath);
                return false;
            }
            levels << strLevel.trimmed();
        }
        m_step.strText = levels.join(kMenuLevelSeparator);
        return true;
    }

    // Must be the very string the tokens were cut from, because Rest uses their iStart as an index
    // into it. The references also mean the parser must not outlive ParseLine's locals.
    const QString& m_strLine;
    const std::vector<Token> m_tokens;
    const Command& m_command;
    ScriptStep& m_step;
};

} // namespace

bool COperatorScript::ParseLine(const QString& strLine, std::optional<ScriptStep>& step, QString& strError)
{
    // Emptied first, so the caller finds no step after an error or a blank line.
    step.reset();
    // The comment goes before any argument is read, so "type W #5" has no text left and fails with
    // the usage.
    const QString strCode = WithoutComment(strLine);
    std::vector<Token> tokens = Tokens(strCode);
    if (tokens.empty())
        return true;
    const auto it = Commands().find(tokens.front().strText);
    if (it == Commands().end()) {
        strError = QStringLiteral("unknown step '%1'").arg(tokens.front().strText);
        return false;
    }
    ScriptStep parsed;
    parsed.kind = it->second.kind;
    // Filled in a local, so a half-parsed step does not reach the caller.
    if (!CLineParser(strCode, std::move(tokens), it->second, parsed).Parse(strError))
        return false;
    step = parsed;
    return true;
}

bool COperatorScript::Parse(const QString& strText, std::vector<ScriptStep>& steps, QString& strError)
{
    steps.clear();
    const QStringList lines = strText.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        std::optional<ScriptStep> step;
        QString strReason;
        if (!ParseLine(lines[i], step, strReason)) {
            strError = Failure(i + 1, strReason);
            steps.clear();
            return false;
        }
        if (step) {
            // Set here because ParseLine does not know the line number. Blank and comment lines
            // count too, so the numbers match an editor's.
            step->iLine = i + 1;
            steps.push_back(*step);
        }
    }
    return true;
}

// If the file cannot be opened, steps keeps what it held and the message carries no line number.
bool COperatorScript::Load(const QString& strPath, std::vector<ScriptStep>& steps, QString& strError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        strError = QStringLiteral("script: cannot read %1: %2").arg(strPath, file.errorString());
        return false;
    }
    return Parse(QString::fromUtf8(file.readAll()), steps, strError);
}

QString COperatorScript::Failure(int iLine, const QString& strReason)
{
    return QStringLiteral("script:%1: %2").arg(iLine).arg(strReason);
}
