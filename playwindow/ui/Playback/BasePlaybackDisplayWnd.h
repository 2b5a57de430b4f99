#pragma once
// A display window bound to a camera playback controller and the playback menu: it
// carries out the menu's actions and owns the eagle-eye view state of the tile.

#include "BasePlayDisplayWnd.h"
#include "PlaybackMenuParam.h"

#include <sonivar/PlayerTypes.h>

#include <QDateTime>
#include <QMap>
#include <QPolygon>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <ctime>

namespace CalyxPlayWindow {

class CBaseCameraWithSearchController;
class CPlaybackEditTag;
class CPlaybackMenuManager;
class CPlaybackThermometricData;
class CSearchLabelFileController;

class CBasePlaybackDisplayWnd : public CBasePlayDisplayWnd
{
    Q_OBJECT
public:
    // The device command that switches the eagle-eye view.
    static constexpr int kEagleEyeSwitchCommand = 1177;
    // The largest snapshot the e-mail takes (5 MB).
    static constexpr qint64 kMaxEmailAttachmentBytes = 5 * 1024 * 1024;
    // Half the height of a line rule's hit band and half the side of a point rule's hit square.
    static constexpr int kRuleHitMargin = 5;

    explicit CBasePlaybackDisplayWnd(CPlaybackMenuManager* pMenu, QWidget* pParent = nullptr);
    ~CBasePlaybackDisplayWnd() override;

    void SetPlaybackController(QObject* pController) override;
    virtual void SetPlaybackMenu(QObject* pMenu);
    // The group answers IsSyncPlayback(), StopSyncPlayback() and SetSyncPlaybackTime(qint64).
    virtual void SetSyncPlaybackGroup(QObject* pGroup);

    CPlaybackMenuManager* GetPlaybackMenu() const;
    QObject* GetSyncPlaybackGroup() const;
    void SetPrecisePosition(const QDateTime& dtTime);
    bool IsSupportEagleEye() const;
    void OpenEagleEye();
    void CloseEagleEye();
    bool IsEagleEyeOpened() const { return m_bEagleEyeOpened; }
    bool IsEagleDragging() const { return m_bEagleDrag; }

public slots:
    void OnPlaybackDisplayWndSizeChanged();
    void OnPlaybackEagleStateChanged(bool bState);

private slots:
    void OnBasePlaybackDisplayMenu(const CalyxPlayWindow::PlaybackMenuParam& struPlaybackMenuParam);
    void OnEditTagActionChanged();
    void OnAddCustomTag(QString strTagTime, QString strTagName);
    void OnSetPlaybackTime(time_t tmTime);

protected:
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

    // The controller's thermometry, once the window has asked for it.
    void SetThermometricHolder(CPlaybackThermometricData* pHolder);

private:
    bool SwitchEagleEye(bool bOn);
    bool IsGroupSyncing() const;
    CBaseCameraWithSearchController* SearchController() const;
    CSearchLabelFileController* LabelController() const;

    // ---- menu actions (BasePlaybackDisplayWnd.cpp)
    void ReversePlay(CBaseCameraPlaybackController* pController);
    void SequencePlay(CBaseCameraPlaybackController* pController);
    bool KeepsSyncPlayback(CBaseCameraPlaybackController* pController);
    void AddCustomTag(CBaseCameraPlaybackController* pController);
    void ShowEditTag();
    void SwitchTemperatureDisplay(CBaseCameraPlaybackController* pController);
    void PrintSnapshot(CBaseCameraPlaybackController* pController);
    void EmailSnapshot(CBaseCameraPlaybackController* pController);
    void SwitchPanoramicView(CBaseCameraPlaybackController* pController);

    // ---- input (BasePlaybackDisplayWndInput.cpp)
    void ShowRuleTemperature(const QMap<int, QPolygon>& mapRules, const QPoint& ptPress);
    void RotateEagleEye(float fHorizontal, float fVertical, float fZoom);

    QPointer<CPlaybackMenuManager> m_pPlaybackMenu;
    QPointer<CPlaybackEditTag> m_pEditTag;
    QPointer<QObject> m_pSyncPlaybackGroup;
    bool m_bTemperatureDisplay = false;
    QPointer<CPlaybackThermometricData> m_pThermometricHolder;
    bool m_bEagleEyeOpened = false;
    bool m_bEagleDrag = false;
    QPoint m_ptLast;
    QPoint m_ptCurrent;
};

} // namespace CalyxPlayWindow
