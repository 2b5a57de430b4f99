#pragma once
// Error codes of the ability queries (the "return value" of every Get call).

#include <string>

namespace Featrix {

constexpr int kErrorNone = 0;
constexpr int kErrorNotLoggedIn = 7;          // no device behind the login id
constexpr int kErrorNotSupported = 23;        // the device has no such ability
constexpr int kErrorAbilityParse = 1000;      // the device's ability document could not be read

// What the last failed query or parse on this thread said, for example
// "PTZAbility line 3: attribute count is not a number". Empty after success.
std::string GetLastErrorText();

} // namespace Featrix
