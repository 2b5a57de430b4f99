/*
 * Puts the checks and error codes of a preview in front of CPreviewEngine, which holds the state
 * and does the work. Most calls that change something first ask TakeInjectedFailure; when it
 * returns true they return false at once, without setting an error code here. Then come the
 * checks, which report through Fail, and last the call to the engine. A derived class supplies the
 * camera through GetSource, which StartPreview reads once and copies for the engine. Snapshots,
 * recordings, eagle-eye calls and the session text depend on a running preview.
 */
#include "BasePreview.h"
#include "PreviewEngine.h"
#include "SimulationState.h"

#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <tessarel/Simulation.h>

#include <QDateTime>
#include <QDir>

namespace Lumivue {

namespace {

// Returns false in every case, so a caller can set the error and leave in one statement, or put it
// after || as RefreshPlay does.
bool Fail(int iCode)
{
    Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, iCode);
    return false;
}

constexpr int kSkyletCategory = 100;

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// CPreviewEngine, and unique_ptr needs the full type to delete it.
CBasePreview::CBasePreview() : m_pEngine(std::make_unique<CPreviewEngine>()) {}

CBasePreview::~CBasePreview() = default;

bool CBasePreview::RegisterObserver(CPreviewObserver* pObserver)
{
    return m_pEngine->RegisterObserver(pObserver);
}

bool CBasePreview::SyncUnregisterObserver(CPreviewObserver* pObserver)
{
    return m_pEngine->SyncUnregisterObserver(pObserver);
}

bool CBasePreview::StartPreview(WId hWnd, int iStreamType)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    Source source;
    // The camera is checked before the window, so with both missing the error is
    // PREVIEW_ERROR_NO_CAMERA.
    if (!GetSource(source))
        return Fail(PREVIEW_ERROR_NO_CAMERA);
    if (!hWnd)
        return Fail(PREVIEW_ERROR_NO_WINDOW);
    // The engine has its own Source type, so the fields are copied one by one; a field added to
    // one struct must be added to the other and here.
    CPreviewEngine::Source engineSource;
    engineSource.iCameraID = source.iCameraID;
    engineSource.strName = source.strName;
    engineSource.iLoginID = source.iLoginID;
    engineSource.iChannel = source.iChannel;
    engineSource.iCategory = source.iCategory;
    // The site's media setup of the camera; the default scene for a camera it does not know.
    if (calyxdesk::Simulation::CSimCamera* pCamera = Tessarel::Simulation::FindCamera(source.iCameraID))
        engineSource.media = pCamera->Media();
    return m_pEngine->Start(hWnd, iStreamType, engineSource);
}

bool CBasePreview::StopPreview()
{
    return m_pEngine->Stop();
}

bool CBasePreview::IsPreview() const
{
    return m_pEngine->IsRunning();
}

bool CBasePreview::SetStreamType(int iStreamType)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    m_pEngine->SetStreamType(iStreamType);
    return true;
}

int CBasePreview::GetStreamType() const
{
    return m_pEngine->StreamType();
}

bool CBasePreview::OpenSound()
{
    // The injected failure is asked first; when it hits, the sound state is left unchanged.
    return !m_pEngine->TakeInjectedFailure() && m_pEngine->SetSound(true);
}

bool CBasePreview::CloseSound()
{
    return !m_pEngine->TakeInjectedFailure() && m_pEngine->SetSound(false);
}

bool CBasePreview::IsOpenSound() const
{
    return m_pEngine->IsSoundOpen();
}

bool CBasePreview::RegisterDrawFun(DrawFun pfnDraw, void* pUser)
{
    // Removing never fails: the caller relies on no call arriving afterwards.
    if (pfnDraw && m_pEngine->TakeInjectedFailure())
        return false;
    return m_pEngine->SetDrawFun(pfnDraw, pUser);
}

int CBasePreview::GetPlayPort() const
{
    return m_pEngine->PlayPort();
}

