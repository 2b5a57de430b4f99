#pragma once
// The device commands a tile sends besides its stream: the alarm host's outputs,
// manual thermometry rules, the eagle-eye panorama and the device's time. The tile
// decides and reports; the device's records stay in here.

#include <cstdint>

class QWidget;
struct PAVO_EX_MANUAL_THERMOMETRY;

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

class CLiveViewController;

class CLiveViewDeviceCommands
{
public:
    // The alarm host's outputs a tile switches.
    enum class AlarmHostOutput { Siren, ElectricLock };

    // Switches one output; false when the device refused.
    static bool SetAlarmHostOutput(int iLoginID, AlarmHostOutput enumOutput, bool bOpen);
    // iWhich 0 the siren, 1 the electric lock. False (the device's error as last error)
    // when the read fails, and for a state that is neither off nor on.
    static bool GetAlarmHostOutputStatus(int iLoginID, int iWhich, bool& bState);
    // Disables the rule on the camera's channel; false (the device's error as last error) on a refusal.
    static bool DeleteManualRule(calyxdesk::ICamera* pCamera, PAVO_EX_MANUAL_THERMOMETRY& struRule);
    // Enters or leaves the eagle-eye panorama; false when the preview refused.
    static bool SetEaglePanorama(CLiveViewController& controller, bool bOn);
    // Compares the device's time with the client's and offers to set it.
    static void SyncDeviceTime(calyxdesk::ICamera* pCamera, QWidget* pParent);
};

} // namespace CalyxPlayWindow
