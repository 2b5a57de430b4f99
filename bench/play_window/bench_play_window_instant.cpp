// Instant playback roads.
//
// Preview: the alarm camera preview dialog opened as a page opens it, for an alarm whose
// zone has two alarm-host cameras (live) and two recorder cameras (played back from 30 s
// before the alarm, through the recorder's search and playback). From the open call to
// the paint of the first frame in every playback tile, the recorder's search included,
// beside the first frame in every live tile of the same open. A tile's first frame counts
// once a grab of its video surfaces, right after the paint, reads that frame's stamp:
// a playback tile's must lie in [T - 30 s, T + 5 s] of its alarm T, a live tile's between
// the open and now. Each open has an alarm of its own, 40 s before the last one, so a
// frame left from the open before can never count. The dialog is closed between opens.
//
// Files: a month of recordings given as a number of files by the recorder, searched
// through the record-file search controller to its complete signal and listed into the
// play window's file model (CBaseFileModel: Index, Start Time, End Time, Size) in the
// toolkit's table, the rows filled as the tag models fill theirs. From the search call
// until the rows are in and numbered, and until the table painted them. Floor, in the same
// run: the same files read from the recorder directly into a plain QStandardItemModel in a
// plain tree view of the same settings. Each run checks its rows against the recorder.
//
// KORVANE_BENCH_INSTANT_OPENS: opens of the dialog (20);
// KORVANE_BENCH_FILE_SEARCH_FILES: files of the month (10000);
// KORVANE_BENCH_FILE_SEARCHES: searches of each files run (10).

#include <ui/AlarmHostPreview.h>
#include <ui/AlarmLink.h>

#include <controller/Playback/AbstractSearchFileController.h>
#include <controller/Playback/SearchCameraFileController.h>
#include <ui/Playback/BaseFileModel.h>
#include <ui/StreamPlayWindow.h>

#include <BenchSupport.h>

#include <calyxdesk/Simulation.h>
#include <calyxguitoolkit/FileSize.h>
#include <calyxguitoolkit/TableView.h>
#include <lumivue/Simulation.h>
#include <mediakit/StampReader.h>
#include <retrova/PlaybackFile.h>
#include <retrova/Recorder.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QStandardItemModel>
#include <QPaintEvent>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using CalyxPlayWindow::CBaseFileModel;
using CalyxPlayWindow::CStreamPlayWindow;
using KorvanePlugin::CAlarmHostPreview;
using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;
using KorvaneBench::Percentile;

constexpr int kFps = 25;
constexpr int64_t kFrameMs = 1000 / kFps;
constexpr QSize kCameraSize(1280, 720);
constexpr int kTiles = CAlarmHostPreview::kTileCount;
constexpr int kLiveCategory = KorvaneBench::CameraSite::kAlarmHostCategory;
constexpr int kRecorderCategory = 102;
constexpr int kFirstLive = 1;
constexpr int kFirstRecorder = 3;
constexpr int kSearchCamera = 9;
// Live, recorded, live, recorded.
const std::array<int, kTiles> kTileCameras{{kFirstLive, kFirstRecorder, kFirstLive + 1, kFirstRecorder + 1}};
constexpr int64_t kSecondsBefore = 30;
constexpr int64_t kSecondsAfter = 5;
// The first alarm's age, and the step back to each next one: wider than an alarm's window.
constexpr int64_t kFirstAlarmAgeS = 60;
constexpr int64_t kAlarmStepS = 40;
constexpr int kFrameWaitMs = 10000;
constexpr int kSettleMs = 100;
constexpr double kFirstFrameGoalMs = 500;

constexpr int64_t kDayMs = 24 * 3600 * 1000LL;
constexpr int kMonthDays = 30;
constexpr int64_t kFileGapMs = 4000;
constexpr int64_t kMonthStartMs = 1700000000000LL;
constexpr int kSearchWaitMs = 60000;
constexpr double kListGoalMs = 1000;
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
constexpr int kSizeDecimals = 2;
constexpr int kAllFileTypes = 255;
constexpr unsigned kAllEvents = 0xFFFFFFFFu;
const QList<int> kFileColumns{CBaseFileModel::kCheckIndexColumn, CBaseFileModel::kStartTimeColumn,
                              CBaseFileModel::kEndTimeColumn, CBaseFileModel::kSizeColumn};
