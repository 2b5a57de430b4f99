#pragma once

#include <QStandardItemModel>

namespace calyxdesk {
class ICamera;
}

namespace Tessarel {

// A tree of the host's logical resources (door groups with their doors, device
// groups with their cameras, ...): the display role gives a row's text,
// DoorIDRole a door's id, CameraIDRole a camera's id.
class CLogicModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int DoorIDRole = 824;
    static constexpr int CameraIDRole = 676;

    explicit CLogicModel(QObject* pParent = nullptr);

    // The host's camera of the row that carries the id; null when no row does.
    calyxdesk::ICamera* FindCameraByCameraID(int iCameraID) const;
};

} // namespace Tessarel
