#pragma once

namespace KorvanePlugin {

// Process-wide plug-in settings the host hands over.
class PluginStateHolder
{
public:
    static PluginStateHolder* Instance();

    // Non-zero: the pages' linked-camera preview is on.
    int GetLinkPreviewFlag() const;
    void SetLinkPreviewFlag(int iFlag);

private:
    PluginStateHolder() = default;
    int m_iLinkPreviewFlag = 0;
};

} // namespace KorvanePlugin
