#pragma once

namespace Corvel {

// A unit of work for a CMessageLoopWorkThread. The thread runs it once and deletes it.
class CTask
{
public:
    virtual ~CTask() = default;
    virtual void Run() = 0;
};

} // namespace Corvel
