#pragma once
// Mouse input on a play window's live video turned into PTZ and picture
// operations (window PTZ, digital zoom, 3D positioning, manual track, ball
// linkage, manual thermometry), with their feedback drawn over the video.

#include <ui/PTZ/PTZControlWnd.h>

#include <gdi/Gdi.h>
#include <pavosdk/PavoSDK.h>
#include <sonivar/PlayerTypes.h>

#include <QCursor>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QVector>

#include <vector>

class CLiveViewMenuMgr;

namespace CalyxPlayWindow {

class COnScreenPtzController : public QObject
{
    Q_OBJECT
public:
    enum OnScreenMode
    {
        ModeNone = 0,
        ModeWindowPtz = 1,
        ModeDigitalZoom = 2,
        Mode3DPosition = 3,
        ModeManualTrack = 4,
        ModeBallLinkage = 5,
        ModeManualThermometry = 6,
    };

    // Manual thermometry shape chosen in the live menu.
    enum ManualTherType
    {
        ManualTherUnset = -1,
        ManualTherNone = 0,
        ManualTherPoint = 1,
        ManualTherRegion = 2,
    };

    // Shape colours, COLORREF 0x00BBGGRR.
    static constexpr COLORREF kGreyThinColor = 0xA8A8AC;
    static constexpr COLORREF kGreyThickColor = 0xACACA9;
    static constexpr COLORREF kRedColor = 0x4141D5;
    static constexpr COLORREF kLabelColor = 0x00FF00;
    static constexpr int kRubberBandColor = 0xA8A8AC;
    static constexpr int kDotColor = 0x4141D5;
    static constexpr int kThermometryColor = 255;

    static constexpr int kMarkerSize = 26;
    static constexpr int kCrossArm = 15;
    static constexpr int kMinZoomPixels = 4;
    static constexpr int kMinRegionPixels = 10;
    static constexpr int kWheelSteps = 50;
    static constexpr int k3DScale = 255;
    static constexpr int kMaxManualPoints = 10;

    COnScreenPtzController(QObject* pDisplayWidget, CLiveViewMenuMgr* pLiveMenu, QObject* pParent = nullptr);
    ~COnScreenPtzController() override;

    // Wiring and plain setters.
    void SetPTZControlWnd(CPTZControlWnd* pPanel);
    void SetVideoRect(const QRect& rcVideo);
    void SetClickableRect(const QRect& rcClickable);
    void SetDisplaySize(int iWidth, int iHeight);
    void SetLastMode(int iMode);
    void SetManualTherType(int iType);
    void SetManualTherRuleId(int iRuleId);
    void SetKeepManualTherRules(bool bKeep);
    void SetShowManualTherRules(bool bShow);
    void SetEZoomRect(float fLeft, float fTop, float fRight, float fBottom);
    void ResetEZoom();
    static bool IsRestorableMode(int iMode);

    // Mode switching.
    void SetOnScreenMode(int iMode, bool bOpen);
    void SetDigitalZoom(bool bOpen);
    void Set3DPosition(bool bOpen);
    void SetManualTrack(bool bOpen);
    void SetBallLinkage(bool bOpen);
    void SetWindowPtz(bool bOpen);
    void RestoreMouseCursor(bool bRestore);

    // Input from the play window, positions in display-widget coordinates;
    // each returns true when it handled the event.
    bool MousePressEvent(const QPoint& ptPos, QCursor& cursor);
    bool MouseMoveEvent(const QPoint& ptPos, QCursor& cursor, bool bLeftButton);
    bool MouseReleaseEvent(const QPoint& ptPos);
    void UpdateCursor(const QPoint& ptPos, QCursor& cursor);
    void ZoomInByWheel(const QPoint& ptPos);
    void ZoomOutByWheel(const QPoint& ptPos);
    void UpdateEZoom();

    // Manual thermometry rules.
    void SetManualTherData(const std::vector<PAVO_EX_MANUAL_THERMOMETRY>& vcRecords);
    void SetManualTherPolygons(const QMap<int, QPolygon>& mapPolygons);
    void DrawSharps();
    QString GetTemperatureText(int iRuleId) const;

    // Called on the preview library's drawing thread for every frame.
    void DrawOnHDC(HDC hDc);
    // rcBox in Windows terms: left, top, right, bottom.
    static void DrawTextOnHDC(HDC hDc, const RECT& rcBox, const QString& strText);

