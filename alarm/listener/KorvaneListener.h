#pragma once

#include <calyxguitoolkit/UiSingleton.h>

#include <QObject>
#include <QString>

#include <ctime>

namespace KorvanePlugin {

// Takes the host's client alarm events, keeps the CID alarm reports and hands
// each on as a CCIDAlarmInfoEvent. One per process, on the GUI thread.
class CKorvaneListener : public QObject, public CalyxGUIToolkit::CUiSingleton<CKorvaneListener>
{
    Q_OBJECT
public:
    // Made on first use (the first live list model), deleted at process exit.
    static CKorvaneListener* Instance();
    ~CKorvaneListener() override;

signals:
    // One accepted alarm: a CCIDAlarmInfoEvent, valid for the call. Connect
    // directly (receivers on the GUI thread): the listener frees the event as
    // soon as the emission returns, however many receivers there are.
    void SignalAlarmInfoEvent(QObject* pEvent);
    void SignalClientAlarmEventUrl(unsigned int idAlarm, unsigned int uPulseNo, unsigned int idLinkCamera,
                                   const QString& strUrl, time_t tTrigger);
    void SignalAlarmStatusChanged(bool bStart);

public slots:
    void OnClientAlarmEvent(QObject* pEvent);

private:
    CKorvaneListener();
};

} // namespace KorvanePlugin
