/*
 * Declares the object the host loads through Qt's plug-in system and drives through the calyxdesk
 * interface. It hands out raw pointers to the UI and the database operation but keeps ownership of
 * both.
 */
#pragma once

#include <calyxdesk/IClientAppPluginAPI.h>

#include <QObject>

namespace KorvanePlugin {

// Forward declarations suffice for the pointer members; the .cpp includes the full types, which
// the deletes need.
class CKorvaneUI;
class CAbstractDBOperation;

// The module's face towards the host: start and stop, the UI and the database
// operation the host asks for.
class CKorvanePlugin : public QObject, public calyxdesk::IClientAppPluginAPI
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "KorvanePlugin")
    Q_INTERFACES(calyxdesk::IClientAppPluginAPI)

public:
    explicit CKorvanePlugin(QObject* pParent = nullptr);
    ~CKorvanePlugin() override;

    std::string GetPluginName() override;
    void SetLinkPreviewFlag(int iFlag) override;
    // These notifications need no reaction; the empty bodies fulfil the host's interface.
    void OnHostNotify03(int) override {}
    void OnHostNotify04(int) override {}
    void OnHostNotify05(int) override {}
    void OnHostNotify06(int) override {}
    void OnHostNotify07(int) override {}
    void OnHostNotify08(int) override {}
    void OnHostNotify09(int) override {}
    void OnHostNotify10(int) override {}
    void OnHostNotify11(int) override {}
    void OnHostNotify12(int) override {}
    calyxdesk::IAbstractDBOperation* GetDBOperation() override;
    bool Init() override;
    void Uninit() override;
    calyxdesk::IAbstractAppUI* CreateUI() override;
    void DestroyUI() override;
    calyxdesk::IAbstractAppUI* GetUI() override;

private:
    bool InitDatabase() const;

    CKorvaneUI* m_pUI = nullptr;
    // Set between Init and Uninit, otherwise null, and GetDBOperation then returns null.
    CAbstractDBOperation* m_pDBOperation = nullptr;
};

} // namespace KorvanePlugin
