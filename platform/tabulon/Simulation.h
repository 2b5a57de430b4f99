#pragma once
// Control surface of the SQLite wrapper for tests and korvane-host.
// Module code never includes this header.

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Tabulon {
namespace Simulation {

struct StatementRecord
{
    std::string sql;          // the statement text as prepared ('?' where values are bound)
    std::string database;     // file name of the connection's main database
    std::thread::id thread;   // the thread that ran it
};

// Records every statement run while it is alive (one recorder at a time), on
// every connection opened after the first recorder was made. Create it before
// the connections to be watched are opened.
class StatementRecorder
{
public:
    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<StatementRecord> Records() const;
    std::vector<std::string> Statements() const; // the texts alone, in order
    void Clear();

    // While paused, nothing is recorded.
    void SetPaused(bool bPaused);

    struct Impl; // shared with the connections' trace hook

private:
    std::shared_ptr<Impl> m_pImpl;
};

} // namespace Simulation
} // namespace Tabulon
