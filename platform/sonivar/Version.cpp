/*
 * Chooses the build text at compile time by processor: 64-bit x86 and ARM, or otherwise.
 */
#include "Version.h"

namespace Sonivar {

const char* SonivarLibVersion()
{
#if defined(__x86_64__) || defined(__aarch64__)
    return "Sonivar 3.1.0 Linux64";
#else
    return "Sonivar 3.1.0 Linux32";
#endif
}

} // namespace Sonivar
