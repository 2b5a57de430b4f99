/*
 * Puts a camera and the device behind it under one interface, so that a caller with a single
 * pointer can read both. Text and records come back by value, while PTZ state is reached through a
 * pointer to an object that its users share. Stream setting, linked door and eagle-eye values can
 * also be written here.
 */
#pragma once

#include "CameraStruct.h"

#include <string>

namespace calyxdesk {

class ICameraPTZState;

struct SkyletDeviceInfo
{
    std::string strSerial;
    bool bTalk = false;
};

// A camera (channel) of the host, with the face of its device.
class ICamera
{
public:
    virtual ~ICamera() = default;
    virtual int GetCameraID() const = 0;              // -1 none
    virtual std::string GetCameraName() const = 0;    // local 8-bit
    virtual std::string GetChannelGUID() const = 0;
    virtual int GetAccessKind() const = 0;            // 4 stream-key camera
    virtual int GetChannelNumber() const = 0;
    virtual int GetStreamSetting() const = 0;
    virtual int GetStreamKind() const = 0;
    // The record is a copy, so editing it does not change the camera.
    virtual CameraStruct GetCameraStruct() const = 0;
    virtual void SetStreamSetting(int iSetting) = 0;
    virtual bool GetIPTalkFlag() const = 0;
    virtual int GetTranscoderID() const = 0;          // -1 none
    virtual std::string GetStreamKey() const = 0;
    virtual SkyletDeviceInfo GetSkyletDeviceInfo() const = 0;
    virtual int GetLinkedDoorID() const = 0;          // -1 none
    virtual void SetLinkedDoorID(int iDoorID) = 0;
    virtual void GetEagleEyeParam(int& iViewOn, float& fX, float& fY, float& fZoom) const = 0;
    virtual void SetEagleEyeParam(int iViewOn, float fX, float fY, float fZoom) = 0;
    // Test for null before use and don't delete the result: the simulated camera returns the
    // address of its own member, which lives as long as the camera.
    virtual ICameraPTZState* GetPTZState() = 0;       // null when the camera has none

    virtual std::string GetPluginID() const = 0;
    virtual int GetDeviceID() const = 0;
    virtual int GetLoginID() const = 0;               // -1 none
    virtual int GetDeviceCategory() const = 0;        // 100 cloud device
    virtual int GetDeviceType() const = 0;            // 47 eagle-eye; 603, 605 intercom
    virtual std::string GetDeviceKeyText() const = 0;
    virtual std::string GetDeviceKeyText2() const = 0;
    virtual std::string GetDeviceGUID() const = 0;
};

} // namespace calyxdesk
