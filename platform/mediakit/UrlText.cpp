#include "UrlText.h"

#include <regex>

namespace MediaKit {

namespace {

// scheme://user:password@  -> the password is group 2.
const std::regex& CredentialPattern()
{
    static const std::regex pattern(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/\s:@]*):([^/\s@]*)@)");
    return pattern;
}

} // namespace

std::string MaskUrl(const std::string& strUrl)
{
    return MaskUrlsInText(strUrl);
}

std::string MaskUrlsInText(const std::string& strText)
{
    if (strText.find('@') == std::string::npos)
        return strText;
    return std::regex_replace(strText, CredentialPattern(), "$1:***@");
}

} // namespace MediaKit
