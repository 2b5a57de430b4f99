#pragma once

namespace calyxdesk {

// Root of the observer interfaces the host's libraries call back through.
class IBaseObserver
{
public:
    virtual ~IBaseObserver() = default;
};

} // namespace calyxdesk
