#pragma once

#include <string>

namespace MediaKit {

// The address with the password of its user part and the secrets of its query
// ("?token=***") replaced by "***": the only form of an address to print or log
// (Corvel's masker, which the site's display uses too).
std::string MaskUrl(const std::string& strUrl);
// The same for every address inside a free text (FFmpeg's own messages).
std::string MaskUrlsInText(const std::string& strText);

} // namespace MediaKit
