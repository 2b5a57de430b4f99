/*
 * Filters the host's alarm events down to CID pulses and sends each on as a pooled event. The
 * first Instance call builds the listener, whose constructor connects it to the host's controller;
 * from then on the controller's signals drive it. An accepted alarm gets its linkage settings and
 * a record copied from the host's event, is emitted, and is then freed.
 */
#include "KorvaneListener.h"

#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "listener/CIDAlarmInfoEvent.h"

#include <calyxdesk/IAbstractDevice.h>
#include <tessarel/ClientAlarmEventPool.h>
#include <tessarel/PublicClientController.h>

#include <QMetaType>
#include <QMutex>

#include <atomic>
#include <memory>

namespace KorvanePlugin {

namespace {

constexpr int kCIDAlarmType = 1600;

static_assert(sizeof(time_t) == 8, "time_t travels as the 64-bit integer type");

} // namespace

CKorvaneListener* CKorvaneListener::Instance()
{
    static std::atomic<CKorvaneListener*> s_pReady{nullptr};
    static std::unique_ptr<CKorvaneListener> s_pOwner;
    // Once the listener exists, this acquire load is enough and the mutex is not touched.
    CKorvaneListener* pListener = s_pReady.load(std::memory_order_acquire);
    if (pListener == nullptr) {
        static QMutex s_mutex;
        QMutexLocker lock(&s_mutex);
        pListener = s_pReady.load(std::memory_order_relaxed);
        if (pListener == nullptr) {
            s_pOwner.reset(new CKorvaneListener);
            pListener = s_pOwner.get();
            // Stored last, so a thread that sees the pointer also sees a fully built listener.
            s_pReady.store(pListener, std::memory_order_release);
        }
    }
    return pListener;
}

CKorvaneListener::CKorvaneListener()
{
    // Registered under the name the signal's signature uses, so that Qt can carry the argument
    // through a queued connection.
    qRegisterMetaType<time_t>("time_t");
    CPublicClientController* pController = CPublicClientController::Instance();
    connect(pController, &CPublicClientController::SignalClientAlarmEvent, this,
            &CKorvaneListener::OnClientAlarmEvent);
    // Signal to signal: the URL report is passed on unchanged.
    connect(pController, &CPublicClientController::SignalClientAlarmEventUrl, this,
            &CKorvaneListener::SignalClientAlarmEventUrl);
}

CKorvaneListener::~CKorvaneListener() = default;

void CKorvaneListener::OnClientAlarmEvent(QObject* pObject)
{
    // The cast gives null for a null object as well as for one of another type.
    const auto* pAlarm = qobject_cast<const Tessarel::CClientAlarmEventPool*>(pObject);
    if (pAlarm == nullptr || !pAlarm->GetFirstCIDAlarmStatus())
        return;
    if (pAlarm->GetAlarmType() != kCIDAlarmType || !pAlarm->IsAlarmPulse())
        return;

    // Declared outside the try block so that the event outlives it and lasts through the emission.
    std::unique_ptr<CCIDAlarmInfoEvent> pEvent;
    try {
        const std::string strGUID = pAlarm->GetAbstractDeviceGUID();
        const std::string strCIDCode = pAlarm->GetCIDCode();

        AlarmLinkageRecord linkage;
        CPublicClientController* pController = CPublicClientController::Instance();
        const int iEventType = pController->AlarmTypeToEventType(kCIDAlarmType);
        if (!strGUID.empty()) {
            calyxdesk::IAbstractDevice* pDevice = pController->GetIDeviceByGUID(strGUID);
            // With no GUID, no device or state -1 the linkage keeps its defaults, but the alarm is
            // still sent.
            if (pDevice != nullptr && pDevice->GetDeviceState() != -1) {
                // An event with a CID code gets these five actions at once; without one, the
                // device's own settings for the event type decide.
                if (!strCIDCode.empty()) {
                    linkage.bLinkage = true;
                    linkage.bShowVideo = true;
                    linkage.bPopupMap = true;
                    linkage.bSound = true;
                    linkage.bMail = true;
                } else {
                    pDevice->FillAlarmLinkage(linkage, iEventType);
                }
            }
        }

        pEvent.reset(new CCIDAlarmInfoEvent(CIDAlarmRecord::FromClientAlarmEvent(*pAlarm), linkage, 1));
        pEvent->SetCIDCode(strCIDCode);
        pEvent->SetTexts(QString(), QString());
    } catch (const std::bad_alloc& e) {
        // Drop this one alarm; nothing may escape into the host's event loop.
        try {
            // Building the message allocates too and may throw again, hence the inner try.
            KORVANE_LOG_ERROR(std::string("CID alarm dropped: ") + e.what());
        } catch (...) {
        }
        return;
    }

    // Receivers run now, on this thread; the event is freed once, here, after
    // all of them (a second page's model must not free it again).
    emit SignalAlarmInfoEvent(pEvent.get());
}

} // namespace KorvanePlugin
