#pragma once

#include <QPluginLoader>
#include <QString>

namespace calyxdesk {
class IClientAppPluginAPI;
class IAbstractWidget;
} // namespace calyxdesk

// Loads the plug-in and drives it in the host's order:
// Init, CreateUI, GetUI, SetLinkPreviewFlag(1) ... DestroyUI, Uninit.
class CPluginHost
{
public:
    CPluginHost() = default;
    ~CPluginHost(); // Shutdown
    CPluginHost(const CPluginHost&) = delete;
    CPluginHost& operator=(const CPluginHost&) = delete;

    // false with the reason when the library is not a Korvane plug-in.
    bool Load(const QString& strPath, QString& strError);
    // Init and the UI; false when Init failed (the page is still made, as the host does).
    bool Start();
    void Shutdown();

    calyxdesk::IClientAppPluginAPI* Plugin() const { return m_pPlugin; }
    calyxdesk::IAbstractWidget* Page() const { return m_pPage; }

private:
    QPluginLoader m_loader;
    calyxdesk::IClientAppPluginAPI* m_pPlugin = nullptr;
    calyxdesk::IAbstractWidget* m_pPage = nullptr;
    bool m_bStarted = false;
};
