#pragma once

#include <string>

namespace Lumivue {

enum SHAType { SHA_TYPE_1 = 0, SHA_TYPE_256 = 1 };

// The digest of strInput as lower-case hex in strOutput: iType 0 SHA-1, 1 SHA-256.
// False (strOutput empty) for another type.
bool SHAEncrypt(std::string& strOutput, const std::string& strInput, int iType);

} // namespace Lumivue
