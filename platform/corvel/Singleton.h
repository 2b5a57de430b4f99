#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Corvel {

class CNoncopyable
{
protected:
    CNoncopyable() = default;
    ~CNoncopyable() = default;

public:
    CNoncopyable(const CNoncopyable&) = delete;
    CNoncopyable& operator=(const CNoncopyable&) = delete;
};

// One process-wide T, made on the first Instance() under a lock (the pointer
// tested again inside it) and deleted at process exit. T befriends
// CSingleton<T> when its constructor is private.
template <typename T>
class CSingleton
{
public:
    static T* Instance()
    {
        State& state = GetState();
        T* pObject = state.pReady.load(std::memory_order_acquire);
        if (pObject == nullptr) {
            std::lock_guard<std::mutex> lock(state.mutex);
            pObject = state.pReady.load(std::memory_order_relaxed);
            if (pObject == nullptr) {
                state.pOwner.reset(new T);
                pObject = state.pOwner.get();
                state.pReady.store(pObject, std::memory_order_release);
            }
        }
        return pObject;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    struct State
    {
        std::mutex mutex;
        std::atomic<T*> pReady{nullptr};
        std::unique_ptr<T> pOwner;
    };

    static State& GetState()
    {
        static State s_state;
        return s_state;
    }
};

} // namespace Corvel
