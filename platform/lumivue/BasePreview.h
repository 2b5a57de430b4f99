#pragma once
// A live preview: one camera's stream shown in one native window.
//
// Each object owns a worker thread. Notifications, the drawing callback and the
// thermometry callback run there, never on the caller's thread. The operations
// that remove a callback (SyncUnregisterObserver, RegisterDrawFun with null, the
// thermometry registration with null, StopPreview, the destructor) return only
// when no call of it is running and none can still arrive. StopPreview returns
// after its stopped notification (and every one before it) was delivered, so an
// observer must not block on the thread that stops.

#include "LumivueTypes.h"

#include <QtGui/qwindowdefs.h>

#include <memory>
#include <string>

namespace calyxdesk {
class ICamera;
}
namespace Sonivar {
struct Sharp;
struct TemperatureData;
}

namespace Lumivue {

class CPreviewObserver;
class CPreviewEngine;

class CBasePreview
{
public:
    CBasePreview();
    virtual ~CBasePreview();
    CBasePreview(const CBasePreview&) = delete;
    CBasePreview& operator=(const CBasePreview&) = delete;

    bool RegisterObserver(CPreviewObserver* pObserver);
    bool SyncUnregisterObserver(CPreviewObserver* pObserver);

    // Starts showing the stream in the window of that native handle. The started
    // notification follows on the object's thread once this has returned.
    virtual bool StartPreview(WId hWnd, int iStreamType);
    virtual bool StopPreview();
    bool IsPreview() const;
    bool SetStreamType(int iStreamType);
    int GetStreamType() const;

    bool OpenSound();
    bool CloseSound();
    bool IsOpenSound() const;

    // Drawing over each frame, after the scene and before it is shown; null removes it.
    bool RegisterDrawFun(DrawFun pfnDraw, void* pUser);
    // The player's port of this preview (-1 while not previewing).
    int GetPlayPort() const;
    // Thermometry data of each frame of a thermal camera, for this preview's port; null removes it.
    bool RegisterThermometricDataFun(int iPort, ThermometricDataFun pfnData, void* pUser);
    bool OpenShowRegion();
    bool CloseShowRegion();
    bool IsShowRegion() const;

    // Stops (false) or resumes (true) drawing into the window; the stream keeps running.
    bool Display(bool bShow);
    // The part of the picture shown, as fractions of its width and height (digital zoom);
    // (0, 0, 1, 1) or an empty part shows the whole picture.
    bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom);
    bool GetPictureSize(int& iWidth, int& iHeight) const;

    // Overlay shapes of one kind (0: digital zoom and manual thermometry), drawn over
    // the picture in window pixels; an empty list removes them. Takes the player's shape
    // records (kind, fill, colour, points, text, text flag).
    template <typename Shapes>
    bool SetRegion(const Shapes& shapes, int iKind)
    {
        return SetRegionShapes(ToRegionShapes(shapes), iKind);
    }
    bool SetRegionShapes(std::vector<RegionShape> shapes, int iKind);

    // The temperature at (fX, fY), fractions of the picture, into the player's read-out
    // record (maximum, minimum, average, difference, current, unit, present flag, rule type).
    template <typename Reading>
    bool GetTemperatureData(Reading& record, int iWidth, int iHeight, float fX, float fY)
    {
        TemperatureReading reading;
        if (!ReadTemperature(iWidth, iHeight, fX, fY, reading))
            return false;
        record.fMaxTemperature = reading.fMax;
        record.fMinTemperature = reading.fMin;
        record.fAverageTemperature = reading.fAverage;
        record.fDifferenceTemperature = reading.fDifference;
        record.fCurrentTemperature = reading.fCurrent;
        record.iUnit = reading.iUnit;
        record.bFlag = reading.bPresent;
        record.iRuleType = reading.iRuleType;
        return true;
    }
    bool ReadTemperature(int iWidth, int iHeight, float fX, float fY, TemperatureReading& reading) const;
    bool RefreshPlay();
    bool ClearAllBuffer();

    // Saves the frame shown now as a JPEG in the snapshot folder (see Simulation.h).
    bool Snapshot();
    std::string GetLastSnapshotPath() const;
    void SetLastSnapshotPath(const std::string& strPath);
    // Records what the window shows into an MP4 file in the record folder (see
    // Simulation.h): the recording-started code with the path, and at the end the
    // state code and the finished-file code with the path.
    bool StartRecord();
    bool StopRecord();
    bool IsRecord() const;

    void SetDeviceIsEagle(bool bEagle);
    bool IsSupportFishEyeAndEagleFuc() const;
    // Eagle-eye parameters of an eagle device; kEagleEyePanoramicParam: the record's first
    // byte enters (1) or leaves (0) the panoramic view.
    bool EagleEyeSetParam(int iParamType, void* pParams);
    bool IsEagleEyePanoramic() const;
    // Turns the panoramic view: the record's first member points at four floats
    // (horizontal step, vertical step, unused, zoom step), steps in radians.
    bool EagleEyeRotate(void* pTransform);
    bool SetFirePointInfo(int iKind, bool bShow);
    bool IsFirePointShown(int iKind) const;

    // The cloud-device session of the running preview; empty for other devices.
    std::string GetSkyletSession() const;

    CPreviewEngine* Engine() const { return m_pEngine.get(); }

protected:
    // What the preview shows, resolved when it starts.
    struct Source
    {
        int iCameraID = -1;
        std::string strName;
        int iLoginID = -1;
        int iChannel = 0;
        int iCategory = 0;
    };
    virtual bool GetSource(Source& source) const = 0;

private:
    std::unique_ptr<CPreviewEngine> m_pEngine;
};

} // namespace Lumivue
