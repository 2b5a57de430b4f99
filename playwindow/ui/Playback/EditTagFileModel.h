#pragma once

#include "BaseTagFileModel.h"

namespace CalyxPlayWindow {

// The tags of the tag editing dialog: Index, Tag Name, Time, Edit, Delete, Locating.
class CEditTagFileModel : public CBaseTagFileModel
{
    Q_OBJECT
public:
    explicit CEditTagFileModel(CSearchLabelFileController* pTagController, QObject* pParent = nullptr);

    bool DeleteLabelFile(uint uRow);
    bool ModifyLabelFile(uint uRow, const std::string& strName);
};

} // namespace CalyxPlayWindow
