#pragma once

#include "BaseFileModel.h"

#include <QPointer>

#include <string>
#include <vector>

class QStandardItem;

namespace Retrova {
class CPlaybackFile;
}

namespace CalyxPlayWindow {

class CAbstractSearchFileController;
class CSearchLabelFileController;

// One row per tag of a tag search, following the search's insertions,
// deletions and renames.
class CBaseTagFileModel : public CBaseFileModel
{
    Q_OBJECT
public:
    // pSizeSource gives each file's size (null: 0).
    CBaseTagFileModel(const QList<int>& listColumnCodes, CSearchLabelFileController* pTagController,
                      CAbstractSearchFileController* pSizeSource, QObject* pParent = nullptr);

public slots:
    void OnReLoadFileModel();
    void OnInsertLabelFile(uint uIndex);
    void OnDeleteLabelFile(uint uIndex);
    void OnModifyLabelName(uint uIndex, const std::string& strName);

protected:
    CSearchLabelFileController* TagController() const { return m_pTagController; }

private:
    // Every row anew from the files.
    void Rebuild(const std::vector<Retrova::CPlaybackFile*>& files);
    void InsertFileRow(const Retrova::CPlaybackFile& file, int iRow);
    QStandardItem* MakeItem(int iCode, const Retrova::CPlaybackFile& file, int iRow, uint64_t u64Size) const;

    QPointer<CSearchLabelFileController> m_pTagController;
    QPointer<CAbstractSearchFileController> m_pSizeSource;
};

} // namespace CalyxPlayWindow
