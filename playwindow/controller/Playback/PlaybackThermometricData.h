#pragma once

#include <sonivar/PlayerTypes.h>

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPolygon>

#include <cstdint>
#include <memory>

namespace CalyxPlayWindow {

// The thermometry block a thermal camera's recording carries: its rule outlines for the
// overlay and the temperatures of one rule. UpdateData runs on the playback's thread,
// the rest on the GUI thread; one mutex keeps a read-out on a whole block.
class CPlaybackThermometricData : public QObject
{
    Q_OBJECT

public:
    CPlaybackThermometricData();
    ~CPlaybackThermometricData() override;

    // Only a whole block (length 8540) is taken; length 0 means no data, any other
    // length is refused as no data too.
    void UpdateData(const void* pData, int iLength);
    void SetSize(int iWidth, int iHeight);
    Sonivar::TemperatureData GetRuleText(int iRule) const;
    bool Reset();

signals:
    void SignalRealPlaybackRect(QMap<int, QPolygon> mapRects);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<uint8_t[]> m_pBlock;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bNoData = false;
};

} // namespace CalyxPlayWindow
