/*
 * Finds the running program's directory through Linux's /proc/self/exe and tests paths with stat.
 * A directory set through Simulation takes precedence; the mutex guards it because callers may be
 * on several threads.
 */
#include "FileUtil.h"

#include "Simulation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace Corvel {

namespace {

std::mutex g_exeDirMutex;
std::string g_exeDirOverride;

std::string WithSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string ReadExeDir()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return "./";
        // readlink neither terminates the text nor reports truncation, so only a result shorter
        // than the buffer is known to be whole. A full 4096 bytes leads to another try with 8192.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const std::string::size_type slash = path.rfind('/');
            return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2); // the link may have been cut short
    }
}

} // namespace

namespace FileUtil {

std::string GetCurExeDirUtf8()
{
    {
        std::lock_guard<std::mutex> lock(g_exeDirMutex);
        if (!g_exeDirOverride.empty())
            return g_exeDirOverride;
    }
    // Read once per process and kept apart from the override, so clearing the override brings the
    // real directory back.
    static const std::string exeDir = ReadExeDir();
    return exeDir;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a dangling link does not exist here, and anything but a
    // directory counts as a file.
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace FileUtil

namespace Simulation {

void SetCurExeDir(const std::string& dir)
{
    std::lock_guard<std::mutex> lock(g_exeDirMutex);
    g_exeDirOverride = dir.empty() ? std::string() : WithSlash(dir);
}

} // namespace Simulation
} // namespace Corvel
