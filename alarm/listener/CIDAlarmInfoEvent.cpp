/*
 * Builds the alarm events and supplies their memory from a Boost pool. Construction and
 * destruction move a live counter, while operator new first asks a second counter whether a
 * failure was ordered.
 */
#include "CIDAlarmInfoEvent.h"

#include "CIDAlarmInfoEventTesting.h"

#include <boost/pool/singleton_pool.hpp>

#include <atomic>

namespace KorvanePlugin {

namespace {

// Empty type that keeps this pool apart from other singleton pools of the same block size.
struct CIDAlarmInfoEventPoolTag
{
};

using EventPool = boost::singleton_pool<CIDAlarmInfoEventPoolTag, sizeof(CCIDAlarmInfoEvent),
                                        boost::default_user_allocator_new_delete, boost::details::pool::default_mutex,
                                        32>;

std::atomic<int> g_iLiveEvents{0};
std::atomic<int> g_iFailAllocations{0};

// Takes one ordered failure, if there is one. A failed exchange reloads iLeft, so threads cannot
// spend the same one twice: after an order of 2, two allocations fail and the third goes to the
// pool.
bool ConsumeForcedFailure()
{
    int iLeft = g_iFailAllocations.load();
    while (iLeft > 0) {
        if (g_iFailAllocations.compare_exchange_weak(iLeft, iLeft - 1))
            return true;
    }
    return false;
}

} // namespace

namespace Testing {

void FailNextEventAllocations(int iCount)
{
    g_iFailAllocations.store(iCount);
}

} // namespace Testing

CCIDAlarmInfoEvent::CCIDAlarmInfoEvent(const CIDAlarmRecord& record, const AlarmLinkageRecord& linkage, int iValue)
    : m_record(record), m_linkage(linkage), m_iSecondValue(iValue)
{
    ++g_iLiveEvents;
}

CCIDAlarmInfoEvent::~CCIDAlarmInfoEvent()
{
    --g_iLiveEvents;
}

CIDAlarmRecord CCIDAlarmInfoEvent::GetAlarmRecord() const
{
    return m_record;
}

void CCIDAlarmInfoEvent::SetTexts(const QString& strFirst, const QString& strSecond)
{
    m_strFirstText = strFirst;
    m_strSecondText = strSecond;
}

void* CCIDAlarmInfoEvent::operator new(std::size_t size)
{
    // The class is final: every request is one event.
    void* p = (size == sizeof(CCIDAlarmInfoEvent) && !ConsumeForcedFailure()) ? EventPool::malloc() : nullptr;
    if (p == nullptr)
        throw CEventPoolBadAlloc();
    return p;
}

void CCIDAlarmInfoEvent::operator delete(void* p) noexcept
{
    // Memory goes back to the pool for the next event, not to the system heap.
    if (p != nullptr)
        EventPool::free(p);
}

int CCIDAlarmInfoEvent::LiveCount()
{
    return g_iLiveEvents.load();
}

} // namespace KorvanePlugin