constexpr QSize kTableSize(650, 600);

const int g_iOpens = EnvInt("KORVANE_BENCH_INSTANT_OPENS", 20);
const int g_iFiles = EnvInt("KORVANE_BENCH_FILE_SEARCH_FILES", 10000);
const int g_iSearches = EnvInt("KORVANE_BENCH_FILE_SEARCHES", 10);

using KorvaneBench::NowMs;
using KorvaneBench::WaitFor;
using KorvaneBench::WaitMs;

bool IsLive(int iCameraID)
{
    return iCameraID < kFirstRecorder;
}

// ---- preview --------------------------------------------------------------------------

// A tile's first frame: every frame painted into the tile until a grab after a paint reads
// one of them back.
struct TileFirst
{
    struct Painted
    {
        int64_t i64FrameMs = 0;
        double dAtMs = 0;
    };
    std::vector<Painted> painted;
    bool bGrabQueued = false;
    bool bRead = false;
    int64_t i64StampMs = 0;
    double dAtMs = 0;
};

// Watches the dialog's tiles from one open call on.
class CFirstFrames
{
public:
    // The page's dialog pointer: the first open makes the dialog.
    explicit CFirstFrames(CAlarmHostPreview*& pDialog) : m_pDialog(pDialog)
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& p) { OnPainted(p); });
    }
    ~CFirstFrames() { Lumivue::Simulation::SetFramePaintedHook({}); }
    CFirstFrames(const CFirstFrames&) = delete;
    CFirstFrames& operator=(const CFirstFrames&) = delete;

    void Start()
    {
        m_tiles = {};
        m_bWatching = true;
    }
    void Stop() { m_bWatching = false; }
    bool AllRead() const
    {
        return std::all_of(m_tiles.begin(), m_tiles.end(), [](const TileFirst& t) { return t.bRead; });
    }
    const TileFirst& Tile(int i) const { return m_tiles[size_t(i)]; }
    int64_t WrongCamera() const { return m_i64WrongCamera; }

private:
    void OnPainted(const Lumivue::Simulation::FramePainted& p)
    {
        if (!m_bWatching || m_bGrabbing || !m_pDialog)
            return;
        const auto it = std::find(kTileCameras.begin(), kTileCameras.end(), p.iCameraID);
        if (it == kTileCameras.end())
            return;
        const int iTile = int(it - kTileCameras.begin());
        QWidget* pWindow = QWidget::find(p.hWnd);
        if (!pWindow || !m_pDialog->Tile(iTile)->isAncestorOf(pWindow)) {
            ++m_i64WrongCamera;
            return;
        }
        TileFirst& tile = m_tiles[size_t(iTile)];
        if (tile.bRead)
            return;
        tile.painted.push_back({p.i64FrameMs, NowMs()});
        if (!tile.bGrabQueued) {
            tile.bGrabQueued = true;
            QTimer::singleShot(0, m_pDialog, [this, iTile] { Grab(iTile); });
        }
    }

    // Outside the paint: the stamps of the tile's video surfaces, without the marks over them.
    void Grab(int iTile)
    {
        TileFirst& tile = m_tiles[size_t(iTile)];
        tile.bGrabQueued = false;
        if (!m_bWatching || tile.bRead)
            return;
        CStreamPlayWindow* pTile = m_pDialog->Tile(iTile);
        m_bGrabbing = true;
        std::vector<MediaKit::StampInfo> stamps;
        for (QWidget* pSurface : pTile->findChildren<QWidget*>(QStringLiteral("LumivueVideoSurface"))) {
            if (!pSurface->isVisible())
                continue;
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(pSurface->grab().toImage()))
                stamps.push_back(stamp);
        }
        m_bGrabbing = false;
        for (const MediaKit::StampInfo& stamp : stamps) {
            if (stamp.iCameraID != kTileCameras[size_t(iTile)]) {
                ++m_i64WrongCamera;
                continue;
            }
            for (const TileFirst::Painted& painted : tile.painted) {
                if (painted.i64FrameMs == stamp.i64Ms) {
                    tile.bRead = true;
                    tile.i64StampMs = stamp.i64Ms;
                    tile.dAtMs = painted.dAtMs;
                    return;
                }
            }
        }
    }

    CAlarmHostPreview*& m_pDialog;
    std::array<TileFirst, kTiles> m_tiles{};
    bool m_bWatching = false;
    bool m_bGrabbing = false;
    int64_t m_i64WrongCamera = 0;
};

