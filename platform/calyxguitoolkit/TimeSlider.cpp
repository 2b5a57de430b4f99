/*
 * Maps a stretch of time onto the widget's width and lets the operator pan, zoom and click on it.
 * The shown stretch is a begin in milliseconds plus the length of the current span type; TimeAtMs
 * and XOfMs convert between it and pixel columns. Dragging, the wheel and the setters move it
 * through SetViewBegin, which fits it to the time range, and painting reads the result. Press,
 * move and release share the pressed and dragging flags, which decide between a pan and a click.
 */
#include "TimeSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace CalyxGUIToolkit {

const QColor CTimeSlider::kBackgroundColour(37, 39, 43);
const QColor CTimeSlider::kGapColour(62, 65, 71);
const QColor CTimeSlider::kTickColour(176, 180, 188);

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerDay = 24 * 3600;

// The index is the span type, so the order must stay ascending for the wheel to zoom in one
// direction, and the default type must stay a valid index.
constexpr std::array<int64_t, 15> kSpanSeconds = {
    10, 30, 60, 120, 300, 600, 900, 1800, 3600, 2 * 3600, 4 * 3600, 6 * 3600, 8 * 3600, 12 * 3600, kSecondsPerDay};
// Steps between labelled ticks; the smallest that keeps labels apart is used.
constexpr std::array<int64_t, 18> kTickSeconds = {1,    2,    5,    10,    15,    30,    60,    120,   300,
                                                  600,  900,  1800, 3600,  7200,  10800, 21600, 43200, 86400};
constexpr int kMinLabelGapPx = 64;
constexpr int kDateRowHeight = 16;
constexpr int kBandHeight = 12;
constexpr int kTickLengthPx = 4;
constexpr int kLabelPixelSize = 9;
constexpr int kDatePixelSize = 11;
constexpr int kWheelStep = 120;
constexpr int kMinimumWidth = 32;

} // namespace

CTimeSlider::CTimeSlider(QWidget* pParent) : QWidget(pParent)
{
    qRegisterMetaType<time_t>("time_t");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_labelFont = font();
    m_labelFont.setPixelSize(kLabelPixelSize);
    // Inside a constructor the call stays at this class's Reset, so an override in a descendant
    // does not run here.
    Reset();
}

CTimeSlider::~CTimeSlider() = default;

int CTimeSlider::SpanTypeCount()
{
    return int(kSpanSeconds.size());
}

int64_t CTimeSlider::SpanSeconds(int iSpanType)
{
    return iSpanType >= 0 && iSpanType < SpanTypeCount() ? kSpanSeconds[size_t(iSpanType)] : 0;
}

void CTimeSlider::SetShowSimplifyMode(bool bSimplified)
{
    m_bSimplified = bSimplified;
    updateGeometry();
    update();
}

int CTimeSlider::GetHintHeight() const
{
    return m_bSimplified ? kSimplifiedHeight : kFullHeight;
}

QSize CTimeSlider::sizeHint() const
{
    return QSize(4 * kMinLabelGapPx, GetHintHeight());
}

QSize CTimeSlider::minimumSizeHint() const
{
    return QSize(kMinimumWidth, GetHintHeight());
}

bool CTimeSlider::SetSpanType(int iSpanType)
{
    if (SpanSeconds(iSpanType) == 0)
        return false;
    const int64_t i64Centre = m_i64ViewBeginMs + GetViewSpanMs() / 2;
    m_iSpanType = iSpanType;
    SetViewCentre(i64Centre);
    return true;
}

