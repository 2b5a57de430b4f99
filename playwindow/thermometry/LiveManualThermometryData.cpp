/*
 * Receives manual thermometry records from a device and writes or deletes rules on it.
 * StartReceiveData opens a session whose callback hands each record to OnManualThermometryData,
 * which gathers records until one is marked as last, then signals the outlines and the raw batch
 * and keeps that batch for GetManualRuleTemperature. Rules drawn in view pixels leave through
 * SetManualRule and SendRule as fractions of the view. The mutex guards the view size, the
 * collected records and the no-data flag. SetSize should come first, since drawing with a zero
 * size is refused and outlines are scaled by it.
 */
#include "LiveManualThermometryData.h"

#include "ThermometryBlock.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstring>

using ThermometryBlock::IsZero;
using ThermometryBlock::RoundToTenth;
using ThermometryBlock::ToPixel;

namespace {

constexpr int kSdkModule = 1;
// Values of byRuleCalibType in a device record; the drawing kinds that SetManualRule takes are a
// separate set.
constexpr uint8_t kRecordPoint = 0;
constexpr uint8_t kRecordRegion = 1;
constexpr uint8_t kRecordLine = 2;
constexpr uint8_t kLastOfBatch = 2;
constexpr uint8_t kRuleWritten = 1;
constexpr uint32_t kMinRegionPoints = 3;

bool SameFraction(float a, float b)
{
    return std::fabs(a - b) < ThermometryBlock::kZeroEpsilon;
}

// A device's region count, clamped to the points the record holds.
uint32_t RegionPointCount(const PAVO_EX_MANUAL_THERMOMETRY& record)
{
    return std::min<uint32_t>(record.dwPointNum, PAVO_MANUAL_REGION_POINTS);
}

PAVO_MANUAL_THERMOMETRY_COND Condition(int iChannel, uint8_t byRuleID)
{
    PAVO_MANUAL_THERMOMETRY_COND cond{};
    cond.dwSize = sizeof(cond);
    cond.dwChannel = static_cast<uint32_t>(iChannel);
    cond.byRuleID = byRuleID;
    return cond;
}

QPoint Pixel(const PAVO_THERMOMETRY_POINT& point, int iWidth, int iHeight)
{
    // A fraction of 0.25 on a 640 pixel wide view hands 160.0 to ToPixel.
    return QPoint(ToPixel(static_cast<double>(iWidth) * point.fX), ToPixel(static_cast<double>(iHeight) * point.fY));
}

} // namespace

CLiveManualThermometryData::CLiveManualThermometryData()
{
    // Queued connections look an argument type up by the name in the signal, so the vector is
    // registered with and without the std prefix.
    qRegisterMetaType<QMap<int, CLiveManualThermometryData::LiveManualStruct>>(
        "QMap<int, CLiveManualThermometryData::LiveManualStruct>");
    qRegisterMetaType<std::vector<PAVO_EX_MANUAL_THERMOMETRY>>("vector<PAVO_EX_MANUAL_THERMOMETRY>");
    qRegisterMetaType<std::vector<PAVO_EX_MANUAL_THERMOMETRY>>("std::vector<PAVO_EX_MANUAL_THERMOMETRY>");
}

CLiveManualThermometryData::~CLiveManualThermometryData()
{
    // The session holds a bare pointer to this object as its user data, so it is stopped before
    // the members go.
    StopReceiveData();
}

void CLiveManualThermometryData::StoreSdkError()
{
    m_iLastError = static_cast<int>(PAVO_GetLastError());
    Corvel::Error::SetLastError(kSdkModule, m_iLastError);
}

bool CLiveManualThermometryData::StartReceiveData(calyxdesk::ICamera* pCamera)
{
    if (!pCamera)
        return false;
    // A second start replaces the first session; overwriting its handle would leave no way to stop
    // it.
    if (m_lHandle >= 0)
        StopReceiveData();
    const PAVO_MANUAL_THERMOMETRY_COND cond = Condition(pCamera->GetChannelNumber(), 0);
    m_lHandle = PAVO_StartRemoteConfig(pCamera->GetLoginID(), PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                       &CLiveManualThermometryData::DataCallback, this);
    if (m_lHandle < 0) {
        m_lHandle = -1;
        StoreSdkError();
        return false;
    }
    return true;
}

bool CLiveManualThermometryData::StopReceiveData()
{
    if (m_lHandle < 0)
        return false;
    PAVO_StopRemoteConfig(m_lHandle);
    m_lHandle = -1;
    return true;
}

bool CLiveManualThermometryData::ClearRules()
{
    QMutexLocker lock(&m_mutex);
    // Outlines of a batch a stop cut off would otherwise join the next batch.
    m_vcBatch.clear();
    m_mapLiveManualStruct.clear();
    return true;
}