struct PreviewRun
{
    bool bRan = false;
    bool bChecked = false;
    std::vector<double> playbackMs; // the open to the first frame in every playback tile
    std::vector<double> liveMs;     // the open to the first frame in every live tile
    std::vector<double> startOffsetMs; // a playback tile's first stamp after T - 30 s
};
PreviewRun g_preview;

void BM_InstantPreviewOpen(benchmark::State& state)
{
    for (auto _ : state) {
        PreviewRun& run = g_preview;
        run = PreviewRun();
        run.bRan = true;
        QWidget page;
        // The page's one dialog, reused by every open.
        CAlarmHostPreview* pDialog = nullptr;
        const std::vector<int> cameras(kTileCameras.begin(), kTileCameras.end());
        const int64_t i64FirstAlarm = QDateTime::currentSecsSinceEpoch() - kFirstAlarmAgeS;
        auto pFrames = std::make_unique<CFirstFrames>(pDialog);
        for (int iOpen = 0; iOpen < g_iOpens; ++iOpen) {
            const int64_t i64Alarm = i64FirstAlarm - iOpen * kAlarmStepS;
            const int64_t i64OpenedMs = QDateTime::currentMSecsSinceEpoch();
            pFrames->Start();
            const double dOpen = NowMs();
            KorvanePlugin::AlarmLink::OpenPreview(&page, pDialog, cameras, i64Alarm);
            if (!WaitFor([&] { return pFrames->AllRead(); }, kFrameWaitMs)) {
                Fail(state, "a tile did not show a frame of its camera");
                return;
            }
            pFrames->Stop();
            double dLive = 0;
            double dPlayback = 0;
            for (int i = 0; i < kTiles; ++i) {
                const TileFirst& tile = pFrames->Tile(i);
                const int iCamera = kTileCameras[size_t(i)];
                const bool bLive = IsLive(iCamera);
                const bool bKind = bLive ? pDialog->Tile(i)->IsLiveViewStreaming() : pDialog->Tile(i)->IsPlaybackCurrent();
                const int64_t i64From = bLive ? i64OpenedMs - kFrameMs : (i64Alarm - kSecondsBefore) * 1000;
                const int64_t i64To = bLive ? QDateTime::currentMSecsSinceEpoch() : (i64Alarm + kSecondsAfter) * 1000;
                if (!bKind || tile.i64StampMs < i64From || tile.i64StampMs > i64To) {
                    Fail(state, bKind ? "a tile's first frame is outside its time" : "a tile plays the wrong way");
                    return;
                }
                double& dKind = bLive ? dLive : dPlayback;
                dKind = std::max(dKind, tile.dAtMs - dOpen);
                if (!bLive)
                    run.startOffsetMs.push_back(double(tile.i64StampMs - i64From));
            }
            run.liveMs.push_back(dLive);
            run.playbackMs.push_back(dPlayback);
            pDialog->close();
            if (pDialog->isVisible() || pDialog->IsAnyPaneRunning()) {
                Fail(state, "the close left a tile playing");
                return;
            }
            WaitMs(kSettleMs);
        }
        if (pFrames->WrongCamera() != 0) {
            Fail(state, "a tile showed another camera's frame");
            return;
        }
        pFrames.reset();
        delete pDialog;
        run.bChecked = true;
        state.counters["playback_median_ms"] = Median(run.playbackMs);
        state.counters["live_median_ms"] = Median(run.liveMs);
    }
}

// ---- files ------------------------------------------------------------------------------

