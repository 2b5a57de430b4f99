/*
 * Keeps one module and code pair per thread, so an error must be read on the thread that set it;
 * both are 0 until set.
 */
#include "LastError.h"

namespace Corvel {

namespace {

struct LastErrorRecord
{
    int module = 0;
    int code = 0;
};

thread_local LastErrorRecord t_lastError;

} // namespace

void SetLastError(int module, int code)
{
    t_lastError.module = module;
    t_lastError.code = code;
}

void GetLastError(int& module, int& code)
{
    module = t_lastError.module;
    code = t_lastError.code;
}

void ClearLastError()
{
    t_lastError = LastErrorRecord();
}

} // namespace Corvel
