#pragma once

#include "LumivueTypes.h"

#include <calyxdesk/IBaseObserver.h>

namespace Lumivue {

// Receives a preview object's notifications, on that object's thread, in order.
class CPreviewObserver : public calyxdesk::IBaseObserver
{
public:
    virtual void OnPreviewNotify(const PreviewNotifyInfo* pInfo) = 0;
};

} // namespace Lumivue