// The month: iFiles files of equal length, each followed by a short gap, over 30 days.
std::vector<calyxdesk::Simulation::RecordSegment> Month(int iFiles)
{
    const int64_t i64PeriodMs = kMonthDays * kDayMs / iFiles;
    std::vector<calyxdesk::Simulation::RecordSegment> month;
    month.reserve(size_t(iFiles));
    for (int i = 0; i < iFiles; ++i) {
        const int64_t i64Begin = kMonthStartMs + i * i64PeriodMs;
        month.push_back({i64Begin, i64Begin + i64PeriodMs - kFileGapMs, i % 3});
    }
    return month;
}

int64_t MonthEndS()
{
    return (kMonthStartMs + kMonthDays * kDayMs) / 1000;
}

QString TimeText(int64_t i64Seconds)
{
    return QDateTime::fromSecsSinceEpoch(i64Seconds).toString(QLatin1String(kTimeFormat));
}

// One row's items, as a file table shows them; column 0 numbers the row and keeps its size.
QList<QStandardItem*> FileRow(int iRow, int64_t i64BeginS, int64_t i64EndS, uint64_t u64Size)
{
    auto* pIndex = new QStandardItem(QString::number(iRow + 1));
    pIndex->setCheckable(true);
    pIndex->setCheckState(Qt::Unchecked);
    pIndex->setData(QVariant::fromValue<quint64>(u64Size), CBaseFileModel::kFileSizeRole);
    pIndex->setData(iRow + 1, CBaseFileModel::kRowNumberRole);
    QList<QStandardItem*> items{pIndex, new QStandardItem(TimeText(i64BeginS)), new QStandardItem(TimeText(i64EndS)),
                                new QStandardItem(CalyxGUIToolkit::GetFileSize(u64Size, QString(), kSizeDecimals))};
    for (QStandardItem* pItem : items)
        pItem->setEditable(false);
    return items;
}

// A view that notes the end of its first paint after Arm.
template <typename View>
class CTimedView : public View
{
public:
    void Arm()
    {
        m_dPaintedMs = 0;
        m_bArmed = true;
    }
    double PaintedMs() const { return m_dPaintedMs; }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        View::paintEvent(pEvent);
        if (m_bArmed) {
            m_bArmed = false;
            m_dPaintedMs = NowMs();
        }
    }

private:
    bool m_bArmed = false;
    double m_dPaintedMs = 0;
};

struct FilesRun
{
    bool bRan = false;
    bool bChecked = false;
    std::vector<double> completeMs; // the call to the search's complete signal
    std::vector<double> rowsMs;     // the call to the rows in and numbered
    std::vector<double> paintedMs;  // the call to the table's paint of them
};
FilesRun g_filesRoad;
FilesRun g_filesFloor;

// The rows hold the recorder's files, numbered, in time order.
bool CheckRows(const QStandardItemModel& model, const std::vector<Retrova::RecordFileInfo>& files)
{
    if (model.rowCount() != g_iFiles || int(files.size()) != g_iFiles || model.columnCount() != kFileColumns.size())
        return false;
    uint64_t u64Model = 0;
    uint64_t u64Files = 0;
    for (int iRow = 0; iRow < model.rowCount(); ++iRow) {
        const QStandardItem* pIndex = model.item(iRow, 0);
        u64Model += pIndex->data(CBaseFileModel::kFileSizeRole).toULongLong();
        u64Files += files[size_t(iRow)].u64Size;
        if (pIndex->text() != QString::number(iRow + 1))
            return false;
    }
    for (const int iRow : {0, g_iFiles / 2, g_iFiles - 1}) {
        const Retrova::RecordFileInfo& file = files[size_t(iRow)];
        if (model.item(iRow, 1)->text() != TimeText(file.i64BeginMs / 1000)
            || model.item(iRow, 2)->text() != TimeText(file.i64EndMs / 1000))
            return false;
    }
    return u64Model == u64Files && u64Files > 0;
}

void FinishFilesRun(benchmark::State& state, FilesRun& run)
{
    run.bChecked = true;
    state.counters["rows_median_ms"] = Median(run.rowsMs);
    state.counters["painted_median_ms"] = Median(run.paintedMs);
}