bool CBasePreview::RegisterThermometricDataFun(int iPort, ThermometricDataFun pfnData, void* pUser)
{
    // With a null pfnData the && stops before TakeInjectedFailure, so an injected failure cannot
    // block a removal.
    if (pfnData && m_pEngine->TakeInjectedFailure())
        return false;
    return m_pEngine->SetThermometricDataFun(iPort, pfnData, pUser);
}

bool CBasePreview::OpenShowRegion()
{
    return !m_pEngine->TakeInjectedFailure() && m_pEngine->SetShowRegion(true);
}

// Unlike OpenShowRegion, closing does not ask for an injected failure.
bool CBasePreview::CloseShowRegion()
{
    return m_pEngine->SetShowRegion(false);
}

bool CBasePreview::IsShowRegion() const
{
    return m_pEngine->IsShowRegion();
}

bool CBasePreview::Display(bool bShow)
{
    return m_pEngine->SetDisplay(bShow);
}

bool CBasePreview::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    // Built from two corners, not from a corner and a size: (0.25, 0.25, 0.75, 0.75) gives a
    // rectangle at 0.25 with width and height 0.5.
    return m_pEngine->SetDisplayRegion(QRectF(QPointF(fLeft, fTop), QPointF(fRight, fBottom)));
}

bool CBasePreview::GetPictureSize(int& iWidth, int& iHeight) const
{
    return m_pEngine->PictureSize(iWidth, iHeight);
}

bool CBasePreview::SetRegionShapes(std::vector<RegionShape> shapes, int iKind)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    m_pEngine->SetShapes(iKind, std::move(shapes));
    return true;
}

bool CBasePreview::ReadTemperature(int iWidth, int iHeight, float fX, float fY, TemperatureReading& reading) const
{
    // The display size only says the point is on the picture; the fractions place it.
    if (iWidth <= 0 || iHeight <= 0)
        return Fail(PREVIEW_ERROR_NO_PICTURE);
    return m_pEngine->ReadTemperature(fX, fY, reading);
}

bool CBasePreview::EagleEyeSetParam(int iParamType, void* pParams)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    // Device, pointer and parameter type are checked before the running state, so a camera that is
    // not an eagle gets PREVIEW_ERROR_NOT_SUPPORTED even while stopped.
    if (!m_pEngine->IsEagle() || !pParams || iParamType != kEagleEyePanoramicParam)
        return Fail(PREVIEW_ERROR_NOT_SUPPORTED);
    if (!IsPreview())
        return Fail(PREVIEW_ERROR_NOT_PREVIEWING);
    // Only the first byte is read, and any value other than 0 enters the panoramic view.
    m_pEngine->SetPanoramic(static_cast<const unsigned char*>(pParams)[0] != 0);
    return true;
}

bool CBasePreview::IsEagleEyePanoramic() const
{
    return m_pEngine->IsPanoramic();
}

bool CBasePreview::EagleEyeRotate(void* pTransform)
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    if (!pTransform || !m_pEngine->IsEagle())
        return Fail(PREVIEW_ERROR_NOT_SUPPORTED);
    if (!IsPreview())
        return Fail(PREVIEW_ERROR_NOT_PREVIEWING);
    // pTransform points at a record that starts with a pointer to the floats, hence the double
    // indirection; that inner pointer may be null too and is checked next.
    const float* pSteps = *static_cast<float* const*>(pTransform);
    if (!pSteps)
        return Fail(PREVIEW_ERROR_NOT_SUPPORTED);
    // Index 2 is skipped, but the array must still hold four floats: {0.1, -0.05, 0, 0.2} turns by
    // 0.1 and -0.05 and zooms by 0.2.
    m_pEngine->TurnSoftView(pSteps[0], pSteps[1], pSteps[3]);
    return true;
}

// The result only tells whether the preview is running; when it is not, the last error is set as
// well.
bool CBasePreview::RefreshPlay()
{
    return IsPreview() || Fail(PREVIEW_ERROR_NOT_PREVIEWING);
}

