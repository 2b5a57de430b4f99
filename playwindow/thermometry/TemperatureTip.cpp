/*
 * Builds the text and the clickable area of a rule's temperature tip. Player data becomes a Values
 * record, which Text turns into translated lines according to the rule kind, with the unit sign
 * the caller passes in. HitShape works apart from this on the rule's outline.
 */
#include "TemperatureTip.h"

#include <sonivar/PlayerTypes.h>

#include <QCoreApplication>
#include <QStringList>

namespace TemperatureTip {

namespace {

// Has to equal the context given in the QT_TRANSLATE_NOOP calls, or the lookup misses the
// translations and shows the English text.
constexpr char kContext[] = "TemperatureTip";
constexpr int kUnitCelsius = 0;
constexpr int kUnitFahrenheit = 1;
constexpr int kUnitKelvin = 2;
constexpr char16_t kDegreeCelsius = 0x2103;
constexpr char16_t kDegreeFahrenheit = 0x2109;

} // namespace

Values FromData(const Sonivar::TemperatureData& data)
{
    Values values;
    values.dMax = data.fMaxTemperature;
    values.dMin = data.fMinTemperature;
    values.dAverage = data.fAverageTemperature;
    values.dDifference = data.fDifferenceTemperature;
    values.dCurrent = data.fCurrentTemperature;
    values.iRuleKind = data.iRuleType;
    return values;
}

QString Text(const Values& values, const QString& strUnit)
{
    // The pattern is translated before the number goes in, so the translation must keep %1. The
    // unit is appended last: 36.5 with the Celsius sign ends in "36.5℃".
    const auto line = [&strUnit](const char* pPattern, double dValue) {
        return QCoreApplication::translate(kContext, pPattern).arg(dValue) + strUnit;
    };
    // A point has a single reading, so only the current temperature is shown.
    if (values.iRuleKind == kRuleKindPoint)
        return line(QT_TRANSLATE_NOOP("TemperatureTip", "Current Temperature:%1"), values.dCurrent);
    QStringList lines = {line(QT_TRANSLATE_NOOP("TemperatureTip", "Average Temperature:%1"), values.dAverage),
                         line(QT_TRANSLATE_NOOP("TemperatureTip", "Maximum Temperature:%1"), values.dMax),
                         line(QT_TRANSLATE_NOOP("TemperatureTip", "Minimum Temperature:%1"), values.dMin)};
    // The difference is left out for lines only; an unknown kind is treated as a region and gets
    // all four lines.
    if (values.iRuleKind != kRuleKindLine)
        lines << line(QT_TRANSLATE_NOOP("TemperatureTip", "Temperature Difference:%1"), values.dDifference);
    return lines.join(QLatin1Char('\n'));
}

QString UnitSign(int iUnit)
{
    switch (iUnit) {
    case kUnitCelsius:
        return QString(QChar(kDegreeCelsius));
    case kUnitFahrenheit:
        return QString(QChar(kDegreeFahrenheit));
    case kUnitKelvin:
        return QStringLiteral("K");
    default:
        return QString();
    }
}

QPolygon HitShape(const QPolygon& rule, int iMargin)
{
    // A single point has no area to hit. With margin 5, the point (100, 50) becomes the square
    // from (95, 45) to (105, 55).
    if (rule.size() == 1) {
        const QPoint pt = rule.at(0);
        return QPolygon({QPoint(pt.x() - iMargin, pt.y() - iMargin), QPoint(pt.x() - iMargin, pt.y() + iMargin),
                         QPoint(pt.x() + iMargin, pt.y() + iMargin), QPoint(pt.x() + iMargin, pt.y() - iMargin)});
    }
    // The ends are shifted up and down only: (10, 20) to (50, 20) with margin 5 gives a band from
    // y 15 to 25. The corners run round the band, as another order would make its edges cross.
    if (rule.size() == 2) {
        const QPoint pt0 = rule.at(0);
        const QPoint pt1 = rule.at(1);
        return QPolygon({QPoint(pt0.x(), pt0.y() - iMargin), QPoint(pt0.x(), pt0.y() + iMargin),
                         QPoint(pt1.x(), pt1.y() + iMargin), QPoint(pt1.x(), pt1.y() - iMargin)});
    }
    // An empty outline also comes back unchanged.
    return rule;
}

} // namespace TemperatureTip