void BM_FileSearchIntoModel(benchmark::State& state)
{
    for (auto _ : state) {
        FilesRun& run = g_filesRoad;
        run = FilesRun();
        run.bRan = true;
        calyxdesk::ICamera* pCamera = Tessarel::Simulation::FindCamera(kSearchCamera);
        const std::vector<Retrova::RecordFileInfo> expected =
            Retrova::CRecorder::Instance().Files(kSearchCamera, kMonthStartMs, MonthEndS() * 1000 + 999, kAllFileTypes);
        CalyxPlayWindow::CSearchCameraFileController controller;
        CTimedView<CalyxGUIToolkit::CTableView> view;
        auto* pModel = new CBaseFileModel(kFileColumns, &view);
        view.setModel(pModel);
        view.resize(kTableSize);
        view.show();
        double dComplete = 0;
        double dFilled = 0;
        bool bFilled = false;
        // As the tag models: cleared when a search starts, filled when it completes.
        QObject::connect(&controller, &CalyxPlayWindow::CAbstractSearchFileController::SignalSearchFileStart, pModel,
                         &CalyxGUIToolkit::CStandardItemModel::OnRemoveAllRows);
        QObject::connect(&controller, &CalyxPlayWindow::CAbstractSearchFileController::SignalSearchFileComplete, pModel,
                         [&] {
                             dComplete = NowMs();
                             std::vector<Retrova::CPlaybackFile*> files;
                             controller.GetFiles(files);
                             pModel->OnRemoveAllRows();
                             for (size_t i = 0; i < files.size(); ++i) {
                                 const Retrova::CPlaybackFile& file = *files[i];
                                 pModel->insertRow(int(i), FileRow(int(i), file.GetFileBegTime(), file.GetFileEndTime(),
                                                                   file.GetFileSize()));
                             }
                             // After the model's own renumbering, queued by the rows' insertions.
                             QTimer::singleShot(0, pModel, [&] {
                                 dFilled = NowMs();
                                 bFilled = true;
                                 view.Arm();
                             });
                         });
        for (int iSearch = 0; iSearch < g_iSearches; ++iSearch) {
            bFilled = false;
            const double dStart = NowMs();
            if (!controller.SearchRecordFiles(pCamera, kMonthStartMs / 1000, MonthEndS(), kAllFileTypes, 0,
                                              QString(), 0, kAllEvents)
                || !WaitFor([&] { return bFilled && view.PaintedMs() > 0; }, kSearchWaitMs)) {
                Fail(state, "the search did not list its files");
                return;
            }
            if (!CheckRows(*pModel, expected)) {
                Fail(state, "the rows are not the recorder's files");
                return;
            }
            run.completeMs.push_back(dComplete - dStart);
            run.rowsMs.push_back(dFilled - dStart);
            run.paintedMs.push_back(view.PaintedMs() - dStart);
        }
        FinishFilesRun(state, run);
    }
}

void BM_RecorderIntoPlainModel(benchmark::State& state)
{
    for (auto _ : state) {
        FilesRun& run = g_filesFloor;
        run = FilesRun();
        run.bRan = true;
        CTimedView<QTreeView> view;
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        auto* pModel = new QStandardItemModel(&view);
        pModel->setHorizontalHeaderLabels({QStringLiteral("Index"), QStringLiteral("Start Time"),
                                            QStringLiteral("End Time"), QStringLiteral("Size")});
        view.setModel(pModel);
        view.resize(kTableSize);
        view.show();
        std::vector<Retrova::RecordFileInfo> files;
        for (int iSearch = 0; iSearch < g_iSearches; ++iSearch) {
            const double dStart = NowMs();
            files = Retrova::CRecorder::Instance().Files(kSearchCamera, kMonthStartMs, MonthEndS() * 1000 + 999,
                                                         kAllFileTypes);
            pModel->removeRows(0, pModel->rowCount());
            for (size_t i = 0; i < files.size(); ++i)
                pModel->appendRow(FileRow(int(i), files[i].i64BeginMs / 1000, files[i].i64EndMs / 1000, files[i].u64Size));
            const double dFilled = NowMs();
            view.Arm();
            if (!WaitFor([&] { return view.PaintedMs() > 0; }, kSearchWaitMs)) {
                Fail(state, "the table did not paint");
                return;
            }
            if (!CheckRows(*pModel, files)) {
                Fail(state, "the rows are not the recorder's files");
                return;
            }
            run.completeMs.push_back(0);
            run.rowsMs.push_back(dFilled - dStart);
            run.paintedMs.push_back(view.PaintedMs() - dStart);
        }
        FinishFilesRun(state, run);
    }
}

