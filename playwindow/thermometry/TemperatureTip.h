#pragma once
// The temperature tip of a clicked rule, as live view and playback show it.

#include <QPolygon>
#include <QString>

namespace Sonivar {
struct TemperatureData;
}

namespace TemperatureTip {

constexpr int kRuleKindPoint = 3;
constexpr int kRuleKindLine = 2;
constexpr int kHitMargin = 5;

struct Values
{
    double dMax = 0.;
    double dMin = 0.;
    double dAverage = 0.;
    double dDifference = 0.;
    double dCurrent = 0.;
    int iRuleKind = 0; // 3 point, 2 line, any other a region
};

Values FromData(const Sonivar::TemperatureData& data);

// One line for a point, three for a line, four for a region; the unit follows every value.
QString Text(const Values& values, const QString& strUnit);

// The sign of a unit code (0 Celsius, 1 Fahrenheit, 2 Kelvin); empty for another code.
QString UnitSign(int iUnit);

// Where a press reads a rule: a square round a point, a band round a line (its corners in
// order, so the line itself lies inside), a region's own outline.
QPolygon HitShape(const QPolygon& rule, int iMargin = kHitMargin);

} // namespace TemperatureTip
