#pragma once

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <memory>

namespace KorvanePlugin {

// Holder of a process-wide object: made on first use under a Boost mutex (the
// pointer tested again inside the lock), deleted at process exit with the holder.
//   static CProcessSingleton<CFoo> s_foo;
//   return s_foo.Get([] { return new CFoo; });
template <typename T>
class CProcessSingleton
{
public:
    template <typename Make>
    T* Get(Make make)
    {
        T* pObject = m_pReady.load(std::memory_order_acquire);
        if (!pObject) {
            boost::mutex::scoped_lock lock(m_mutex);
            pObject = m_pReady.load(std::memory_order_relaxed);
            if (!pObject) {
                m_pOwner.reset(make());
                pObject = m_pOwner.get();
                m_pReady.store(pObject, std::memory_order_release);
            }
        }
        return pObject;
    }

private:
    std::atomic<T*> m_pReady{nullptr};
    std::unique_ptr<T> m_pOwner;
    boost::mutex m_mutex;
};

} // namespace KorvanePlugin
