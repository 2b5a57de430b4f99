#pragma once

#include <QList>
#include <QMutex>
#include <QThread>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace CalyxGUIToolkit {
class CTreeViewItem;
}

namespace KorvanePlugin {

class CLogSearchRowBuilder;

// Reads the alarm log over a time range on a thread of its own and turns at
// most kMaxRows of its rows into rows of the history table (CLogSearchRowBuilder).
// Parameters, the run flag and the result list are guarded by one mutex.
class CLogSearchThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 100000;

    explicit CLogSearchThread(QObject* pParent = nullptr);
    // Stops a running search and waits for it; rows nobody took are deleted.
    ~CLogSearchThread() override;

    void SetSearchParam(int64_t i64Start, int64_t i64End, const std::vector<int>& filter);
    // false, changing nothing, while a search runs; true once one has started.
    bool StartSearch();
    // Clears the run flag; does not wait.
    void StopSearch();
    // Waits, without time-out, until a running search has ended.
    bool WaitForEnd();
    // Moves the rows of the last run into results: the caller owns them.
    void TakeResults(QList<CalyxGUIToolkit::CTreeViewItem*>& results);

signals:
    // The range held no row (or nothing could be read).
    void SignalSearchError();
    // Rows were found; bOutofMax: more than kMaxRows, only the first kMaxRows kept.
    void SignalOver(bool bOutofMax);

protected:
    void run() override;
    // Called on the search thread, for subclasses that follow the progress:
    // after each read of the log (0 the first, then 1, 2 ... for the further
    // passes) with the rows it gave, and after each built row with the number
    // built so far.
    virtual void OnPassRead(int iPass, int iSize);
    virtual void OnRowBuilt(int iRowCount);

private:
    bool IsRunFlagSet() const;

    mutable QMutex m_mutex;
    bool m_bRunFlag = false;
    int64_t m_i64StartTime = 0;
    int64_t m_i64EndTime = 0;
    std::vector<int> m_filter;
    QList<CalyxGUIToolkit::CTreeViewItem*> m_results;
    // Prepared on the GUI thread before each run, used by the run alone.
    std::unique_ptr<CLogSearchRowBuilder> m_pRowBuilder;
};

} // namespace KorvanePlugin