bool CLiveManualThermometryData::SetManualRule(float fX1, float fY1, float fX2, float fY2, int iKind,
                                               calyxdesk::ICamera* pCamera)
{
    int iWidth = 0;
    int iHeight = 0;
    {
        // Copies the size in a short scope of its own, so the lock is released before the SDK call
        // in SendRule.
        QMutexLocker lock(&m_mutex);
        iWidth = m_iWidth;
        iHeight = m_iHeight;
    }
    if (!pCamera || iWidth == 0 || iHeight == 0)
        return false;
    const float fW = static_cast<float>(iWidth);
    const float fH = static_cast<float>(iHeight);
    std::vector<QPointF> points;
    if (iKind == kDrawPoint) {
        // In a 640 by 480 view, a click at 160, 120 becomes 0.25, 0.25.
        points.emplace_back(fX1 / fW, fY1 / fH);
    } else if (iKind == kDrawRegion) {
        // Two opposite corners become four, in order around the rectangle: from (0.2, 0.3) and
        // (0.6, 0.7) come (0.2, 0.3), (0.6, 0.3), (0.6, 0.7) and (0.2, 0.7).
        points.emplace_back(fX1 / fW, fY1 / fH);
        points.emplace_back(fX2 / fW, fY1 / fH);
        points.emplace_back(fX2 / fW, fY2 / fH);
        points.emplace_back(fX1 / fW, fY2 / fH);
    }
    return SendRule(points, pCamera);
}

bool CLiveManualThermometryData::SendRule(const std::vector<QPointF>& points, calyxdesk::ICamera* pCamera)
{
    // Writing needs a running receive session as well as a camera and a point.
    if (!pCamera || m_lHandle < 0 || points.empty())
        return false;
    PAVO_EX_MANUAL_THERMOMETRY record{};
    record.dwSize = sizeof(record);
    record.dwChannel = static_cast<uint32_t>(pCamera->GetChannelNumber());
    record.byEnable = kRuleWritten;
    if (points.size() == 1) {
        record.byRuleCalibType = kRecordPoint;
        record.struPoint = {static_cast<float>(points[0].x()), static_cast<float>(points[0].y())};
    } else if (points.size() >= kMinRegionPoints) {
        // Points beyond the record's fixed array are dropped rather than written past its end.
        const size_t count = std::min<size_t>(points.size(), PAVO_MANUAL_REGION_POINTS);
        record.byRuleCalibType = kRecordRegion;
        record.dwPointNum = static_cast<uint32_t>(count);
        for (size_t i = 0; i < count; ++i)
            record.struRegionPoint[i] = {static_cast<float>(points[i].x()), static_cast<float>(points[i].y())};
    }
    uint32_t dwChannel = record.dwChannel;
    PAVO_STD_CONFIG config{};
    config.lpCondBuffer = &dwChannel;
    config.dwCondSize = sizeof(dwChannel);
    config.lpInBuffer = &record;
    config.dwInSize = sizeof(record);
    if (!PAVO_SetSTDConfig(pCamera->GetLoginID(), PAVO_SET_MANUAL_THERMOMETRY, &config)) {
        StoreSdkError();
        return false;
    }
    return true;
}

bool CLiveManualThermometryData::DeleteManualRule(calyxdesk::ICamera* pCamera, int iRuleID)
{
    // The device takes a one-byte id: a wider one would name another rule.
    if (!pCamera || iRuleID < 0 || iRuleID > UINT8_MAX)
        return false;
    emit SignalManualThermometryCancelID(iRuleID);
    PAVO_MANUAL_THERMOMETRY_COND cond = Condition(pCamera->GetChannelNumber(), static_cast<uint8_t>(iRuleID));
    PAVO_STD_CONTROL control{};
    control.lpCondBuffer = &cond;
    control.dwCondSize = sizeof(cond);
    if (!PAVO_STDControl(pCamera->GetLoginID(), PAVO_DEL_MANUAL_THERMOMETRY, &control)) {
        StoreSdkError();
        return false;
    }
    return true;
}

void CLiveManualThermometryData::DataCallback(uint32_t, void* lpBuffer, uint32_t dwBufLen, void* pUserData)
{
    auto* pThis = static_cast<CLiveManualThermometryData*>(pUserData);
    // The length is clamped before the cast, since a value above INT32_MAX would turn negative.
    if (pThis && lpBuffer)
        pThis->OnManualThermometryData(lpBuffer, static_cast<int>(std::min<uint32_t>(dwBufLen, INT32_MAX)));
}

