#pragma once
// Portable runtime: locks, sleep and file calls.

#include <pthread.h>
#include <semaphore.h>

#include <string>

// The lock classes' inline methods are emitted and exported by every library
// that includes this header, as the host's plug-ins export them.
#define TORK_INLINE_EXPORT inline __attribute__((used, visibility("default")))

class Tork_Mutex
{
public:
    Tork_Mutex();
    ~Tork_Mutex();
    Tork_Mutex(const Tork_Mutex&) = delete;
    // Member-wise, as the runtime has always done; never assign a mutex in use.
    TORK_INLINE_EXPORT Tork_Mutex& operator=(const Tork_Mutex& other)
    {
        m_mutex = other.m_mutex;
        return *this;
    }

    void Lock();
    void Unlock();
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};

class Tork_Guard
{
public:
    TORK_INLINE_EXPORT explicit Tork_Guard(Tork_Mutex* pMutex) : m_pMutex(pMutex)
    {
        if (m_pMutex)
            m_pMutex->Lock();
    }
    TORK_INLINE_EXPORT ~Tork_Guard() { Release(); }
    Tork_Guard(const Tork_Guard&) = delete;
    TORK_INLINE_EXPORT Tork_Guard& operator=(const Tork_Guard& other)
    {
        m_pMutex = other.m_pMutex;
        return *this;
    }

    // Unlocks once and forgets the mutex.
    TORK_INLINE_EXPORT void Release()
    {
        if (m_pMutex) {
            m_pMutex->Unlock();
            m_pMutex = nullptr;
        }
    }

private:
    Tork_Mutex* m_pMutex = nullptr;
};

class Tork_Sema
{
public:
    explicit Tork_Sema(unsigned int initial = 0);
    ~Tork_Sema();
    Tork_Sema(const Tork_Sema&) = delete;
    TORK_INLINE_EXPORT Tork_Sema& operator=(const Tork_Sema& other)
    {
        m_sem = other.m_sem;
        return *this;
    }

    void Post();
    void Wait();
    // false when the time ran out first.
    bool TimedWait(unsigned int milliseconds);

private:
    sem_t m_sem;
};

void Tork_Sleep(unsigned int milliseconds);
// Both return 0 on success, else the errno value.
int Tork_RenameFile(const std::string& from, const std::string& to);
int Tork_DeleteFile(const std::string& path);