bool CTimeSlider::SetTimeRange(const QDate& dateStart, const QDate& dateEnd)
{
    if (!dateStart.isValid() || !dateEnd.isValid() || dateEnd < dateStart)
        return false;
    m_bHasRange = true;
    m_i64RangeBeginMs = QDateTime(dateStart, QTime(0, 0)).toMSecsSinceEpoch();
    // The end is the midnight after dateEnd and is itself outside the range, so equal dates give
    // one full day.
    m_i64RangeEndMs = QDateTime(dateEnd.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    SetViewBegin(m_i64ViewBeginMs);
    return true;
}

void CTimeSlider::SetCurrentTime(time_t tmTime)
{
    SetViewCentre(int64_t(tmTime) * kMsPerSecond);
}

time_t CTimeSlider::GetCurrentTime() const
{
    return time_t((m_i64ViewBeginMs + GetViewSpanMs() / 2) / kMsPerSecond);
}

void CTimeSlider::Reset()
{
    m_iSpanType = kDefaultSpanType;
    m_bHasRange = false;
    m_bPressed = false;
    m_bDragging = false;
    m_iWheelAngle = 0;
    // The range has to be dropped before this, or SetViewBegin would pull today back into it.
    SetViewBegin(QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch());
}

int64_t CTimeSlider::GetViewSpanMs() const
{
    return SpanSeconds(m_iSpanType) * kMsPerSecond;
}

int64_t CTimeSlider::TimeAtMs(int iX) const
{
    const int iWidth = std::max(1, width());
    // The half pixel aims at the middle of the column: 24 h over 240 px is 360000 ms per column,
    // so column 0 gives the begin plus 180000 ms.
    return m_i64ViewBeginMs + int64_t(std::floor((double(iX) + 0.5) * double(GetViewSpanMs()) / iWidth));
}

int CTimeSlider::XOfMs(int64_t i64Ms) const
{
    const int iWidth = std::max(1, width());
    const double dX = std::floor(double(i64Ms - m_i64ViewBeginMs) * iWidth / double(GetViewSpanMs()));
    // Far outside the scale: just off either edge.
    return int(std::max(-1.0, std::min(double(iWidth), dX)));
}

QRect CTimeSlider::BandRect() const
{
    return QRect(0, m_bSimplified ? 0 : kDateRowHeight, width(), kBandHeight);
}

void CTimeSlider::SetViewBegin(int64_t i64Ms)
{
    if (m_bHasRange) {
        // A range shorter than the span would put the last begin before the range; the max then
        // pins the view to the range's begin. A 23-hour day at the 24 h span is such a case.
        const int64_t i64Last = std::max(m_i64RangeBeginMs, m_i64RangeEndMs - GetViewSpanMs());
        i64Ms = std::max(m_i64RangeBeginMs, std::min(i64Last, i64Ms));
    }
    if (i64Ms == m_i64ViewBeginMs)
        return;
    m_i64ViewBeginMs = i64Ms;
    update();
}

void CTimeSlider::SetViewCentre(int64_t i64Ms)
{
    SetViewBegin(i64Ms - GetViewSpanMs() / 2);
    // A new span can leave the begin unchanged, as at the range's start, and SetViewBegin then
    // returns without a repaint.
    update();
}

void CTimeSlider::RevealTime(int64_t i64Ms)
{
    if (m_bDragging || (i64Ms >= m_i64ViewBeginMs && i64Ms < m_i64ViewBeginMs + GetViewSpanMs()))
        return;
    SetViewCentre(i64Ms);
}

void CTimeSlider::DrawBand(QPainter&, const QRect&)
{
}

// Example: 24 h over 640 px puts 2 h ticks 53 px apart, too close, and 3 h ticks 80 px apart, so
// 10800 is returned. A widget too narrow for even the largest step falls back on it.
int64_t CTimeSlider::TickStepSeconds() const
{
    const double dPxPerSecond = double(std::max(1, width())) / double(SpanSeconds(m_iSpanType));
    for (const int64_t i64Step : kTickSeconds)
        if (double(i64Step) * dPxPerSecond >= kMinLabelGapPx)
            return i64Step;
    return kTickSeconds.back();
}

void CTimeSlider::DrawScale(QPainter& painter, const QRect& band)
{
    const int64_t i64StepMs = TickStepSeconds() * kMsPerSecond;
    // Ticks fall on whole local steps (midnight, the hour, ...).
    const int64_t i64OffsetMs =
        int64_t(QDateTime::fromMSecsSinceEpoch(m_i64ViewBeginMs).offsetFromUtc()) * kMsPerSecond;
    // Adding the UTC offset makes whole multiples of the step fall on local clock times. At a
    // local begin of 10:20 and a 3 h step the division gives 09:00, which lies before the view, so
    // the first tick moves to 12:00.
    const int64_t i64LocalBegin = m_i64ViewBeginMs + i64OffsetMs;
    int64_t i64Tick = (i64LocalBegin / i64StepMs) * i64StepMs;
    if (i64Tick < i64LocalBegin)
        i64Tick += i64StepMs;
    const int64_t i64ViewEnd = m_i64ViewBeginMs + GetViewSpanMs();
    const QString format = i64StepMs < 60 * kMsPerSecond ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    const int iTickTop = band.bottom() + 1;
    const int iLabelTop = iTickTop + 1;
    const int iLabelHeight = height() - iLabelTop;

    painter.setPen(kTickColour);
    painter.setFont(m_labelFont);
    for (; i64Tick - i64OffsetMs < i64ViewEnd; i64Tick += i64StepMs) {
        const int64_t i64Ms = i64Tick - i64OffsetMs;
        const int iX = XOfMs(i64Ms);
        painter.drawLine(iX, iTickTop, iX, iTickTop + kTickLengthPx - 1);
        const QString label = QDateTime::fromMSecsSinceEpoch(i64Ms).toString(format);
        const QRect labelRect(iX - kMinLabelGapPx / 2, iLabelTop, kMinLabelGapPx, iLabelHeight);
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignBottom, label);
    }
    if (!m_bSimplified) {
        QFont dateFont = m_labelFont;
        dateFont.setPixelSize(kDatePixelSize);
        painter.setFont(dateFont);
        const QString day = QDateTime::fromMSecsSinceEpoch(m_i64ViewBeginMs + GetViewSpanMs() / 2)
                                .date()
                                .toString(QStringLiteral("yyyy-MM-dd"));
        painter.drawText(QRect(0, 0, width(), kDateRowHeight), Qt::AlignCenter, day);
    }
}

void CTimeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackgroundColour);
    const QRect band = BandRect();
    painter.fillRect(band, kGapColour);
    DrawBand(painter, band);
    DrawScale(painter, band);
}

void CTimeSlider::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    m_bPressed = true;
    m_bDragging = false;
    m_iPressX = pEvent->pos().x();
    m_i64PressViewBeginMs = m_i64ViewBeginMs;
    pEvent->accept();
}

void CTimeSlider::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bPressed || !(pEvent->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(pEvent);
        return;
    }
    const int iMoved = pEvent->pos().x() - m_iPressX;
    if (!m_bDragging && std::abs(iMoved) <= kClickSlopPx)
        return;
    m_bDragging = true;
    const double dMsPerPx = double(GetViewSpanMs()) / std::max(1, width());
    // Worked out from the view at the press, not from the last move, so rounding does not add up.
    // At 24 h over 240 px, 10 px to the right begins the view one hour earlier.
    SetViewBegin(m_i64PressViewBeginMs - int64_t(std::llround(iMoved * dMsPerPx)));
    pEvent->accept();
}

void CTimeSlider::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_bPressed) {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    const bool bClick = !m_bDragging && std::abs(pEvent->pos().x() - m_iPressX) <= kClickSlopPx;
    m_bPressed = false;
    m_bDragging = false;
    pEvent->accept();
    if (bClick)
        emit SignalMouseClick(time_t(std::floor(double(TimeAtMs(pEvent->pos().x())) / kMsPerSecond)));
}

void CTimeSlider::wheelEvent(QWheelEvent* pEvent)
{
    // Small deltas are saved up: three events of 40 make one step of 120, and whatever is left
    // after whole steps stays for the next event.
    m_iWheelAngle += pEvent->angleDelta().y();
    const int iSteps = m_iWheelAngle / kWheelStep;
    if (iSteps == 0) {
        pEvent->accept();
        return;
    }
    m_iWheelAngle -= iSteps * kWheelStep;
    const int iSpanType = std::max(0, std::min(SpanTypeCount() - 1, m_iSpanType - iSteps));
    pEvent->accept();
    if (iSpanType == m_iSpanType)
        return;
    const int iX = int(pEvent->position().x());
    // Must be read before the span changes. Going from 24 h to 12 h over 240 px at column 120, the
    // anchor is 43380000 ms into the old view and 21690000 ms into the new one, so the begin moves
    // 21690000 ms later unless the range limits it.
    const int64_t i64Anchor = TimeAtMs(iX);
    m_iSpanType = iSpanType;
    const double dMsPerPx = double(GetViewSpanMs()) / std::max(1, width());
    SetViewBegin(i64Anchor - int64_t(std::floor((iX + 0.5) * dMsPerPx)));
    update();
}

} // namespace CalyxGUIToolkit
