#pragma once

#include <string>

namespace Retrova {

// Hashes strSource into strTarget as lowercase hex: type 1 SHA-256, type 0 SHA-1.
// Returns the length of the hash text, 0 for an unknown type.
int SHAEncrypt(std::string& strTarget, const std::string& strSource, int iType);

} // namespace Retrova
