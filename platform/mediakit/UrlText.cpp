/*
 * Forwards both calls unchanged to Corvel's URL masker, so the masking rules live there.
 */
#include "UrlText.h"

#include <corvel/UrlMask.h>

namespace MediaKit {

std::string MaskUrl(const std::string& strUrl)
{
    return Corvel::MaskUrlPassword(strUrl);
}

std::string MaskUrlsInText(const std::string& strText)
{
    return Corvel::MaskUrlPasswordsInText(strText);
}

} // namespace MediaKit
