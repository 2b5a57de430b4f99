#pragma once
// Control surface of the host library for tests and korvane-host:
// the simulated site, the operator's rights and what reached the host.
// Module code never includes this header.

#include "ClientAlarmEventPool.h"

#include <calyxdesk/IAbstractDevice.h>

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace calyxdesk {
class ICamera;
class IRegion;
namespace Simulation {
class CSimCamera;
class CSimDevice;
}
} // namespace calyxdesk

namespace Tessarel {

class CLogicModel;

namespace Simulation {

// ---- the site -------------------------------------------------------------

struct AlarmHostSetup
{
    std::string strAccount;     // Contact ID account, 4 digits
    std::string strGUID;
    std::string strName;
    std::string strAddress;
    int iZoneCount = 0;         // regions 0 .. iZoneCount - 1
};

// Replaces the site. JSON:
// { "rights": [1, 2, 420, ...],                      granted right codes; absent: all
//   "alarmHosts": [ { "account": "1234", "guid": "{...}", "name": "...",
//                     "address": "...", "zones": 16 } ],           zones 0..999
//   "cameras": [ { "id": 1, "name": "...", "deviceCategory": 101, "deviceGuid": "{...}",
//                  "deviceName": "...", "channel": 1, "deviceType": 0,
//                  "links": [ { "alarmHost": "1234", "region": 0 } ],
//                  "width": 1280, "height": 720, "fps": 25,   16..7680 x 16..4320, 1..120
//                  "url": "rtsp://...",                        absent: the synthetic scene
//                  "stamp": false,             true: a url camera's frames get the stamp strip
//                  "ptz": false, "thermal": false,
//                  "recordings": [ { "begin": "2026-01-05T08:00:00", "end": "...",
//                                    "type": 0 } ],  0 schedule, 1 motion, 2 alarm; absent:
//                                                    the recorder's default week
//                  "tags": [ { "time": "2026-01-05T08:30:00", "name": "..." } ] } ] }
// Times are UTC, yyyy-MM-ddThh:mm:ss with an optional "Z". An account is 4 digits 0-9.
// Accounts, host guids and camera ids are unique; a link names a host's account and
// one of its zones.
// false (and the site left empty) with the reason in strError, naming the field and
// its value, for a malformed text.
bool LoadSite(const QByteArray& json, QString* pError = nullptr);
bool LoadSiteFile(const QString& strPath, QString* pError = nullptr);
void ClearSite();
// A stream address for messages: a password in it is shown as ***.
QString UrlForDisplay(const std::string& strUrl);

std::vector<AlarmHostSetup> AlarmHosts();
bool FindAlarmHostByAccount(const std::string& strAccount, AlarmHostSetup& host);
std::vector<int> CameraIDs();
// The site's camera (its media setup included); null for an unknown id.
calyxdesk::Simulation::CSimCamera* FindCamera(int iCameraID);
calyxdesk::Simulation::CSimDevice* FindDevice(const std::string& strGUID);

// What the site knows of the camera on a device login, copied under the site's
// lock: safe while another thread loads a new site.
struct LoginCamera
{
    int iCameraID = 0;
    int iDeviceType = 0;
    bool bPtz = false;
    bool bThermal = false;
};
// The site's first camera (by id) on that login id; false when none is.
bool FindCameraByLogin(int iLoginID, LoginCamera& camera);

// ---- the encoding-device group model ---------------------------------------

// The controller's model (CPublicClientController::GetEncodeGroupMgrModel): a group
// row per device, its cameras as child rows with CLogicModel::CameraIDRole. Loading a
// site refills it (its rows go before the old cameras are deleted); tests remove rows
// from it as the host does when cameras are deleted.
CLogicModel* EncodeGroupModel();
void FillEncodeGroups();
void EmptyEncodeGroups();
// The host has no such model any more (until the next site is loaded).
void ClearEncodeGroups();

// ---- rights ---------------------------------------------------------------

void SetRightGranted(int iRight, bool bGranted);
void GrantAllRights();

enum class RightKind { Camera, AlarmHost, Other };
struct RightRequest
{
    RightKind kind;
    int iRight;
    int iValue;      // camera id, or the alarm-host number; 0 for other rights
    int iWay;
    QPointer<QWidget> pParent;
};
QList<RightRequest> RightRequests();

// ---- what reached the host ------------------------------------------------

enum class NoticeKind { RightBottom, RightBottomAndEvent, Event, ErrorBox, Snapshot, MessageBox };
struct Notice
{
    NoticeKind kind;
    QString strText;
    QPointer<QWidget> pParent;
};
void RecordNotice(const Notice& notice);
QList<Notice> Notices();

struct OperationLog
{
    QString strKind;  // "LiveView", "GroupCycle", "Snapshot", "Video", "Playback"
    int iCode;
    int iCameraID;
    QString strDetail;
};
void RecordOperationLog(const OperationLog& log);
QList<OperationLog> OperationLogs();

struct FrameRequest
{
    QString strFrom;
    QString strPlugin;
    QString strFrame;
    std::string strGUID;
    int iZone;
    bool bFlag;
};
void RecordFrameRequest(const FrameRequest& request);
QList<FrameRequest> FrameRequests();

// A start or stop of two-way audio; a stop names the kind it ended (None: the camera
// was not talking). A start is recorded whether it was granted or not.
enum class TalkKind { None, Voice, IP };
struct VoiceTalkCall
{
    bool bStart;
    int iCameraID;
    TalkKind kind;
};
void RecordVoiceTalkCall(const VoiceTalkCall& call);
QList<VoiceTalkCall> VoiceTalkCalls();

// Clears the recorded rights asked, notices, operation logs, frame requests and talk calls.
void ClearRecords();

// Pop-up windows for notices and boxes (on by default; tests may turn them off).
void SetWidgetsShown(bool bShown);
bool WidgetsShown();

// Disk space as the status monitor reports it: -1 real, 0 too little, 1 enough.
void SetForcedDiskSpace(int iState);
int ForcedDiskSpace();

// ---- play-window settings and calls ------------------------------------------

// The host setting that lets the wheel zoom the lens (default true).
void SetEnableWheelControlZoom(bool bEnabled);
// The host setting that shows the play windows' tool bars (default true).
void SetShowPlayWindowToolbar(bool bShown);

struct SkyletVoiceMessage
{
    int iKind = 0;    // 0: never called
    int iValue = 0;
    int iCalls = 0;   // calls since the process started
};
SkyletVoiceMessage LastSkyletVoiceMessage();

// The linked device the host's device manager finds under a key text.
void SetLinkedDevice(const std::string& strKey, const calyxdesk::MorrowDeviceRecord& record);
void ClearLinkedDevices();

// ---- alarms ---------------------------------------------------------------

// Emits the controller's SignalClientAlarmEvent with one event, as the host does.
// From another thread the event stays alive until queued receivers have had it.
void EmitClientAlarm(const ClientAlarmEventData& data);

} // namespace Simulation
} // namespace Tessarel
