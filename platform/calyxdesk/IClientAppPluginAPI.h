#pragma once

#include <QtPlugin>

#include <string>

namespace calyxdesk {

class IAbstractAppUI;
class IAbstractDBOperation;

// The host's plug-in interface. Positions 3 to 12 are host notifications with
// one argument that a plug-in may ignore; their places in the table are kept.
class IClientAppPluginAPI
{
public:
    virtual ~IClientAppPluginAPI() = default;
    virtual std::string GetPluginName() = 0;
    virtual void SetLinkPreviewFlag(int iFlag) = 0;
    virtual void OnHostNotify03(int iValue) = 0;
    virtual void OnHostNotify04(int iValue) = 0;
    virtual void OnHostNotify05(int iValue) = 0;
    virtual void OnHostNotify06(int iValue) = 0;
    virtual void OnHostNotify07(int iValue) = 0;
    virtual void OnHostNotify08(int iValue) = 0;
    virtual void OnHostNotify09(int iValue) = 0;
    virtual void OnHostNotify10(int iValue) = 0;
    virtual void OnHostNotify11(int iValue) = 0;
    virtual void OnHostNotify12(int iValue) = 0;
    virtual IAbstractDBOperation* GetDBOperation() = 0;
    virtual bool Init() = 0;
    virtual void Uninit() = 0;
    virtual IAbstractAppUI* CreateUI() = 0;
    virtual void DestroyUI() = 0;
    virtual IAbstractAppUI* GetUI() = 0;
};

} // namespace calyxdesk

#define CalyxDeskClientAppPluginAPI_iid "com.calyxdesk.IClientAppPluginAPI"
Q_DECLARE_INTERFACE(calyxdesk::IClientAppPluginAPI, CalyxDeskClientAppPluginAPI_iid)
