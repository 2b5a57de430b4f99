#pragma once

#include <string>

namespace calyxdesk {

// A cloud camera whose stream is encrypted with a key.
class ISkyletCamera
{
public:
    virtual ~ISkyletCamera() = default;
    virtual std::string GetStreamKey() const = 0;
    virtual bool VerifyStreamKey(const std::string& strKey) const = 0;
    virtual void SetStreamKey(const std::string& strKey, bool bRemember) = 0;
};

} // namespace calyxdesk
