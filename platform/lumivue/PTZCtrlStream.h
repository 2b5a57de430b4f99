#pragma once
// PTZ commands to the camera a stream is bound to. The command codes are the
// device's; the records are the device SDK's.

#include <string>

namespace calyxdesk {
class ICamera;
}
struct tagKB3DPTZCONTROL;
struct PAVO_POINT_FRAME;
struct PAVO_PRESET_NAME;
struct PAVO_CRUISEPOINT_V50;

namespace Lumivue {

class CPTZCtrlStream
{
public:
    CPTZCtrlStream();
    virtual ~CPTZCtrlStream();
    CPTZCtrlStream(const CPTZCtrlStream&) = delete;
    CPTZCtrlStream& operator=(const CPTZCtrlStream&) = delete;

    bool SetStream(calyxdesk::ICamera* pCamera);
    calyxdesk::ICamera* GetStream() const { return m_pCamera; }

    bool Control(int iCommand, bool bStop, int iSpeed);
    bool Control(const std::string& strKey, int iCommand, bool bStop, int iSpeed);
    bool Control(tagKB3DPTZCONTROL* pRecord, bool bStop);
    bool Preset(unsigned int uCommand, unsigned int uPreset);
    bool PresetSkylet(unsigned int uCommand, unsigned int& uPreset);
    bool Cruise(unsigned int uCommand, unsigned char byRoute, unsigned char byPoint, unsigned short wValue);
    bool Track(unsigned int uCommand);
    bool TrackEx(unsigned int uCommand, int iPattern);
    bool SelZoomIn(PAVO_POINT_FRAME* pFrame);
    bool FocusOnePush();
    bool ResetLens();
    bool OneTouchCurise(bool bOn);
    bool OneTouchLightHouse(bool bOn);
    bool ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType);
    bool SetManualFaceSnap(bool bOn);
    bool GetManualFaceSnap(bool& bOn);
    bool SetPresetName(PAVO_PRESET_NAME* pRecords, int iCount);
    bool GetPresetName(PAVO_PRESET_NAME* pRecords, int iCount);
    bool GetCruise(PAVO_CRUISEPOINT_V50& record, long lRoute, int iFlag);
    int GetManualDeicingStatus();                 // 1 heating on, 0 off, -1 failure
    int SetManualDeicingStatus(bool bOn);         // 0 success, else the error code
    int GetLinkageStatus();                       // 1 on, 0 off, -1 failure
    bool SetLinkageStatus(bool bOn);

    // Makes the next command fail (see Simulation.h).
    void FailNext(int iErrorModule, int iErrorCode);

protected:
    // Runs a command: the injected failure, the device sink or the stand-in's own state.
    bool Run(const std::string& strName, std::initializer_list<int> args, void* pRecord = nullptr,
             const std::string& strKey = std::string(), bool bNeedsDevice = false);

private:
    bool Local(const std::string& strName, const int* pArgs, size_t count, bool bNeedsDevice);

    calyxdesk::ICamera* m_pCamera = nullptr;
    bool m_bFailNext = false;
    int m_iFailModule = 0;
    int m_iFailCode = 0;
    bool m_bFaceSnap = false;
    bool m_bDeicing = false;
    bool m_bLinkage = false;
};

} // namespace Lumivue
