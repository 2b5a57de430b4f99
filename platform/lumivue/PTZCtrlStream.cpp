/*
 * Turns each PTZ call into a named command with integer arguments and sends it through one gate,
 * Run. Run checks the bound camera, then spends a pending injected failure, then prefers an
 * installed sink, and otherwise falls back to Local, which moves the simulated camera kept in
 * PtzState. Calls that reach Run are journalled with their outcome, failed ones included. The face
 * snap, deicing and linkage flags change only after their command succeeds, so a getter answers
 * with the last accepted value unless the sink overwrites it.
 */
#include "PTZCtrlStream.h"
#include "PtzState.h"
#include "SimulationState.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>

#include <sstream>

namespace Lumivue {

CPTZCtrlStream::CPTZCtrlStream() = default;
CPTZCtrlStream::~CPTZCtrlStream() = default;

bool CPTZCtrlStream::SetStream(calyxdesk::ICamera* pCamera)
{
    // The pointer is borrowed, so the camera must outlive the binding. Null unbinds: later
    // commands then fail with PREVIEW_ERROR_NO_CAMERA.
    m_pCamera = pCamera;
    return true;
}

// The failure stays pending until a command gets past the camera check in Run; a command sent
// without a camera does not use it up.
void CPTZCtrlStream::FailNext(int iErrorModule, int iErrorCode)
{
    m_bFailNext = true;
    m_iFailModule = iErrorModule;
    m_iFailCode = iErrorCode;
}

bool CPTZCtrlStream::Run(const std::string& strName, std::initializer_list<int> args, void* pRecord,
                         const std::string& strKey, bool bNeedsDevice)
{
    // The journal text has no spaces: command 21, not stopped, speed 4 reads Control(21,0,4).
    std::ostringstream call;
    call << strName << '(';
    bool bFirst = true;
    for (int a : args) {
        call << (bFirst ? "" : ",") << a;
        bFirst = false;
    }
    call << ')';
    Simulation::PtzCall record;
    record.strCall = call.str();
    bool bOk = false;
    if (!m_pCamera || m_pCamera->GetCameraID() == -1) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_CAMERA);
    } else {
        record.iCameraID = m_pCamera->GetCameraID();
        record.iLoginID = m_pCamera->GetLoginID();
        record.iChannel = m_pCamera->GetChannelNumber();
        if (m_bFailNext) {
            // Cleared before the error is set, so exactly one command fails.
            m_bFailNext = false;
            Corvel::SetLastError(m_iFailModule, m_iFailCode);
        } else if (Simulation::PtzCommandSink sink = SimulationState::PtzSink()) {
            // The sink gets pRecord as the caller gave it and can answer by writing through it,
            // which is how the getters below receive a device state.
            Simulation::PtzCommand command;
            command.iLoginID = record.iLoginID;
            command.iChannel = record.iChannel;
            command.strName = strName;
            command.args.assign(args.begin(), args.end());
            command.pRecord = pRecord;
            command.strKey = strKey;
            bOk = sink(command);
        } else {
            const std::vector<int> values(args);
            bOk = Local(strName, values.data(), values.size(), bNeedsDevice);
        }
    }
    record.bOk = bOk;
    SimulationState::RecordPtzCall(record);
    return bOk;
}

bool CPTZCtrlStream::Local(const std::string& strName, const int* pArgs, size_t count, bool bNeedsDevice)
{
    const int iLogin = m_pCamera->GetLoginID();
    const int iChannel = m_pCamera->GetChannelNumber();
    // Tested before the names, so calls that exchange SDK records fail here instead of reporting
    // success over a record nobody filled.
    if (bNeedsDevice) {
        // Records only a device can answer.
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_SUPPORTED);
        return false;
    }
    if (strName == "Control" && count == 3) {
        PtzState::Move(iLogin, iChannel, pArgs[0], pArgs[1] != 0, pArgs[2]);
        return true;
    }
    // Only codes 8, 9 and 39 reach PtzState and can fail; other preset codes succeed without any
    // effect.
    if ((strName == "Preset" || strName == "PresetSkylet") && count == 2) {
        if (pArgs[0] == 8 || pArgs[0] == 9 || pArgs[0] == 39) {
            if (PtzState::Preset(iLogin, iChannel, pArgs[0], pArgs[1]))
                return true;
            Corvel::SetLastError(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
            return false;
        }
        return true;
    }
    // Remaining commands succeed without touching PtzState. The setters of the on/off flags depend
    // on this to store their new value.
    return true;
}

bool CPTZCtrlStream::Control(int iCommand, bool bStop, int iSpeed)
{
    return Run("Control", {iCommand, bStop ? 1 : 0, iSpeed});
}

bool CPTZCtrlStream::Control(const std::string& strKey, int iCommand, bool bStop, int iSpeed)
{
    return Run("Control", {iCommand, bStop ? 1 : 0, iSpeed}, nullptr, strKey);
}

