#include "UrlMask.h"

#include <algorithm>
#include <cctype>

namespace Corvel {

namespace {

const char kSchemeEnd[] = "://";
constexpr size_t kSchemeEndLength = sizeof(kSchemeEnd) - 1;
const char kHidden[] = "***";

bool IsSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '.' || c == '-';
}

// Masks the password of the user part in [iAuthority, iEnd) of strText;
// returns the end of that part after the change.
size_t MaskAuthority(std::string& strText, size_t iAuthority, size_t iEnd)
{
    if (iEnd <= iAuthority)
        return iEnd;
    const size_t iAt = strText.rfind('@', iEnd - 1);
    if (iAt == std::string::npos || iAt < iAuthority)
        return iEnd;
    const size_t iColon = strText.find(':', iAuthority);
    if (iColon == std::string::npos || iColon > iAt)
        return iEnd;
    strText.replace(iColon + 1, iAt - iColon - 1, kHidden);
    return iEnd - (iAt - iColon - 1) + (sizeof(kHidden) - 1);
}

} // namespace

std::string MaskUrlPassword(const std::string& strUrl)
{
    std::string strMasked = strUrl;
    const size_t iScheme = strMasked.find(kSchemeEnd);
    if (iScheme == std::string::npos)
        return strMasked;
    const size_t iAuthority = iScheme + kSchemeEndLength;
    MaskAuthority(strMasked, iAuthority, std::min(strMasked.find('/', iAuthority), strMasked.size()));
    return strMasked;
}

std::string MaskUrlPasswordsInText(const std::string& strText)
{
    std::string strMasked = strText;
    size_t iFrom = 0;
    for (size_t iScheme; (iScheme = strMasked.find(kSchemeEnd, iFrom)) != std::string::npos;) {
        const size_t iAuthority = iScheme + kSchemeEndLength;
        iFrom = iAuthority;
        // Only a scheme name before "://" makes an address.
        size_t iStart = iScheme;
        while (iStart > 0 && IsSchemeChar(strMasked[iStart - 1]))
            --iStart;
        while (iStart < iScheme && !std::isalpha(static_cast<unsigned char>(strMasked[iStart])))
            ++iStart;
        if (iStart == iScheme)
            continue;
        size_t iEnd = iAuthority;
        while (iEnd < strMasked.size() && strMasked[iEnd] != '/'
               && !std::isspace(static_cast<unsigned char>(strMasked[iEnd])))
            ++iEnd;
        iFrom = MaskAuthority(strMasked, iAuthority, iEnd);
    }
    return strMasked;
}

} // namespace Corvel
