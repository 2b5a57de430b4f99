#pragma once

#include <QString>

class QWidget;

namespace Tessarel {

// The host's notices, error boxes and event list.
class CInformationMgr
{
public:
    static CInformationMgr* Instance();

    // A small notice at the bottom right of the screen that fades by itself.
    void ShowInformationAtScreenRightBottom(const QString& strText, QWidget* pParent,
                                            bool bKeep = false, bool bWarning = false, bool bClickable = false);
    void ShowInfoAtRightBottomANDAddEvent(const QString& strText, QWidget* pParent);
    void ShowEventInformation(const QString& strText);
    void ShowLastErrorInfo(const QString& strErrorText, const QString& strCameraName,
                           const QString& strOperation, QWidget* pParent);
    void ShowSnapshotAtScreenRightBottom(const QString& strPicturePath, QWidget* pParent);
    void ShowMessageInfo(const QString& strTitle, const QString& strText, QWidget* pParent);

private:
    CInformationMgr() = default;
};

} // namespace Tessarel
