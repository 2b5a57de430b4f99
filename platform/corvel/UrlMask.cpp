#include "UrlMask.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace Corvel {

namespace {

const char kSchemeEnd[] = "://";
constexpr size_t kSchemeEndLength = sizeof(kSchemeEnd) - 1;
const char kHidden[] = "***";
constexpr size_t kHiddenLength = sizeof(kHidden) - 1;
// Query and fragment parameters whose values are secrets as much as a password is.
const char* const kSecretParameters[] = {"token", "key", "auth", "password", "pwd", "signature"};

bool IsSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '.' || c == '-';
}

bool IsSecretParameter(const std::string& strText, size_t iName, size_t iNameEnd)
{
    return std::any_of(std::begin(kSecretParameters), std::end(kSecretParameters), [&](const char* pszSecret) {
        const std::string strSecret(pszSecret);
        return iNameEnd - iName == strSecret.size() &&
               std::equal(strSecret.begin(), strSecret.end(), strText.begin() + iName, [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

// Replaces [iFrom, iTo) of strText by "***"; returns the change of length.
long Hide(std::string& strText, size_t iFrom, size_t iTo)
{
    strText.replace(iFrom, iTo - iFrom, kHidden);
    return static_cast<long>(kHiddenLength) - static_cast<long>(iTo - iFrom);
}

// Masks the address in [iAuthority, iEnd) of strText (iAuthority just after "://"):
// the password of its user part, and the secret parameters of its query and
// fragment. Returns the address's end after the change.
size_t MaskAddress(std::string& strText, size_t iAuthority, size_t iEnd)
{
    // The user part runs to the last '@' before the first '/', so a password may hold '@'
    // (and '?'): masking too much there is safer than showing part of a password.
    const size_t iSlash = std::min(strText.find('/', iAuthority), iEnd);
    // Without a password an '@' may stand in a parameter's value, which is then looked at.
    size_t iHost = iAuthority;
    const size_t iAt = iSlash > iAuthority ? strText.rfind('@', iSlash - 1) : std::string::npos;
    const size_t iColon = strText.find(':', iAuthority);
    if (iAt != std::string::npos && iAt >= iAuthority && iColon < iAt) {
        iHost = iAt + 1 + Hide(strText, iColon + 1, iAt);
        iEnd = iEnd + kHiddenLength - (iAt - iColon - 1);
    }

    // Parameters follow the first '?' or '#' after the password; '&' and '#' part them.
    size_t iParameter = strText.find_first_of("?#", iHost);
    if (iParameter >= iEnd)
        return iEnd;
    while (iParameter < iEnd) {
        const size_t iName = iParameter + 1;
        const size_t iNext = std::min(strText.find_first_of("&#", iName), iEnd);
        const size_t iEquals = strText.find('=', iName);
        if (iEquals < iNext && IsSecretParameter(strText, iName, iEquals)) {
            const long lDelta = Hide(strText, iEquals + 1, iNext);
            iEnd += lDelta;
            iParameter = iNext + lDelta;
        } else {
            iParameter = iNext;
        }
    }
    return iEnd;
}

} // namespace

std::string MaskUrlPassword(const std::string& strUrl)
{
    std::string strMasked = strUrl;
    const size_t iScheme = strMasked.find(kSchemeEnd);
    if (iScheme == std::string::npos)
        return strMasked;
    MaskAddress(strMasked, iScheme + kSchemeEndLength, strMasked.size());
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
        while (iEnd < strMasked.size() && !std::isspace(static_cast<unsigned char>(strMasked[iEnd])))
            ++iEnd;
        iFrom = MaskAddress(strMasked, iAuthority, iEnd);
    }
    return strMasked;
}

} // namespace Corvel
