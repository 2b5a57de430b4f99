/*
 * Stores the module and code, then returns false for callers to pass on.
 */
#include "Errors.h"

#include <corvel/LastError.h>

namespace Retrova {

bool Fail(int iCode, int iModule)
{
    Corvel::SetLastError(iModule, iCode);
    return false;
}

} // namespace Retrova
