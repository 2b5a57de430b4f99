#pragma once

#include "BaseCameraPlaybackController.h"

#include <QPointer>

#include <string>

namespace CalyxPlayWindow {

// A camera playback with the record-file and tag searches that feed it. The searches are
// held as plain objects: each only has to offer an invokable ClearSearch().
class CBaseCameraWithSearchController : public CBaseCameraPlaybackController
{
    Q_OBJECT
public:
    using CBaseCameraPlaybackController::CBaseCameraPlaybackController;
    ~CBaseCameraWithSearchController() override;

    using CBaseCameraPlaybackController::Close;
    // Close; with bClearSearches the tag search and then the record-file search forget their results.
    virtual void Close(bool bClearSearches);

    void SetSearchCameraFileController(QObject* pController);
    void SetSearchLabelFileController(QObject* pController);
    QObject* GetSearchCameraFileController() const;
    QObject* GetSearchLabelFileController() const;

    void SetSkyletSession(const std::string& strSession);
    std::string GetSkyletSession() const;

private:
    static void ClearSearchOf(QObject* pController);

    QPointer<QObject> m_pSearchCameraFileController;
    QPointer<QObject> m_pSearchLabelFileController;
};

} // namespace CalyxPlayWindow