bool CPTZCtrlStream::Control(tagKB3DPTZCONTROL* pRecord, bool bStop)
{
    // A null record returns false before Run, so nothing is journalled, the last error is
    // unchanged and a pending injected failure stays pending.
    return pRecord && Run("Control3D", {bStop ? 1 : 0}, pRecord, std::string(), true);
}

bool CPTZCtrlStream::Preset(unsigned int uCommand, unsigned int uPreset)
{
    return Run("Preset", {int(uCommand), int(uPreset)});
}

bool CPTZCtrlStream::PresetSkylet(unsigned int uCommand, unsigned int& uPreset)
{
    // The preset number travels twice: by value for the journal, and by address so that a sink can
    // hand back another number.
    return Run("PresetSkylet", {int(uCommand), int(uPreset)}, &uPreset);
}

bool CPTZCtrlStream::Cruise(unsigned int uCommand, unsigned char byRoute, unsigned char byPoint, unsigned short wValue)
{
    return Run("Cruise", {int(uCommand), byRoute, byPoint, wValue});
}

bool CPTZCtrlStream::Track(unsigned int uCommand)
{
    return Run("Track", {int(uCommand)});
}

bool CPTZCtrlStream::TrackEx(unsigned int uCommand, int iPattern)
{
    return Run("TrackEx", {int(uCommand), iPattern});
}

bool CPTZCtrlStream::SelZoomIn(PAVO_POINT_FRAME* pFrame)
{
    return pFrame && Run("SelZoomIn", {}, pFrame, std::string(), true);
}

bool CPTZCtrlStream::FocusOnePush()
{
    return Run("FocusOnePush", {});
}

bool CPTZCtrlStream::ResetLens()
{
    return Run("ResetLens", {});
}

bool CPTZCtrlStream::OneTouchCurise(bool bOn)
{
    return Run("OneTouchCurise", {bOn ? 1 : 0});
}

bool CPTZCtrlStream::OneTouchLightHouse(bool bOn)
{
    return Run("OneTouchLightHouse", {bOn ? 1 : 0});
}

// The sink also gets these integers: 0.25 arrives as 250, and digits beyond the thousandths are
// cut off toward zero.
bool CPTZCtrlStream::ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType)
{
    // Fractions in thousandths in the journal.
    return Run("ManualTrack", {int(fX1 * 1000), int(fY1 * 1000), int(fX2 * 1000), int(fY2 * 1000), iType});
}

bool CPTZCtrlStream::SetManualFaceSnap(bool bOn)
{
    if (!Run("SetManualFaceSnap", {bOn ? 1 : 0}))
        return false;
    m_bFaceSnap = bOn;
    return true;
}

bool CPTZCtrlStream::GetManualFaceSnap(bool& bOn)
{
    // Loaded with the stored flag first, because Local succeeds without writing to it; bOn is left
    // alone on failure.
    int iState = m_bFaceSnap ? 1 : 0;
    if (!Run("GetManualFaceSnap", {}, &iState))
        return false;
    bOn = iState != 0;
    return true;
}

bool CPTZCtrlStream::SetPresetName(PAVO_PRESET_NAME* pRecords, int iCount)
{
    return pRecords && iCount > 0 && Run("SetPresetName", {iCount}, pRecords, std::string(), true);
}

bool CPTZCtrlStream::GetPresetName(PAVO_PRESET_NAME* pRecords, int iCount)
{
    return pRecords && iCount > 0 && Run("GetPresetName", {iCount}, pRecords, std::string(), true);
}

bool CPTZCtrlStream::GetCruise(PAVO_CRUISEPOINT_V50& record, long lRoute, int iFlag)
{
    return Run("GetCruise", {int(lRoute), iFlag}, &record, std::string(), true);
}

int CPTZCtrlStream::GetManualDeicingStatus()
{
    int iState = m_bDeicing ? 1 : 0;
    return Run("GetManualDeicingStatus", {}, &iState) ? iState : -1;
}

int CPTZCtrlStream::SetManualDeicingStatus(bool bOn)
{
    // Run only tells success or failure, so the code is read back from the last error. The -1
    // covers a failure that carries code 0, which would otherwise read as success.
    if (!Run("SetManualDeicingStatus", {bOn ? 1 : 0})) {
        int iModule = 0;
        int iCode = 0;
        Corvel::GetLastError(iModule, iCode);
        return iCode != 0 ? iCode : -1;
    }
    m_bDeicing = bOn;
    return 0;
}

int CPTZCtrlStream::GetLinkageStatus()
{
    int iState = m_bLinkage ? 1 : 0;
    return Run("GetLinkageStatus", {}, &iState) ? iState : -1;
}

bool CPTZCtrlStream::SetLinkageStatus(bool bOn)
{
    if (!Run("SetLinkageStatus", {bOn ? 1 : 0}))
        return false;
    m_bLinkage = bOn;
    return true;
}

} // namespace Lumivue
