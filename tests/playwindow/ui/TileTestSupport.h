#pragma once
// What the play-window tile tests share: a camera source over the host's site that
// also holds made-up cameras, an alarm's time window, live-state events, the host's
// notices, a live start, a manual temperature rule on the device.

#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <ui/LiveViewPlaybackPlugin.h>
#include <model/LiveViewEvent.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/ICamera.h>
#include <calyxdesk/Simulation.h>
#include <lumivue/LumivueTypes.h>
#include <mediakit/StampReader.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QStringList>

#include <cstring>
#include <optional>
#include <limits>
#include <map>
#include <memory>

namespace TileTest {

// The host's cameras, and cameras the test makes up.
class CTestCameras : public CalyxPlayWindow::CLiveViewControllerPlugin
{
public:
    calyxdesk::ICamera* GetCameraByID(int iCameraID) override
    {
        const auto it = m_extra.find(iCameraID);
        if (it != m_extra.end())
            return it->second.get();
        return CPublicClientController::Instance()->GetICameraByID(iCameraID);
    }
    calyxdesk::Simulation::CSimCamera* Add(const calyxdesk::CameraStruct& record)
    {
        auto& pCamera = m_extra[record.iCameraID];
        pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(record);
        return pCamera.get();
    }
    void Clear() { m_extra.clear(); }

private:
    std::map<int, std::unique_ptr<calyxdesk::Simulation::CSimCamera>> m_extra;
};

// The time window an owner gives a tile's instant playback, in seconds since 1970.
class CTestPlaybackTimes : public CalyxPlayWindow::CLiveViewPlaybackPlugin
{
public:
    int64_t GetStartTime() override { return m_i64Start; }
    int64_t GetEndTime() override { return m_i64End; }
    int64_t GetPlayTime() override { return m_i64Play; }
    // As the alarm dialog sets it: from the alarm to 5 s after it, played from the alarm.
    void SetAlarm(int64_t i64Alarm)
    {
        m_i64Start = i64Alarm;
        m_i64End = i64Alarm + 5;
        m_i64Play = i64Alarm;
    }

private:
    int64_t m_i64Start = 0;
    int64_t m_i64End = 0;
    int64_t m_i64Play = 0;
};

inline CalyxPlayWindow::CLiveViewEvent Event(int iCode, int iCameraID, int iModule = 0, int iError = 0)
{
    Lumivue::PreviewNotifyInfo info;
    info.iCode = iCode;
    info.iCameraID = iCameraID;
    info.iErrorModule = iModule;
    info.iErrorCode = iError;
    return CalyxPlayWindow::CLiveViewEvent(&info);
}

inline QStringList NoticeTexts(Tessarel::Simulation::NoticeKind kind)
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
        if (notice.kind == kind)
            texts << notice.strText;
    return texts;
}

// Starts the camera on the tile; true once the tile has had the started state.
inline bool StartLive(CalyxPlayWindow::CStreamPlayWindow* pTile, int iCameraID)
{
    using CalyxPlayWindow::CLiveViewEvent;
    using CalyxPlayWindow::CStreamPlayWindow;
    QSignalSpy spy(pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    pTile->StartLiveView(iCameraID, CStreamPlayWindow::kLiveStreamCode);
    auto started = [&] {
        for (const QList<QVariant>& args : spy)
            if (args.at(0).value<CLiveViewEvent>().GetType() == Lumivue::PREVIEW_STARTED)
                return true;
        return false;
    };
    for (int i = 0; i < 100 && !started(); ++i)
        spy.wait(100);
    return started() && pTile->IsLiveViewStreaming();
}

// Writes a manual rule to the device of the camera as the live tile does; its id, -1 on failure.
inline int WriteManualRule(calyxdesk::ICamera* pCamera)
{
    namespace DeviceSim = PavoSDK::Simulation;
    PAVO_EX_MANUAL_THERMOMETRY rule;
    std::memset(&rule, 0, sizeof(rule));
    rule.dwSize = sizeof(rule);
    rule.dwChannel = uint32_t(pCamera->GetChannelNumber());
    rule.byEnable = 1;
    uint32_t dwCond = rule.dwChannel;
    PAVO_STD_CONFIG config;
    std::memset(&config, 0, sizeof(config));
    config.lpCondBuffer = &dwCond;
    config.dwCondSize = sizeof(dwCond);
    config.lpInBuffer = &rule;
    config.dwInSize = sizeof(rule);
    const auto before = DeviceSim::GetManualThermometryRules(pCamera->GetLoginID(), pCamera->GetChannelNumber());
    if (!PAVO_SetSTDConfig(pCamera->GetLoginID(), PAVO_SET_MANUAL_THERMOMETRY, &config))
        return -1;
    for (const auto& written : DeviceSim::GetManualThermometryRules(pCamera->GetLoginID(), pCamera->GetChannelNumber())) {
        bool bNew = true;
        for (const auto& old : before)
            bNew = bNew && old.byRuleID != written.byRuleID;
        if (bNew)
            return written.byRuleID;
    }
    return -1;
}

// The stamp of the camera's newest frame the widget shows, once it shows one stamped
// after i64AfterMs (ms since 1970); nothing when none shows within the time.
inline std::optional<MediaKit::StampInfo> ShownStampAfter(QWidget* pWidget, int iCameraID, int64_t i64AfterMs,
                                                          int iTimeoutMs = 10000)
{
    std::optional<MediaKit::StampInfo> shown;
    (void)QTest::qWaitFor(
        [&] {
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(pWidget->grab().toImage()))
                if (stamp.iCameraID == iCameraID && stamp.i64Ms > i64AfterMs)
                    shown = stamp;
            return shown.has_value();
        },
        iTimeoutMs);
    return shown;
}

// The stamps of the frames the widget's video surfaces show, without the marks and
// bars the tile lays over them (the playback mark covers the stamp's right end).
inline std::vector<MediaKit::StampInfo> VideoStamps(QWidget* pWidget)
{
    std::vector<MediaKit::StampInfo> stamps;
    for (QWidget* pSurface : pWidget->findChildren<QWidget*>(QStringLiteral("LumivueVideoSurface"))) {
        if (!pSurface->isVisible())
            continue;
        for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(pSurface->grab().toImage()))
            stamps.push_back(stamp);
    }
    return stamps;
}

// As ShownStampAfter, from the widget's video surfaces.
inline std::optional<MediaKit::StampInfo> ShownVideoStampAfter(QWidget* pWidget, int iCameraID, int64_t i64AfterMs,
                                                               int iTimeoutMs = 10000)
{
    std::optional<MediaKit::StampInfo> shown;
    (void)QTest::qWaitFor(
        [&] {
            for (const MediaKit::StampInfo& stamp : VideoStamps(pWidget))
                if (stamp.iCameraID == iCameraID && stamp.i64Ms > i64AfterMs)
                    shown = stamp;
            return shown.has_value();
        },
        iTimeoutMs);
    return shown;
}

// Mean grey-level difference of two pictures of one size; NaN for pictures of different
// sizes, so that neither a "less than" nor a "more than" check passes on them.
inline double MeanGrayDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double dSum = 0.0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            dSum += qAbs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
    return dSum / (x.width() * x.height());
}

} // namespace TileTest
