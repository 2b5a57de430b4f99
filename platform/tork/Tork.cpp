/*
 * Wraps pthread mutexes, POSIX semaphores, sleeping and two file calls. Tries and timed waits
 * answer with a bool, file calls with 0 or the errno value.
 */
#include "Tork.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <thread>

Tork_Mutex::Tork_Mutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Lets the owning thread lock again; it must unlock as often as it locked.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Tork_Mutex::~Tork_Mutex() { pthread_mutex_destroy(&m_mutex); }

void Tork_Mutex::Lock() { pthread_mutex_lock(&m_mutex); }
void Tork_Mutex::Unlock() { pthread_mutex_unlock(&m_mutex); }
bool Tork_Mutex::TryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

Tork_Sema::Tork_Sema(unsigned int initial) { sem_init(&m_sem, 0, initial); }
Tork_Sema::~Tork_Sema() { sem_destroy(&m_sem); }

void Tork_Sema::Post() { sem_post(&m_sem); }

void Tork_Sema::Wait()
{
    // A signal handler can interrupt the wait, which then starts over.
    while (sem_wait(&m_sem) != 0 && errno == EINTR) {
    }
}

bool Tork_Sema::TimedWait(unsigned int milliseconds)
{
    timespec until{};
    // sem_timedwait expects an absolute CLOCK_REALTIME deadline, so retries do not lengthen the
    // wait.
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Nanoseconds must stay below one second: 1500 ms from 10.7 s gives 11 s plus 1200000000 ns,
    // carried to 12.2 s.
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    int rc;
    while ((rc = sem_timedwait(&m_sem, &until)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

void Tork_Sleep(unsigned int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int Tork_RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Tork_DeleteFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0 ? 0 : errno;
}
