#pragma once

#include "LogSearchObject.h"
#include "LogSearchThread.h"

#include <cstdint>
#include <vector>

namespace KorvanePlugin {

// The history page's search: one search thread, whose end signals it passes
// on to the GUI thread.
class CClientLogSearchObject : public CLogSearchObject
{
    Q_OBJECT
public:
    explicit CClientLogSearchObject(QObject* pParent = nullptr);
    ~CClientLogSearchObject() override;

    // false while a search still runs (the new parameters stay stored).
    bool Search(const int64_t i64Start, const int64_t i64End, const std::vector<int>& filter);
    void Stop() override;
    void TakeResults(QList<CalyxGUIToolkit::CTreeViewItem*>& results) override;

signals:
    void SignalSearchError();
    void SignalOver(bool bOutofMax);

private:
    CLogSearchThread m_searchThread;
};

} // namespace KorvanePlugin
