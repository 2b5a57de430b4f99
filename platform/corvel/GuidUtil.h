#pragma once

#include <string>

namespace Corvel {
namespace GuidUtil {

// A new random GUID: "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}", upper case hex.
std::string CreateGuid();
bool IsGuid(const std::string& text);

} // namespace GuidUtil
} // namespace Corvel
