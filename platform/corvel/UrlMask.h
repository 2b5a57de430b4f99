#pragma once

#include <string>

namespace Corvel {

// The address with the password of its user part replaced by "***"
// ("rtsp://user:***@host/..."), and so the values of its query and fragment
// parameters token, key, auth, password, pwd and signature (names in any case):
// the only form of an address to print or log. The user part runs to the last
// '@' before the host's first '/', so a password may hold '@'.
std::string MaskUrlPassword(const std::string& strUrl);
// The same for every scheme://address inside a free text; there a blank ends
// an address.
std::string MaskUrlPasswordsInText(const std::string& strText);

} // namespace Corvel
