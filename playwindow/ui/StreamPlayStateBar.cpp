/*
 * Keeps a row of labels in step with a set of flags and a map of alarms, and places the row at the
 * parent's top right. The add and remove calls change flag and label together, then call Relayout,
 * because the bar's width and so its left edge depend on which labels show. All recording kinds
 * share one label, and all alarms share another whose tool tip lists their names. The speed mark
 * depends on playback, so AddState(Playback) has to come before SetPlaybackSpeed.
 */
#include "StreamPlayStateBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace {

constexpr int kMarkSize = 16;
constexpr int kSpeedWidth = 40;
constexpr int kBarHeight = 18;
constexpr int kPlacedHeight = 16;
constexpr int kMaxWidth = 16777215;

// Ties a recording kind to its image's base name and its untranslated tool tip.
struct RecordMark
{
    int iKind;
    const char* pImage;
    const char* pToolTip;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; AddState translates them when used, and
// must name the same context or the lookup fails. A new recording kind needs a row here to get a
// mark.
constexpr RecordMark kRecordMarks[] = {
    {CStreamPlayStateBar::ScheduleRecord, "ScheduleRecord", QT_TRANSLATE_NOOP("CStreamPlayStateBar", "Schedule Record")},
    {CStreamPlayStateBar::MotionRecord, "MotionRecord", QT_TRANSLATE_NOOP("CStreamPlayStateBar", "Motion Record")},
    {CStreamPlayStateBar::AlarmRecord, "AlarmRecord", QT_TRANSLATE_NOOP("CStreamPlayStateBar", "Alarm Record")},
    {CStreamPlayStateBar::ManualRecord, "ManualRecord", QT_TRANSLATE_NOOP("CStreamPlayStateBar", "Manual Record")},
    {CStreamPlayStateBar::AlarmOrMotionRecord, "AlarmOrMotionRecord",
     QT_TRANSLATE_NOOP("CStreamPlayStateBar", "Event Record")},
};

QString MainViewImage(const char* pName)
{
    return QStringLiteral("QLabel{image: url(:/CalyxDesk/MainView/Images/MainView/%1.png);}")
        .arg(QLatin1String(pName));
}

} // namespace

CStreamPlayStateBar::CStreamPlayStateBar(int iTopOffset, QWidget* pParent, int iExtraTopOffset)
    : QFrame(pParent), m_pParent(pParent), m_iTopOffset(iTopOffset), m_iExtraTopOffset(iExtraTopOffset)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(0, kBarHeight);
    setMaximumSize(kMaxWidth, kBarHeight);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // The order of these calls is the order of the marks from left to right.
    m_pLabAlarm = NewMark("m_pLabAlarmState", MainViewImage("AlarmState"), kMarkSize);
    m_pLabRecord = NewMark("m_pLabRecordState", MainViewImage("ManualRecord"), kMarkSize);
    m_pLabTalk = NewMark("m_pLabTalkState",
                         QStringLiteral("QLabel{image: url(:/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/"
                                        "icon-\u53cc\u5411\u8bed\u97f3.png);}"),
                         kMarkSize);
    m_pLabVoice = NewMark("m_pLabVoiceState",
                          QStringLiteral("QLabel{image: url(:/CalyxGUIToolkit/Volume/Images/Volume/OpenSound.png);}"),
                          kMarkSize);
    m_pLabPlayback = NewMark(
        "m_pLabPlaybackState",
        QStringLiteral("QLabel{image: url(:/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/SwitchCamera.png);}"),
        kMarkSize);
    m_pLabSpeed = NewMark("m_pLabPlaybackSpeed", QString(), kSpeedWidth);
    m_pLabSpeed->setText(QStringLiteral("1/16x"));
    m_pLabSpeed->setAlignment(Qt::AlignCenter);
    // Must follow the creation of all six labels, since it hides each of them through its pointer.
    ClearAllStates();
    adjustSize();
}

// The layout has to be set on the bar before the first call, because layout() is used without a
// test. The bar owns the label as its Qt parent.
QLabel* CStreamPlayStateBar::NewMark(const char* pObjectName, const QString& strStyle, int iWidth)
{
    auto* pLabel = new QLabel(this);
    pLabel->setObjectName(QLatin1String(pObjectName));
    pLabel->setFixedSize(iWidth, kMarkSize);
    if (!strStyle.isEmpty())
        pLabel->setStyleSheet(strStyle);
    layout()->addWidget(pLabel);
    return pLabel;
}

void CStreamPlayStateBar::AddState(int iKind)
{
    switch (iKind) {
    case Playback:
        m_bPlayback = true;
        m_pLabPlayback->show();
        break;
    case Sound:
        m_bSound = true;
        m_pLabVoice->show();
        break;
    case Talk:
        m_bTalk = true;
        m_pLabTalk->show();
        break;
    default:
        for (const RecordMark& mark : kRecordMarks) {
            if (mark.iKind != iKind)
                continue;
            // There is one record label, so a new kind replaces the image and tip of the one
            // before.
            m_pLabRecord->setStyleSheet(MainViewImage(mark.pImage));
            m_pLabRecord->setToolTip(QCoreApplication::translate("CStreamPlayStateBar", mark.pToolTip));
            m_pLabRecord->show();
            m_bRecord = true;
        }
        break;
    }
    Relayout();
    show();
}

