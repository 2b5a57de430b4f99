#pragma once
// A simulated camera: its picture is a function of the instant and of where it looks.

#include "PtzView.h"

#include <calyxdesk/Simulation.h>

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>

namespace MediaKit {

class CSyntheticCamera
{
public:
    CSyntheticCamera(int iCameraID, std::string strName, const calyxdesk::Simulation::CameraMedia& media);
    CSyntheticCamera(int iCameraID, std::string strName, QSize size, int iFps, bool bThermal = false);
    ~CSyntheticCamera();

    int CameraID() const { return m_iCameraID; }
    QSize Size() const { return m_size; }
    int Fps() const { return m_iFps; }

    // The picture at i64Ms (ms since 1970) seen through `view`: scene, moving
    // object, name, local time with the frame number in that second, stamp.
    QImage Render(int64_t i64Ms, const PtzView& view = PtzView()) const;
    // The same into `image`, reused when it already has the camera's size.
    void RenderInto(QImage& image, int64_t i64Ms, const PtzView& view = PtzView()) const;

    // The start of the frame that shows i64Ms on this camera's frame grid.
    int64_t FrameTime(int64_t i64Ms) const;

private:
    class CPanorama;

    int m_iCameraID;
    std::string m_strName;
    QSize m_size;
    int m_iFps;
    bool m_bThermal;
    std::shared_ptr<const CPanorama> m_pPanorama;
};

} // namespace MediaKit
