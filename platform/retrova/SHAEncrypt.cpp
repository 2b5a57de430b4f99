#include "SHAEncrypt.h"

#include <lumivue/SHAEncrypt.h>

namespace Retrova {

int SHAEncrypt(std::string& strTarget, const std::string& strSource, int iType)
{
    // The same digest as the preview library's: one implementation for both.
    if (!Lumivue::SHAEncrypt(strTarget, strSource, iType))
        return 0;
    return int(strTarget.size());
}

} // namespace Retrova
