// The controller's encoding-device group model: one group row per device of the
// site, its cameras as child rows carrying their ids.
#include "LogicModel.h"
#include "PublicClientController.h"
#include "Site.h"

#include <QStandardItem>

#include <map>
#include <memory>

namespace Tessarel {

namespace {

// Used on the GUI thread only, like the host's models.
std::unique_ptr<CLogicModel>& Model()
{
    static std::unique_ptr<CLogicModel> s_pModel;
    return s_pModel;
}

struct CameraRow
{
    int iCameraID;
    QString strName;
};

struct GroupRows
{
    QString strName;
    std::vector<CameraRow> cameras;
};

} // namespace

namespace Simulation {

void FillEncodeGroups()
{
    std::unique_ptr<CLogicModel>& pModel = Model();
    if (!pModel)
        pModel = std::make_unique<CLogicModel>();
    // Read under the site's lock, fill outside it: receivers of the model's
    // signals look cameras up again.
    std::map<std::string, GroupRows> groups = CSite::Locked([](CSite& site) {
        std::map<std::string, GroupRows> rows;
        for (const auto& camera : site.m_cameras) {
            const calyxdesk::CameraStruct record = camera.second->GetCameraStruct();
            GroupRows& group = rows[record.strDeviceGUID];
            if (group.strName.isEmpty()) {
                const calyxdesk::Simulation::CSimDevice* pDevice = site.Device(record.strDeviceGUID);
                group.strName = QString::fromStdString(pDevice && !pDevice->Setup().strName.empty()
                                                           ? pDevice->Setup().strName
                                                           : record.strDeviceGUID);
            }
            group.cameras.push_back({record.iCameraID, QString::fromLocal8Bit(record.strCameraName.c_str())});
        }
        return rows;
    });
    pModel->removeRows(0, pModel->rowCount());
    for (const auto& group : groups) {
        auto* pGroup = new QStandardItem(group.second.strName);
        pGroup->setEditable(false);
        for (const CameraRow& camera : group.second.cameras) {
            auto* pCamera = new QStandardItem(camera.strName);
            pCamera->setEditable(false);
            pCamera->setData(static_cast<unsigned int>(camera.iCameraID), CLogicModel::CameraIDRole);
            pGroup->appendRow(pCamera);
        }
        pModel->appendRow(pGroup);
    }
}

void EmptyEncodeGroups()
{
    if (CLogicModel* pModel = Model().get())
        pModel->removeRows(0, pModel->rowCount());
}

void ClearEncodeGroups()
{
    Model().reset();
}

CLogicModel* EncodeGroupModel()
{
    return Model().get();
}

} // namespace Simulation
} // namespace Tessarel

Tessarel::CLogicModel* CPublicClientController::GetEncodeGroupMgrModel()
{
    return Tessarel::Simulation::EncodeGroupModel();
}
