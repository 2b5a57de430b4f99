#pragma once

namespace Sonivar {

// The library's build text: name, version, system and word size.
const char* SonivarLibVersion();

} // namespace Sonivar
