#pragma once

#include "AbstractSearchFileController.h"

#include <memory>
#include <string>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {
class CBaseSearchFile;
class CSearchLabelFile;
} // namespace Retrova

namespace CalyxPlayWindow {

// Finds, inserts, renames and deletes the tags of a camera's recordings.
class CSearchLabelFileController : public CAbstractSearchFileController
{
    Q_OBJECT
public:
    static constexpr int kNoLabel = -1;

    explicit CSearchLabelFileController(QObject* pParent = nullptr);
    ~CSearchLabelFileController() override;

    void InterruptSearch() override;
    void ClearFiles() override;
    bool GetFiles(std::vector<Retrova::CPlaybackFile*>& files) override;
    void ClearSearch() override;
    uint64_t CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) override;
    QString GetFailedText() override;

    // The tags inside the files whose name contains strName (empty: all).
    bool SearchLabelFiles(calyxdesk::ICamera* pCamera, const std::vector<Retrova::CPlaybackFile*>& files,
                          const std::string& strName);
    // A new tag at the time (seconds) on the played stream: its index, or -1.
    int InsertLabelFile(int64_t i64Time, int iStreamHandle, const std::string& strName);
    bool DeleteLabelFiles(unsigned int uIndex);
    bool ModifyLabelFile(unsigned int uIndex, const std::string& strName);

    calyxdesk::ICamera* GetCamera() const { return m_pCamera; }

signals:
    void SignalInsertLabelFile(uint uIndex);
    void SignalDeleteLabelFile(uint uIndex);
    void SignalModifyLabelName(uint uIndex, const std::string& strName);

private:
    // The tag object when a tag search has a camera, else null.
    Retrova::CSearchLabelFile* LabelSearch() const;

    std::unique_ptr<Retrova::CBaseSearchFile> m_pSearch;
    calyxdesk::ICamera* m_pCamera = nullptr;
};

} // namespace CalyxPlayWindow
