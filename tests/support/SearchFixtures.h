#pragma once
// A camera with recordings and tags for the search controllers, and a log of the
// controllers' signals in the order they came.

#include <controller/Playback/AbstractSearchFileController.h>
#include <controller/Playback/SearchLabelFileController.h>

#include <calyxdesk/Simulation.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <QStringList>
#include <QThread>

#include <cstdint>
#include <vector>

namespace SearchTest {

using calyxdesk::Simulation::RecordSegment;
using calyxdesk::Simulation::RecordTag;

constexpr int kCamera = 23;
constexpr int64_t kT0 = 1700000000; // seconds
constexpr int kPlaybackRight = 7;

inline calyxdesk::CameraStruct CameraRecord(int iCameraID = kCamera)
{
    calyxdesk::CameraStruct record;
    record.iCameraID = iCameraID;
    record.iLoginID = 5;
    record.iDeviceCategory = 101;
    record.strCameraName = "Gate";
    return record;
}

// Schedule, motion, a gap of 200 s, alarm, schedule: [kT0, kT0 + 3600].
inline std::vector<RecordSegment> HourWithGap()
{
    return {{(kT0 + 0) * 1000, (kT0 + 600) * 1000, 0},
            {(kT0 + 600) * 1000, (kT0 + 700) * 1000, 1},
            {(kT0 + 700) * 1000, (kT0 + 1800) * 1000, 0},
            {(kT0 + 2000) * 1000, (kT0 + 2100) * 1000, 2},
            {(kT0 + 2100) * 1000, (kT0 + 3600) * 1000, 0}};
}

// iCount files of iLengthS seconds, each followed by a gap of iGapS.
inline std::vector<RecordSegment> Files(int iCount, int iLengthS, int iGapS)
{
    std::vector<RecordSegment> segments;
    segments.reserve(size_t(iCount));
    for (int i = 0; i < iCount; ++i) {
        const int64_t begin = kT0 + int64_t(i) * (iLengthS + iGapS);
        segments.push_back({begin * 1000, (begin + iLengthS) * 1000, i % 3});
    }
    return segments;
}

inline std::vector<RecordTag> HourTags()
{
    return {{(kT0 + 100) * 1000, "front door"}, {(kT0 + 650) * 1000, "parcel"}, {(kT0 + 2050) * 1000, "alarm"}};
}

// Fresh library and host state for each test; boxes are recorded, not shown.
inline void ResetPlatform()
{
    Retrova::Simulation::Reset();
    Tessarel::Simulation::SetWidgetsShown(false);
    Tessarel::Simulation::GrantAllRights();
    Tessarel::Simulation::ClearRecords();
}

inline QList<Tessarel::Simulation::Notice> NoticesOf(Tessarel::Simulation::NoticeKind kind)
{
    QList<Tessarel::Simulation::Notice> notices;
    for (const auto& notice : Tessarel::Simulation::Notices()) {
        if (notice.kind == kind)
            notices.append(notice);
    }
    return notices;
}

// The controller's signals by name, in order, with the thread each came on.
class CSignalLog : public QObject
{
public:
    explicit CSignalLog(CalyxPlayWindow::CAbstractSearchFileController* pController)
    {
        using C = CalyxPlayWindow::CAbstractSearchFileController;
        Watch(pController, &C::SignalAboutToClearSearch, "AboutToClear");
        Watch(pController, &C::SignalClearSearch, "Clear");
        Watch(pController, &C::SignalSearchFileStart, "Start");
        Watch(pController, &C::SignalSearchFileFailed, "Failed");
        Watch(pController, &C::SignalSearchFileSucc, "Succ");
        Watch(pController, &C::SignalSearchFileInterrupt, "Interrupt");
        Watch(pController, &C::SignalSearchFileComplete, "Complete");
        connect(pController, &C::SignalSkyletPlay, this, [this](int iType, int iModule, int iCode) {
            Add(QStringLiteral("Skylet(%1,%2,%3)").arg(iType).arg(iModule).arg(iCode));
        }, Qt::DirectConnection);
    }

    QStringList m_names;
    bool m_bOffGuiThread = false;

    int Count(const QString& strName) const { return m_names.count(strName); }
    void Clear() { m_names.clear(); }

private:
    template <class TSignal>
    void Watch(CalyxPlayWindow::CAbstractSearchFileController* pController, TSignal signal, const char* pszName)
    {
        const QString strName = QString::fromLatin1(pszName);
        // Direct: a signal sent off the GUI thread is seen where it was sent.
        connect(pController, signal, this, [this, strName] { Add(strName); }, Qt::DirectConnection);
    }
    void Add(const QString& strName)
    {
        if (QThread::currentThread() != thread())
            m_bOffGuiThread = true;
        m_names.append(strName);
    }
};

} // namespace SearchTest
