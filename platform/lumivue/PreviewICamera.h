#pragma once

#include "BasePreview.h"

#include <mutex>

namespace calyxdesk {
class ICamera;
}

namespace Lumivue {

// The preview of one of the host's cameras.
class CPreviewICamera : public CBasePreview
{
public:
    CPreviewICamera();
    ~CPreviewICamera() override;

    // The camera to preview from the next start on; null clears it.
    bool SetParam(calyxdesk::ICamera* pCamera);
    calyxdesk::ICamera* GetPreviewCamera() const;

protected:
    bool GetSource(Source& source) const override;

private:
    mutable std::mutex m_mutex;
    calyxdesk::ICamera* m_pCamera = nullptr;
};

} // namespace Lumivue