BENCHMARK(BM_InstantPreviewOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSearchIntoModel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderIntoPlainModel)->Iterations(1)->Unit(benchmark::kMillisecond);

const char* Met(bool b)
{
    return b ? "met" : "missed";
}

void PrintFigures(const char* pName, const std::vector<double>& ms)
{
    std::printf("    %-34s median %7.1f ms, p90 %7.1f ms, max %7.1f ms\n", pName, Median(ms), Percentile(ms, 0.9),
                Percentile(ms, 1.0));
}

void PrintFiles(const char* pName, const FilesRun& run, bool bSearch)
{
    if (!run.bRan)
        return;
    std::printf("  %s, %zu runs%s:\n", pName, run.rowsMs.size(), run.bChecked ? "" : " (FAILED)");
    if (bSearch)
        PrintFigures("to the search's complete signal:", run.completeMs);
    PrintFigures("to the rows in and numbered:", run.rowsMs);
    PrintFigures("to the table's paint of them:", run.paintedMs);
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    // Two alarm-host cameras on one device, two recorder cameras, and the camera searched.
    KorvaneBench::CameraSite live;
    live.iCount = 2;
    live.iFirstID = kFirstLive;
    live.bOneDevice = true;
    live.mediaSize = kCameraSize;
    live.iFps = kFps;
    KorvaneBench::CameraSite recorder = live;
    recorder.iFirstID = kFirstRecorder;
    recorder.iCategory = kRecorderCategory;
    KorvaneBench::CameraSite searched;
    searched.iFirstID = kSearchCamera;
    searched.iCategory = kRecorderCategory;
    if (!KorvaneBench::LoadCameraSite({live, recorder, searched}))
        return 1;
    Retrova::Simulation::SetRecordings(kSearchCamera, Month(g_iFiles));
    // Rights granted; notices recorded, not shown.
    Tessarel::Simulation::SetWidgetsShown(false);
    Tessarel::Simulation::GrantAllRights();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\n%u cores\n", std::thread::hardware_concurrency());
    if (g_preview.bRan) {
        std::printf("preview road: the alarm preview dialog, %d live and %d playback tiles of 1280x720 at %d fps,"
                    " %zu opens%s\n",
                    2, 2, kFps, g_preview.playbackMs.size(), g_preview.bChecked ? "" : " (FAILED)");
        PrintFigures("first frame in every playback tile:", g_preview.playbackMs);
        PrintFigures("first frame in every live tile:", g_preview.liveMs);
        if (!g_preview.playbackMs.empty())
            std::printf("    the first open (the dialog made then): playback %.1f ms, live %.1f ms\n",
                        g_preview.playbackMs.front(), g_preview.liveMs.front());
        std::printf("    playback tiles' first stamps after T - 30 s: median %.0f ms, max %.0f ms\n",
                    Median(g_preview.startOffsetMs), Percentile(g_preview.startOffsetMs, 1.0));
        if (g_preview.bChecked)
            std::printf("  goal: first playback frame <= %.0f ms (median): %s\n", kFirstFrameGoalMs,
                        Met(Median(g_preview.playbackMs) <= kFirstFrameGoalMs));
    }
    if (g_filesRoad.bRan || g_filesFloor.bRan) {
        std::printf("files road: %d files over %d days searched and listed\n", g_iFiles, kMonthDays);
        PrintFiles("search controller into the file model and table", g_filesRoad, true);
        PrintFiles("floor: the recorder into a plain model and tree", g_filesFloor, false);
        if (g_filesRoad.bChecked && g_filesFloor.bChecked) {
            std::printf("  road against the floor: rows %.2fx, painted %.2fx\n",
                        Median(g_filesRoad.rowsMs) / Median(g_filesFloor.rowsMs),
                        Median(g_filesRoad.paintedMs) / Median(g_filesFloor.paintedMs));
            std::printf("  goal: rows in <= %.0f ms (median): %s\n", kListGoalMs,
                        Met(Median(g_filesRoad.rowsMs) <= kListGoalMs));
        }
    }
    return iExitCode;
}
