#include "ClientLogSearchObject.h"

namespace KorvanePlugin {

CClientLogSearchObject::CClientLogSearchObject(QObject* pParent) : CLogSearchObject(pParent)
{
    // The thread emits from its run; both objects live on the GUI thread, so
    // the signals arrive there queued.
    connect(&m_searchThread, &CLogSearchThread::SignalSearchError, this, &CClientLogSearchObject::SignalSearchError);
    connect(&m_searchThread, &CLogSearchThread::SignalOver, this, &CClientLogSearchObject::SignalOver);
}

CClientLogSearchObject::~CClientLogSearchObject() = default;

bool CClientLogSearchObject::Search(const int64_t i64Start, const int64_t i64End, const std::vector<int>& filter)
{
    m_searchThread.SetSearchParam(i64Start, i64End, filter);
    return m_searchThread.StartSearch();
}

void CClientLogSearchObject::Stop()
{
    m_searchThread.StopSearch();
    m_searchThread.WaitForEnd();
}

void CClientLogSearchObject::TakeResults(QList<CalyxGUIToolkit::CTreeViewItem*>& results)
{
    m_searchThread.TakeResults(results);
}

} // namespace KorvanePlugin
