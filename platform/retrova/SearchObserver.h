#pragma once

#include "NotifyInfo.h"

namespace Retrova {

// Receives a search object's notifications on its worker thread.
class CSearchObserver
{
public:
    virtual ~CSearchObserver() = default;
    virtual void OnSearchNotify(const SearchNotifyInfo* pInfo) = 0;
};

} // namespace Retrova
