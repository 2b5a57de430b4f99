/*
 * Carries the results of a device search from the library's thread to the GUI thread and turns
 * them into signals for the user interface. OnSearchNotify copies each notification into an event
 * and emits it; OnSearchFileEvent receives it on the controller's own thread, updates the
 * searching flag and emits the matching signals. An interrupted, failed or successful search ends
 * with SignalSearchFileComplete, so a receiver can tidy up in one place. A search refused at once
 * sends the same signals through ReportRefusedSearch, without an event.
 */
#include "AbstractSearchFileController.h"

#include <calyxguitoolkit/TextConvert.h>
#include <retrova/NotifyInfo.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace CalyxPlayWindow {

CAbstractSearchFileController::CAbstractSearchFileController(QObject* pParent) : QObject(pParent)
{
    // A queued signal stores its arguments in the receiver's event queue, which Qt can do only for
    // types known to its meta-type system.
    qRegisterMetaType<CSearchFileEvent>("CSearchFileEvent");
    connect(this, &CAbstractSearchFileController::SignalSearchFileEvent, this,
            &CAbstractSearchFileController::OnSearchFileEvent, Qt::AutoConnection);
}

CAbstractSearchFileController::~CAbstractSearchFileController() = default;

void CAbstractSearchFileController::OnSearchNotify(const Retrova::SearchNotifyInfo* pInfo)
{
    emit SignalSearchFileEvent(CSearchFileEvent(pInfo));
}

void CAbstractSearchFileController::OnSearchFileEvent(const CSearchFileEvent& eventSearchFile)
{
    switch (eventSearchFile.GetType()) {
    case kSearchStarted:
        emit SignalSearchFileStart();
        break;
    // The flag is cleared before the signals, so a slot that asks IsSearching already gets false.
    // The failed and succeeded cases keep the same order.
    case kSearchInterrupted:
        m_bSearching = false;
        emit SignalSearchFileInterrupt();
        emit SignalSearchFileComplete();
        break;
    case kSearchFailed: {
        m_bSearching = false;
        emit SignalSearchFileFailed();
        emit SignalSearchFileComplete();
        const QString strError = CPublicClientController::Instance()->GetErrorInfoByCode(
            eventSearchFile.GetErrorModule(), eventSearchFile.GetErrorCode());
        const QString strCameraName = CalyxGUIToolkit::ConvertToUnicode(eventSearchFile.GetCameraInfo().strCameraName);
        Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(strError, strCameraName, GetFailedText(),
                                                                TopLevelWindow());
        break;
    }
    case kSearchSucceeded:
        m_bSearching = false;
        emit SignalSearchFileSucc();
        emit SignalSearchFileComplete();
        break;
    // The skylet notices leave the searching flag alone and send no complete signal: they do not
    // end a search.
    case kSkyletPlayError:
        emit SignalSkyletPlay(kSkyletError, eventSearchFile.GetErrorModule(), eventSearchFile.GetErrorCode());
        break;
    case kSkyletPlayNotice1:
        emit SignalSkyletPlay(kSkyletNotice1, 0, 0);
        break;
    case kSkyletPlayNotice2:
        emit SignalSkyletPlay(kSkyletNotice2, 0, 0);
        break;
    default:
        break;
    }
}

bool CAbstractSearchFileController::CheckPlaybackRight(const calyxdesk::CameraStruct& record) const
{
    return m_permission.CheckPlaybackRight(record, TopLevelWindow(), true);
}

void CAbstractSearchFileController::ReportRefusedSearch(const QString& strCameraName)
{
    Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(CPublicClientController::Instance()->GetErrorInfo(),
                                                            strCameraName, GetFailedText(), TopLevelWindow());
    emit SignalSearchFileStart();
    emit SignalSearchFileFailed();
    emit SignalSearchFileComplete();
}

void CAbstractSearchFileController::DeliverQueuedNotifications()
{
    // Restricting the call to MetaCall runs the pending queued slot calls of this object at once
    // and leaves its other posted events in the queue.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

QWidget* CAbstractSearchFileController::TopLevelWindow() const
{
    // The search starts at the parent because the controller itself is no widget. Without a widget
    // among the ancestors the active window is used, which is null when the application has no
    // focus.
    for (QObject* pObject = parent(); pObject; pObject = pObject->parent()) {
        if (pObject->isWidgetType())
            return static_cast<QWidget*>(pObject)->window();
    }
    return QApplication::activeWindow();
}

} // namespace CalyxPlayWindow
