#pragma once

#include <calyxdesk/CameraStruct.h>
#include <calyxdesk/PictureFileStruct.h>

#include <calyxdesk/ToolbarStruct.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <ctime>
#include <string>

class QWidget;

namespace Tessarel {
class CLogicModel;
}

namespace calyxdesk {
class ICamera;
class IAbstractDevice;
class IAbstractMorrowDeviceManager;
class IRegion;
} // namespace calyxdesk

// The host's UI data controller: rights, operation log, error texts, look-ups
// and the client alarm signal. One per process, never null.
class CPublicClientController : public QObject
{
    Q_OBJECT
public:
    static CPublicClientController* Instance();

    // Rights: true when granted. Way 1: the host shows its refusal; way 0: silent.
    bool CheckCameraOperRight(int iRight, int iCameraID, const QString& strCameraName, QWidget* pParent, int iWay);
    bool CheckAlarmHostOperRight(int iRight, int iValue, QWidget* pParent, int iWay);
    bool CheckOtherOperRight(int iRight, QWidget* pParent, int iWay);

    // Operation log.
    void WriteLiveViewLog(int iCode, const calyxdesk::CameraStruct& camera);
    void WriteGroupCycleLog(int iCode, const QString& strCameraName, int iCameraID);
    void WriteSnapshotLog(int iCode, const calyxdesk::CameraStruct& camera, const QString& strPicturePath);
    void WriteVideoLog(int iCode, int64_t tTime, const calyxdesk::CameraStruct& camera, const QString& strClipPath,
                       const QString& strPicture, int64_t tBegin, int64_t tEnd);
    void WritePlaybackLog(int iCode, const calyxdesk::CameraStruct& camera);

    // Error texts.
    QString GetErrorInfo();
    void GetErrorCode(int& iModule, int& iCode);
    QString GetErrorInfoByCode(int iModule, int iCode);

    // Look-ups over the site; null when unknown.
    calyxdesk::ICamera* GetICameraByID(int iCameraID);
    calyxdesk::IAbstractDevice* GetIDeviceByGUID(const std::string& strGUID);
    calyxdesk::IAbstractDevice* GetIDeviceByID(int iDeviceID, int iCategory);
    calyxdesk::IRegion* GetIRegionByDeviceAndRegionNo(const std::string& strGUID, int iCategory, int iRegionNo);
    bool IsZeroChannel(calyxdesk::ICamera* pCamera);
    // The devices that other devices link to, found by their key text; never null here.
    calyxdesk::IAbstractMorrowDeviceManager* GetMorrowDeviceManager();

    // Two-way audio, one camera at a time, of one kind: bVoice true voice talk, false IP talk.
    // Starting and stopping emit the kind's state signal.
    bool IsCameraVoiceTalk(calyxdesk::ICamera* pCamera, bool bVoice);
    bool StartVoiceTalk(calyxdesk::ICamera* pCamera, QWidget* pParent, const QString& strCloudSession, bool bVoice);
    void StopVoiceTalk(calyxdesk::ICamera* pCamera, const QString& strCloudSession, QWidget* pParent);

    // Voice talk of the whole client (PublicClientControllerLive.cpp).
    bool IsVoiceTalk();
    void SetVoiceChannel(unsigned int uChannel);
    unsigned int VoiceChannel() const;
    // A camera's tracking: 1 off, 2 on; TrackEnable switches it and returns the new state.
    int GetTrackEnable(calyxdesk::ICamera* pCamera, bool bShowError, QWidget* pParent);
    int TrackEnable(calyxdesk::ICamera* pCamera, bool bShowError, QWidget* pParent);

    // E-mail and picture files (PublicClientControllerLive.cpp).
    bool CheckEmailConfigEmpty();
    void ShowEMailConfigWindow(QWidget* pParent);
    bool FindPictureFileByPath(const QString& strPath, calyxdesk::PictureFileStruct& picture);

    // The custom play-window tool bar: empty while the host has none, else its one record.
    QList<calyxdesk::ToolbarStruct> GetToolbarConfig();
    void SetToolbarConfig(const calyxdesk::ToolbarStruct& toolbar); // emits the change

    // Settings.
    bool IsShowPlayWindowToolbar();

    // Play-window services (PublicClientControllerPlayWindow.cpp).
    // The wheel zooms the lens of the tile under the pointer (a setting, on by default).
    bool IsEnableWheelControlZoom();
    // A cloud device's voice message state: kind 1 or 2 with its value.
    void SetSkyletVoiceMessage(int iKind, int iValue);
    // Reads the camera's device time and sets the host's time on the device when they
    // differ; false for no camera or a failed call (the host then shows the error).
    bool CheckCameraTime(calyxdesk::ICamera* pCamera, QWidget* pParent);

    // The host's event type of an alarm type (1600, a CID report, gives 16).
    int AlarmTypeToEventType(int iAlarmType);

    // Switches the host to another plug-in's page.
    void ShowFrame(const QString& strFrom, const QString& strPlugin, const QString& strFrame,
                   const std::string& strGUID, int iZone, bool bFlag);

    // Access control and snapshots (AccessControl.cpp): the door groups with their
    // doors (null when the host has none), a door command, the picture type (1 BMP, else JPEG).
    Tessarel::CLogicModel* GetDoorGroupMgrModel();
    // The encoding devices with their cameras (EncodeGroups.cpp); null when the host has none.
    Tessarel::CLogicModel* GetEncodeGroupMgrModel();
    bool AcsDoorControl(int iDoorID, int iType, bool bFlag);
    // The site's "accessControl" setting (off when the site does not say).
    bool IsSupportAccessControl();
    int GetSnapshotPicType();

signals:
    void SignalClientAlarmEvent(QObject* pEvent);
    void SignalClientAlarmEventUrl(unsigned int idAlarm, unsigned int uPulseNo, unsigned int idLinkCamera,
                                   const QString& strUrl, time_t tTrigger);
    void SignalCameraVoiceTalkStateChanged(int idCamera, bool bTalk);
    void SignalIPCameraVoiceTalkStateChanged(int idCamera, bool bTalk);
    void SignalCustomPlayWindowToolBarChanged(const calyxdesk::ToolbarStruct& toolbar);

private:
    CPublicClientController();
    bool CheckRight(int iRight, QWidget* pParent, int iWay);
    void EmitVoiceTalkState(int idCamera, bool bVoice, bool bTalk);
    QString m_strVoiceTalkCamera; // channel GUID; empty: no talk
    bool m_bVoiceTalkVoice = false;
    unsigned int m_uVoiceChannel = 0;
    QSet<int> m_trackingCameras;
    QList<calyxdesk::ToolbarStruct> m_toolbarConfig;
};
