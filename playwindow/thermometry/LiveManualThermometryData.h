#pragma once

#include <pavosdk/PavoSDK.h>

#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPolygon>

#include <cstdint>
#include <vector>

namespace calyxdesk {
class ICamera;
}

// The manual thermometry rules the operator draws on the live video: written to
// and deleted from the device, measured by it and received on the SDK's thread.
class CLiveManualThermometryData : public QObject
{
    Q_OBJECT

public:
    // One manual rule as the play window draws it.
    struct LiveManualStruct
    {
        PAVO_EX_MANUAL_THERMOMETRY struManualThermometry{};
        QPolygon polygon; // window pixels
    };

    // The read-out of one manual rule.
    struct ManualTemperature
    {
        float fMaxTemperature = 0.f;
        float fMinTemperature = 0.f;
        float fAverageTemperature = 0.f;
        float fTemperatureDiff = 0.f;
        float fPointTemperature = 0.f;
        int iUnit = 0;
        int iRuleKind = 0; // 0 point, 1 region, 2 line
        bool bInvalid = false;
    };

    // Kinds of SetManualRule, as the on-screen controller draws them.
    static constexpr int kDrawPoint = 2;
    static constexpr int kDrawRegion = 3;

    CLiveManualThermometryData();
    ~CLiveManualThermometryData() override;

    bool StartReceiveData(calyxdesk::ICamera* pCamera);
    // Returns once no data callback for this object runs or can arrive.
    bool StopReceiveData();
    bool ClearRules();
    bool SetManualRule(float fX1, float fY1, float fX2, float fY2, int iKind, calyxdesk::ICamera* pCamera);
    bool DeleteManualRule(calyxdesk::ICamera* pCamera, int iRuleID);
    ManualTemperature GetManualRuleTemperature(const PAVO_EX_MANUAL_THERMOMETRY& rule) const;
    void SetSize(int iWidth, int iHeight);
    bool IsReceiving() const;
    int GetLastErrorCode() const;

    // One record from the device (SDK thread).
    void OnManualThermometryData(const void* pBuffer, int iLength);

signals:
    void SignalManualThermometryRect(QMap<int, CLiveManualThermometryData::LiveManualStruct> m_mapLiveManualStruct);
    void SignalManualThermometryData(std::vector<PAVO_EX_MANUAL_THERMOMETRY> vcManualThermometryData);
    void SignalManualThermometryCancelID(int iRuleID);

private:
    static void DataCallback(uint32_t dwType, void* lpBuffer, uint32_t dwBufLen, void* pUserData);
    bool SendRule(const std::vector<QPointF>& points, calyxdesk::ICamera* pCamera);
    void StoreSdkError();

    mutable QMutex m_mutex; // the batches, the map, the size and the no-data flag
    std::vector<PAVO_EX_MANUAL_THERMOMETRY> m_vcBatch;
    std::vector<PAVO_EX_MANUAL_THERMOMETRY> m_vcLastBatch;
    int32_t m_lHandle = -1;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bNoData = false;
    QMap<int, LiveManualStruct> m_mapLiveManualStruct;
    int m_iLastError = 0;
};

Q_DECLARE_METATYPE(PAVO_EX_MANUAL_THERMOMETRY)
Q_DECLARE_METATYPE(CLiveManualThermometryData::LiveManualStruct)
