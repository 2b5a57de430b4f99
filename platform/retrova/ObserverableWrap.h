#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace Retrova {

// The observers of a library object. Notifications run under the lock, so
// SyncUnregisterObserver returns only when no call to that observer runs or can
// still arrive; an observer may unregister itself from inside its callback.
template <class TObserver>
class CObserverableWrap
{
public:
    CObserverableWrap() = default;
    virtual ~CObserverableWrap() = default;
    CObserverableWrap(const CObserverableWrap&) = delete;
    CObserverableWrap& operator=(const CObserverableWrap&) = delete;

    void RegisterObserver(TObserver* pObserver)
    {
        if (!pObserver)
            return;
        std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
        if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
            m_observers.push_back(pObserver);
    }

    void SyncUnregisterObserver(TObserver* pObserver)
    {
        std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver), m_observers.end());
    }

protected:
    // Calls fn(observer) for each observer registered now.
    template <class TFunction>
    void NotifyObservers(TFunction&& fn)
    {
        std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
        const std::vector<TObserver*> observers = m_observers;
        for (TObserver* pObserver : observers) {
            if (std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
                fn(pObserver);
        }
    }

private:
    std::recursive_mutex m_observerMutex;
    std::vector<TObserver*> m_observers;
};

} // namespace Retrova
