#pragma once

#include "ThermometryBlock.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPolygon>

#include <cstdint>
#include <memory>

// The thermometry block the player attaches to the live stream: the device's
// own rules, their outlines for the overlay and their temperatures.
// OnThermometricData runs on the player's thread, the rest on the GUI thread.
class CThermometricData : public QObject
{
    Q_OBJECT

public:
    // The read-out of one rule.
    using RuleTemperature = ThermometryBlock::RuleTemperature;

    CThermometricData();
    ~CThermometricData() override;

    // A block shorter than its layout is taken as no data.
    void OnThermometricData(const void* pBlock, int iLength);
    void SetSize(int iWidth, int iHeight);
    RuleTemperature GetRuleTemperature(int iRule) const;

signals:
    void SignalRealRect(QMap<int, QPolygon> mapRects);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<uint8_t[]> m_pBlock;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bNoData = false;
};
