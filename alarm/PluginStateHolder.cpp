/*
 * Keeps the host's settings in one object for the whole process.
 */
#include "PluginStateHolder.h"
#include "ProcessSingleton.h"

namespace KorvanePlugin {

PluginStateHolder* PluginStateHolder::Instance()
{
    static CProcessSingleton<PluginStateHolder> s_holder;
    // The constructor is private; a lambda written inside this member may call it.
    return s_holder.Get([] { return new PluginStateHolder; });
}

int PluginStateHolder::GetLinkPreviewFlag() const { return m_iLinkPreviewFlag; }
void PluginStateHolder::SetLinkPreviewFlag(int iFlag) { m_iLinkPreviewFlag = iFlag; }

} // namespace KorvanePlugin
