#pragma once

#include <QString>
#include <Qt>

#include <optional>
#include <vector>

// A coordinate in a widget: pixels, or per cent of its width or height.
struct ScriptCoordinate
{
    double dValue = 0;
    bool bPercent = false;

    bool operator==(const ScriptCoordinate& other) const
    {
        return dValue == other.dValue && bPercent == other.bPercent;
    }
};

struct ScriptPoint
{
    ScriptCoordinate x;
    ScriptCoordinate y;

    bool operator==(const ScriptPoint& other) const { return x == other.x && y == other.y; }
};

// One operator step of a script line.
struct ScriptStep
{
    enum class Kind
    {
        Wait,
        Click,
        DoubleClick,
        Press,
        Release,
        Move,
        Drag,
        Wheel,
        Key,
        Type,
        Menu,
        Screenshot,
        OpenPreview,
        PtzPanel,
    };

    Kind kind = Kind::Wait;
    int iLine = 0;
    QString strWidget;               // widget path; empty for wait, open-preview, ptz-panel, a screenshot of main
    std::optional<ScriptPoint> point; // where the pointer goes; none: the widget's centre
    ScriptPoint end;                 // drag: where the button is released
    Qt::MouseButton button = Qt::LeftButton;
    int iNumber = 0;                 // wait and drag: ms; wheel: delta; open-preview: row; ptz-panel: camera
    QString strText;                 // key: the sequence; type: the text; menu: the item path; screenshot: file

    bool operator==(const ScriptStep& other) const
    {
        return kind == other.kind && iLine == other.iLine && strWidget == other.strWidget && point == other.point
               && end == other.end && button == other.button && iNumber == other.iNumber
               && strText == other.strText;
    }
};

// The operator-script language of korvane-host's --script: one step a line,
// '#' at the start of a word begins a comment.
class COperatorScript
{
public:
    // false with the reason (no line prefix) for a bad line; true with no step
    // for a blank or comment line.
    static bool ParseLine(const QString& strLine, std::optional<ScriptStep>& step, QString& strError);
    // Every line; the first bad one gives "script:LINE: reason".
    static bool Parse(const QString& strText, std::vector<ScriptStep>& steps, QString& strError);
    static bool Load(const QString& strPath, std::vector<ScriptStep>& steps, QString& strError);

    // "script:LINE: reason", the form of every script failure.
    static QString Failure(int iLine, const QString& strReason);
};