void CLiveManualThermometryData::OnManualThermometryData(const void* pBuffer, int iLength)
{
    QMutexLocker lock(&m_mutex);
    // A record of another size cannot be read as this structure; it marks the data as missing
    // until the next full record arrives.
    if (!pBuffer || iLength != static_cast<int>(sizeof(PAVO_EX_MANUAL_THERMOMETRY))) {
        m_bNoData = true;
        return;
    }
    m_bNoData = false;
    PAVO_EX_MANUAL_THERMOMETRY record;
    // The copy makes the record independent of the SDK's buffer and its alignment.
    std::memcpy(&record, pBuffer, sizeof(record));

    if (record.byRuleID == 0) {
        // No rule on the device: what a batch in progress collected is gone too.
        m_vcBatch.clear();
        m_mapLiveManualStruct.clear();
        m_vcLastBatch.clear();
        // Unlocked before the signal, so a directly connected slot can call methods that take the
        // mutex.
        lock.unlock();
        emit SignalManualThermometryData(std::vector<PAVO_EX_MANUAL_THERMOMETRY>());
        return;
    }

    if (record.byRuleCalibType == kRecordPoint) {
        if (IsZero(record.struPoint.fX) && IsZero(record.struPoint.fY))
            return;
        LiveManualStruct rule;
        rule.struManualThermometry = record;
        rule.polygon << Pixel(record.struPoint, m_iWidth, m_iHeight);
        // A later record with the same rule id replaces this outline, while the batch keeps both
        // records.
        m_mapLiveManualStruct.insert(record.byRuleID, rule);
    } else if (record.byRuleCalibType == kRecordRegion || record.byRuleCalibType == kRecordLine) {
        LiveManualStruct rule;
        rule.struManualThermometry = record;
        const uint32_t dwCount = RegionPointCount(record);
        for (uint32_t i = 0; i < dwCount; ++i) {
            const PAVO_THERMOMETRY_POINT& point = record.struRegionPoint[i];
            // A vertex at (0, 0) counts as unset and adds no corner.
            if (IsZero(point.fX) && IsZero(point.fY))
                continue;
            rule.polygon << Pixel(point, m_iWidth, m_iHeight);
        }
        if (!rule.polygon.isEmpty())
            m_mapLiveManualStruct.insert(record.byRuleID, rule);
    }
    // Region and line records whose outline came out empty are still added, as are types without
    // an outline.
    m_vcBatch.push_back(record);

    if (record.byDataType != kLastOfBatch)
        return;
    // Outlines and batch are copied while locked, because the next callback may refill the members
    // once the lock is gone.
    const QMap<int, LiveManualStruct> mapRules = m_mapLiveManualStruct;
    m_mapLiveManualStruct.clear();
    m_vcLastBatch.swap(m_vcBatch);
    m_vcBatch.clear();
    const std::vector<PAVO_EX_MANUAL_THERMOMETRY> vcBatch = m_vcLastBatch;
    lock.unlock();
    emit SignalManualThermometryRect(mapRules);
    emit SignalManualThermometryData(vcBatch);
}

CLiveManualThermometryData::ManualTemperature
CLiveManualThermometryData::GetManualRuleTemperature(const PAVO_EX_MANUAL_THERMOMETRY& rule) const
{
    ManualTemperature result;
    QMutexLocker lock(&m_mutex);
    if (m_bNoData) {
        result.bInvalid = true;
        return result;
    }
    // Matches by type and position, not by rule id. A region must agree in point count and in each
    // compared vertex, in the same order, so the same shape started at another corner does not
    // match.
    const auto matches = [&rule](const PAVO_EX_MANUAL_THERMOMETRY& record) {
        if (record.byRuleCalibType != rule.byRuleCalibType)
            return false;
        if (rule.byRuleCalibType == kRecordPoint)
            return SameFraction(record.struPoint.fX, rule.struPoint.fX)
                && SameFraction(record.struPoint.fY, rule.struPoint.fY);
        if (rule.byRuleCalibType != kRecordRegion || record.dwPointNum != rule.dwPointNum)
            return false;
        // The clamp keeps the loop inside the array when the count claims more points than the
        // record holds.
        const uint32_t dwCount = RegionPointCount(rule);
        for (uint32_t i = 0; i < dwCount; ++i) {
            if (!SameFraction(record.struRegionPoint[i].fX, rule.struRegionPoint[i].fX)
                || !SameFraction(record.struRegionPoint[i].fY, rule.struRegionPoint[i].fY))
                return false;
        }
        return true;
    };
    const auto it = std::find_if(m_vcLastBatch.begin(), m_vcLastBatch.end(), matches);
    if (it == m_vcLastBatch.end())
        return result;
    result.iUnit = it->byThermometryUnit;
    result.iRuleKind = it->byRuleCalibType;
    switch (it->byRuleCalibType) {
    case kRecordPoint:
        result.fPointTemperature = RoundToTenth(it->fPointTemperature);
        break;
    case kRecordRegion:
        result.fTemperatureDiff = RoundToTenth(it->fTemperatureDiff);
        [[fallthrough]]; // a region has a line's values too
    case kRecordLine:
        result.fMaxTemperature = RoundToTenth(it->fMaxTemperature);
        result.fMinTemperature = RoundToTenth(it->fMinTemperature);
        result.fAverageTemperature = RoundToTenth(it->fAverageTemperature);
        break;
    default:
        break;
    }
    return result;
}

void CLiveManualThermometryData::SetSize(int iWidth, int iHeight)
{
    QMutexLocker lock(&m_mutex);
    // Outlines already collected keep the pixels of the old size; records arriving later use the
    // new one.
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

bool CLiveManualThermometryData::IsReceiving() const
{
    return m_lHandle >= 0;
}

int CLiveManualThermometryData::GetLastErrorCode() const
{
    // A later success does not reset this, so it is meaningful just after a method reported
    // failure from the SDK.
    return m_iLastError;
}