bool CBasePreview::ClearAllBuffer()
{
    m_pEngine->ClearFrames();
    return true;
}

// Saves the engine's last frame and remembers the path only after the file is written, so a failed
// snapshot leaves the earlier path in place.
bool CBasePreview::Snapshot()
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    if (!IsPreview())
        return Fail(PREVIEW_ERROR_NOT_PREVIEWING);
    const QImage frame = m_pEngine->LastFrame();
    // A running preview may have no frame to give, which is reported apart from a stopped one.
    if (frame.isNull())
        return Fail(PREVIEW_ERROR_NO_PICTURE);
    const QDir dir(QString::fromLocal8Bit(Simulation::SnapshotDirectory().c_str()));
    // Creates the folder with any missing parents, and also succeeds when it already exists.
    if (!dir.mkpath(QStringLiteral(".")))
        return Fail(PREVIEW_ERROR_FILE);
    // The file name is made of numbers only: no camera text reaches the path.
    const QString strName = QStringLiteral("Camera%1_%2.jpg")
                                .arg(m_pEngine->CurrentSource().iCameraID)
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    const QString strPath = dir.filePath(strName);
    if (!frame.save(strPath, "JPEG", 90))
        return Fail(PREVIEW_ERROR_FILE);
    // Converted back to the local 8-bit encoding, the one the folder name was read in.
    m_pEngine->SetLastSnapshotPath(strPath.toLocal8Bit().toStdString());
    return true;
}

std::string CBasePreview::GetLastSnapshotPath() const
{
    return m_pEngine->LastSnapshotPath();
}

void CBasePreview::SetLastSnapshotPath(const std::string& strPath)
{
    m_pEngine->SetLastSnapshotPath(strPath);
}

bool CBasePreview::StartRecord()
{
    if (m_pEngine->TakeInjectedFailure())
        return false;
    if (!IsPreview())
        return Fail(PREVIEW_ERROR_NOT_PREVIEWING);
    // Starting again while recording succeeds and keeps the current file; no second one is begun.
    if (IsRecord())
        return true;
    const QDir dir(QString::fromLocal8Bit(Simulation::RecordDirectory().c_str()));
    if (!dir.mkpath(QStringLiteral(".")))
        return Fail(PREVIEW_ERROR_FILE);
    // Numbers only in the name: no camera text reaches the path.
    const QString strName = QStringLiteral("Camera%1_%2.mp4")
                                .arg(m_pEngine->CurrentSource().iCameraID)
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    // The engine gets the full path and its result is returned as it is. Milliseconds in the name
    // keep apart recordings begun within the same second.
    return m_pEngine->StartRecord(dir.filePath(strName).toLocal8Bit().toStdString());
}

bool CBasePreview::StopRecord()
{
    return m_pEngine->StopRecord();
}

bool CBasePreview::IsRecord() const
{
    return m_pEngine->IsRecording();
}

void CBasePreview::SetDeviceIsEagle(bool bEagle)
{
    m_pEngine->SetEagle(bEagle);
}

bool CBasePreview::IsSupportFishEyeAndEagleFuc() const
{
    return m_pEngine->IsEagle();
}

bool CBasePreview::SetFirePointInfo(int iKind, bool bShow)
{
    return m_pEngine->SetFirePoint(iKind, bShow);
}

bool CBasePreview::IsFirePointShown(int iKind) const
{
    return m_pEngine->IsFirePointShown(iKind);
}

// Joins login, channel and play port, so login 3, channel 1 and port 7 give "skylet-3-1-7". The
// text is empty when no preview runs or the category is not kSkyletCategory.
std::string CBasePreview::GetSkyletSession() const
{
    if (!IsPreview())
        return std::string();
    const CPreviewEngine::Source source = m_pEngine->CurrentSource();
    if (source.iCategory != kSkyletCategory)
        return std::string();
    return "skylet-" + std::to_string(source.iLoginID) + "-" + std::to_string(source.iChannel) + "-"
           + std::to_string(GetPlayPort());
}

} // namespace Lumivue