    // Read-outs for the play window and the PTZ link.
    int GetOnScreenMode() const;
    int GetLastMode() const { return m_iLastMode; }
    int GetZone() const { return m_iZone; }
    int GetManualTherType() const { return m_iManualTherType; }
    int GetManualTherRuleId() const { return m_iRuleId; }
    bool IsKeepManualTherRules() const { return m_bKeepRules; }
    bool IsShowManualTherRules() const { return m_bShowRules; }
    bool IsPtzMoving() const { return m_bPtzMoving; }
    bool IsDragging() const;
    QRect GetVideoRect() const { return m_rcVideo; }
    QRect GetClickableRect() const { return m_rcClickable; }
    QRect GetZoomRect() const { return m_rcZoom; }
    QRect GetMarkerRect() const;
    void GetEZoomRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const;
    QMap<int, QPolygon> GetManualTherPolygons() const;
    QVector<Sonivar::Sharp> GetSharps() const;
    CPTZControlWnd* GetPTZControlWnd() const { return m_pPanel; }

    // The cursor of the current mode (and zone in window PTZ).
    QCursor GetCursor() const;
    // The window-PTZ zone of a point of the video rectangle.
    int ZoneAt(const QPoint& ptPos) const;
    // A drag rectangle in widget pixels mapped into the zoom rectangle's frame.
    QRect MapRectToVideo(int iX, int iY, int iWidth, int iHeight) const;
    bool IsEZoomAtBorder() const;

signals:
    void SignalOnScreenPtzCtrl(CPTZControlWnd::PtzControlType enumCommand, bool bStop, bool bNeedJudge3DPTZAbility);
    void SignalEZoomCtrl(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);
    void Signal3DPosition(int iXStart, int iYStart, int iXEnd, int iYEnd);
    void SignalRestoreMouseCursor();
    void SignalManualTrack(float fStartX, float fStartY, float fEndX, float fEndY);
    void SignalBallLinkage(float fStartX, float fStartY, float fEndX, float fEndY, int iType);
    void SignalManualTherData(float fStartX, float fStartY, float fEndX, float fEndY, int iType);
    void SignalDrawDigitalZoom(const QVector<Sonivar::Sharp>& vssharp);

public slots:
    void OnPTZCtrlWndClose();
    void On3DPositionChange(bool bOpen);
    void OnManualTrackChange(bool bOpen);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // What one frame draws, copied under the mutex.
    struct DrawState
    {
        int iMode = ModeNone;
        bool bDragging = false;
        QPoint ptDragStart;
        QPoint ptDragEnd;
        QPoint ptPress;
        QPoint ptCurrent;
        QRect rcMarker;
        int iWidth = 0;
        int iHeight = 0;
        QMap<int, QPolygon> mapPolygons;
        QMap<int, QString> mapLabels;
    };
    DrawState SnapshotForDrawing() const;

    void LeaveMode(int iMode);
    void EnterMode(int iMode);
    void SetMode(int iMode);
    void ResetZoomRect();
    void ClearDrag();
    QPoint ClampToVideo(const QPoint& ptPos) const;
    void AddManualTherRule(const PAVO_EX_MANUAL_THERMOMETRY& record);
    QString TemperatureTextLocked(int iRuleId) const;
    void ReleaseDigitalZoom();
    bool ReleaseManualThermometry(const QPoint& ptPos);
    // The rule shapes under the mutex plus one shape, or nothing when rules are hidden.
    QVector<Sonivar::Sharp> MergedWithRules(const Sonivar::Sharp& shape) const;


    mutable QMutex m_mutex;   // everything DrawOnHDC reads, the rule records and the shape list
    QObject* m_pDisplayWidget = nullptr;
    QPointer<CLiveViewMenuMgr> m_pLiveMenu;
    QPointer<CPTZControlWnd> m_pPanel;
    int m_iMode = ModeNone;
    int m_iLastMode = ModeNone;
    int m_iZone = CPTZControlWnd::PTZ_NONE;
    QRect m_rcVideo;
    QRect m_rcClickable;
    QPoint m_ptDragStart;
    QPoint m_ptDragEnd;
    bool m_bDragging = false;
    QRect m_rcZoom;
    bool m_bPtzMoving = false;
    QMap<int, QPolygon> m_mapRulePolygons;
    std::vector<PAVO_EX_MANUAL_THERMOMETRY> m_vcRecords;
    HPEN m_hGreyPen = nullptr;
    HPEN m_hGreyPenThick = nullptr;
    HPEN m_hRedPen = nullptr;
    HBRUSH m_hRedBrush = nullptr;
    QPoint m_ptPress;
    QPoint m_ptCurrent;
    QRect m_rcMarker;
    int m_iManualTherType = ManualTherUnset;
    int m_iRuleId = -1;
    int m_iDisplayWidth = 0;
    int m_iDisplayHeight = 0;
    bool m_bKeepRules = true;
    bool m_bShowRules = false;
    float m_fLeft = 0.f;
    float m_fTop = 0.f;
    float m_fRight = 1.f;
    float m_fBottom = 1.f;
    QVector<Sonivar::Sharp> m_vcSharps;
};

} // namespace CalyxPlayWindow
