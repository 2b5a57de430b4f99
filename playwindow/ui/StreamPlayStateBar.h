#pragma once

#include <QFrame>
#include <QMap>
#include <QString>

class QLabel;

// The row of small marks in a play window's top-right corner: instant
// playback and its speed, sound, two-way talk, the recording kind and the
// camera's active alarms. Visible exactly while some mark shows.
class CStreamPlayStateBar : public QFrame
{
public:
    enum StateKind {
        Playback = 0,
        Sound = 1,
        Talk = 2,
        ScheduleRecord = 3,
        MotionRecord = 4,
        AlarmRecord = 5,
        ManualRecord = 6,
        AlarmOrMotionRecord = 7,
    };

    CStreamPlayStateBar(int iTopOffset, QWidget* pParent, int iExtraTopOffset = 0);

    void AddState(int iKind);
    void RemoveState(int iKind);
    void AddAlarm(int iAlarmType, const QString& strName);
    void RemoveAlarm(int iAlarmType);
    void ClearAllStates();
    void SetRightMargin(int iMargin);
    int GetRightMargin() const { return m_iRightMargin; }
    void SetPlaybackSpeed(int iSpeed);
    void Relayout();

private:
    QLabel* NewMark(const char* pObjectName, const QString& strStyle, int iWidth);
    bool HasAnyMark() const;
    void UpdateAlarmLabel();

    QWidget* m_pParent = nullptr;
    int m_iTopOffset = 1;
    int m_iExtraTopOffset = 0;
    int m_iRightMargin = 0;
    QLabel* m_pLabAlarm = nullptr;
    QLabel* m_pLabRecord = nullptr;
    QLabel* m_pLabTalk = nullptr;
    QLabel* m_pLabVoice = nullptr;
    QLabel* m_pLabPlayback = nullptr;
    QLabel* m_pLabSpeed = nullptr;
    bool m_bPlayback = false;
    bool m_bTalk = false;
    bool m_bSound = false;
    bool m_bRecord = false;
    bool m_bSpeed = false;
    QMap<int, QString> m_mapAlarms;
};
