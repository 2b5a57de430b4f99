#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QWidget>

#include <cstdint>
#include <ctime>

namespace CalyxGUIToolkit {

// A horizontal time scale: a band where descendants draw what they show over
// time, labelled ticks below it, zoom by span types (wheel), pan by dragging,
// and a click that tells the time under the pointer.
//
// Span types, the time the widget's width shows:
//   0 10 s, 1 30 s, 2 1 min, 3 2 min, 4 5 min, 5 10 min, 6 15 min, 7 30 min,
//   8 1 h, 9 2 h, 10 4 h, 11 6 h, 12 8 h, 13 12 h, 14 24 h (the default).
// Wheel up zooms in (a lower type), wheel down out, keeping the time under the
// pointer in place. With a time range set, the scale never leaves the range.
class CTimeSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultSpanType = 14;
    static constexpr int kSimplifiedHeight = 24;
    static constexpr int kFullHeight = 40;
    // Moves of the pressed pointer up to this far still make a click.
    static constexpr int kClickSlopPx = 3;

    static const QColor kBackgroundColour;
    static const QColor kGapColour;
    static const QColor kTickColour;

    explicit CTimeSlider(QWidget* pParent = nullptr);
    ~CTimeSlider() override;

    static int SpanTypeCount();
    // The seconds a span type shows, 0 for an unknown type.
    static int64_t SpanSeconds(int iSpanType);

    // Simplified: the band and the scale only; full: a row with the shown day above.
    void SetShowSimplifyMode(bool bSimplified = true);
    bool IsShowSimplifyMode() const { return m_bSimplified; }
    int GetHintHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Unknown types are refused and leave the scale as it is.
    bool SetSpanType(int iSpanType);
    int GetSpanType() const { return m_iSpanType; }

    // From the start of dateStart to the end of dateEnd, local time. Invalid or
    // reversed dates are refused.
    bool SetTimeRange(const QDate& dateStart, const QDate& dateEnd);
    bool HasTimeRange() const { return m_bHasRange; }

    // Centres the scale on the time (as far as the range allows).
    void SetCurrentTime(time_t tmTime);
    time_t GetCurrentTime() const;

    // The span type back to the default, no range, the scale on today.
    virtual void Reset();

    int64_t GetViewBeginMs() const { return m_i64ViewBeginMs; }
    int64_t GetViewSpanMs() const;
    // The time at the middle of a pixel column, and the column showing a time
    // (outside the widget's columns when the time is not shown).
    int64_t TimeAtMs(int iX) const;
    int XOfMs(int64_t i64Ms) const;

    // The band's rectangle, where recordings and the play head are drawn.
    QRect BandRect() const;

signals:
    // A click (press and release within kClickSlopPx) with the left button:
    // the time under the pointer, whatever is recorded there.
    void SignalMouseClick(time_t tmClicked);

protected:
    // Draws what the band shows; the scale and its ticks are drawn around it.
    virtual void DrawBand(QPainter& painter, const QRect& band);
    // Moves the scale so that the time is shown, unless it is shown already or
    // the operator is dragging the scale.
    void RevealTime(int64_t i64Ms);
    bool IsDragging() const { return m_bDragging; }

    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    void SetViewBegin(int64_t i64Ms);
    void SetViewCentre(int64_t i64Ms);
    void DrawScale(QPainter& painter, const QRect& band);
    int64_t TickStepSeconds() const;

    bool m_bSimplified = false;
    int m_iSpanType = kDefaultSpanType;
    bool m_bHasRange = false;
    int64_t m_i64RangeBeginMs = 0;
    int64_t m_i64RangeEndMs = 0;
    int64_t m_i64ViewBeginMs = 0;

    bool m_bPressed = false;
    bool m_bDragging = false;
    int m_iPressX = 0;
    int64_t m_i64PressViewBeginMs = 0;
    int m_iWheelAngle = 0;
    QFont m_labelFont;
};

} // namespace CalyxGUIToolkit
