#include "EditTagFileModel.h"

#include <controller/Playback/SearchLabelFileController.h>

namespace CalyxPlayWindow {

CEditTagFileModel::CEditTagFileModel(CSearchLabelFileController* pTagController, QObject* pParent)
    : CBaseTagFileModel({kIndexColumn, kTagNameColumn, kTimeColumn, kEditColumn, kDeleteColumn, kLocatingColumn},
                        pTagController, nullptr, pParent)
{
}

bool CEditTagFileModel::DeleteLabelFile(uint uRow)
{
    CSearchLabelFileController* pController = TagController();
    return pController && pController->DeleteLabelFiles(uRow);
}

bool CEditTagFileModel::ModifyLabelFile(uint uRow, const std::string& strName)
{
    CSearchLabelFileController* pController = TagController();
    return pController && pController->ModifyLabelFile(uRow, strName);
}

} // namespace CalyxPlayWindow