void CStreamPlayStateBar::RemoveState(int iKind)
{
    switch (iKind) {
    case Playback:
        m_bPlayback = false;
        // The speed has no meaning without playback, so both marks go together.
        m_bSpeed = false;
        m_pLabPlayback->hide();
        m_pLabSpeed->hide();
        break;
    case Sound:
        m_bSound = false;
        m_pLabVoice->hide();
        break;
    case Talk:
        m_bTalk = false;
        m_pLabTalk->hide();
        break;
    // ScheduleRecord clears the record mark whichever kind set it; the other recording kinds fall
    // to the default branch and leave it as it is.
    case ScheduleRecord:
        m_bRecord = false;
        m_pLabRecord->hide();
        break;
    default:
        break;
    }
    Relayout();
    show();
    if (!HasAnyMark())
        hide();
}

// Alarms are keyed by type: a second call with the same type replaces the name. An empty name
// counts as no alarm.
void CStreamPlayStateBar::AddAlarm(int iAlarmType, const QString& strName)
{
    m_mapAlarms[iAlarmType] = strName;
    UpdateAlarmLabel();
    Relayout();
    show();
}

void CStreamPlayStateBar::RemoveAlarm(int iAlarmType)
{
    // The key stays with an empty name, which UpdateAlarmLabel and HasAnyMark pass over;
    // ClearAllStates empties the map.
    m_mapAlarms[iAlarmType] = QString();
    UpdateAlarmLabel();
    Relayout();
    show();
    if (!HasAnyMark())
        hide();
}

// Names come in order of alarm type, each once. If types 1 and 2 are both named "Motion" and type
// 3 "Line", the tip has two lines, Motion and Line.
void CStreamPlayStateBar::UpdateAlarmLabel()
{
    QStringList names;
    for (const QString& strName : qAsConst(m_mapAlarms))
        if (!strName.isEmpty() && !names.contains(strName))
            names << strName;
    m_pLabAlarm->setToolTip(names.join(QLatin1Char('\n')));
    m_pLabAlarm->setVisible(!names.isEmpty());
}

bool CStreamPlayStateBar::HasAnyMark() const
{
    for (const QString& strName : m_mapAlarms)
        if (!strName.isEmpty())
            return true;
    // Uses the flags and not the labels' isVisible(), which is also false whenever the bar or a
    // parent of it is hidden.
    return m_bRecord || m_bTalk || m_bSound || m_bPlayback || m_bSpeed;
}

void CStreamPlayStateBar::ClearAllStates()
{
    for (QLabel* pLabel : {m_pLabAlarm, m_pLabRecord, m_pLabTalk, m_pLabVoice, m_pLabPlayback, m_pLabSpeed})
        pLabel->hide();
    m_bPlayback = m_bTalk = m_bSound = m_bRecord = m_bSpeed = false;
    m_mapAlarms.clear();
    m_pLabAlarm->setToolTip(QString());
    adjustSize();
    hide();
}

void CStreamPlayStateBar::SetRightMargin(int iMargin)
{
    // A negative margin counts as 0, so the bar is not pushed past the parent's right edge.
    m_iRightMargin = qMax(0, iMargin);
    Relayout();
}

// The number is a power of two, with a minus for slow motion: 2 gives "4x", -2 gives "1/4x" and 0
// gives "1x". A value beyond 4 either way, such as 5, has no text and hides the mark.
void CStreamPlayStateBar::SetPlaybackSpeed(int iSpeed)
{
    static const char* const kSpeeds[] = {"1x", "2x", "4x", "8x", "16x"};
    QString strPrefix;
    if (iSpeed < 0) {
        strPrefix = QStringLiteral("1/");
        iSpeed = -iSpeed;
    }
    const QString strText = iSpeed >= 0 && iSpeed < int(sizeof(kSpeeds) / sizeof(kSpeeds[0]))
                                ? strPrefix + QLatin1String(kSpeeds[iSpeed])
                                : QString();
    if (strText.isEmpty()) {
        m_bSpeed = false;
        m_pLabSpeed->hide();
    } else {
        m_pLabSpeed->setText(strText);
        // Without playback the text is stored but the mark stays hidden, and a later
        // AddState(Playback) does not bring it up; the speed has to be set again.
        m_bSpeed = m_bPlayback;
        m_pLabSpeed->setVisible(m_bPlayback);
    }
    Relayout();
}

// Nothing here watches the parent's size, so the owner has to call this after resizing it.
void CStreamPlayStateBar::Relayout()
{
    // Must come before move(), which needs the new width to align the right edge.
    adjustSize();
    if (!m_pParent)
        return;
    // The top offset also serves as a gap on the right. With a parent 400 wide, right margin 10,
    // offset 1 and two marks of 16, x is 400 - 10 - 1 - 32 = 357.
    move(m_pParent->width() - m_iRightMargin - m_iTopOffset - width(), m_iTopOffset + m_iExtraTopOffset);
    resize(width(), kPlacedHeight);
}
