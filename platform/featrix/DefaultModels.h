#pragma once
// The ability documents of the embedded device models. Internal.

#include <map>
#include <string>

namespace Featrix {
namespace Detail {

// model -> kind -> document
std::map<std::string, std::map<std::string, std::string>> DefaultModels();

} // namespace Detail
} // namespace Featrix
