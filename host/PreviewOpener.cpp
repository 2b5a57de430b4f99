/*
 * Opens a preview by emitting the list view's own click signal, then waits for its frames with two
 * single-shot timers. Open arms a frame hook and the give-up timer; the first painted frame starts
 * the settle timer, whose end reports success.
 */
#include "PreviewOpener.h"

#include <ui/CurrentAlarmShowModel.h>

#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TableView.h>
#include <lumivue/Simulation.h>

#include <QDialog>
#include <QMetaObject>

namespace {
// Compared with the dialog's run-time class name, so renaming that class or its namespace means
// changing this text.
const char kPreviewClass[] = "KorvanePlugin::CAlarmHostPreview";
} // namespace

CPreviewOpener::CPreviewOpener(QObject* pParent)
    : QObject(pParent)
{
    m_giveUp.setSingleShot(true);
    m_giveUp.setInterval(kGiveUpMs);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_giveUp, &QTimer::timeout, this, [this] { emit SignalSettled(false); });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // Stopped first, so that no failure is reported after the success.
        m_giveUp.stop();
        emit SignalSettled(true);
    });
}

CPreviewOpener::~CPreviewOpener()
{
    // The hook's lambda holds this object, so it must go before the object does.
    Lumivue::Simulation::SetFramePaintedHook({});
}

bool CPreviewOpener::Open(QWidget* pPage, int iRow, QString& strError)
{
    auto* pView = pPage ? pPage->findChild<CalyxGUIToolkit::CTableView*>(QStringLiteral("m_pAlarmView")) : nullptr;
    if (!pView || !pView->model() || iRow < 0 || iRow >= pView->model()->rowCount()) {
        strError = QStringLiteral("the live list has no row %1 to preview").arg(iRow);
        return false;
    }
    // The hook runs on the GUI thread; the first frame after opening starts the settle time.
    m_bFramesSeen = false;
    // An earlier opening may have left it running.
    m_settle.stop();
    Lumivue::Simulation::SetFramePaintedHook(
        [this](const Lumivue::Simulation::FramePainted& painted) { OnFramePainted(painted.i64PaintedMs); });
    m_giveUp.start();
    const QModelIndex miIcon = pView->model()->index(iRow, KorvanePlugin::CCurrentAlarmShowModel::ColumnOperation);
    // The hook is set by now, so frames painted during the click count. The dialog is searched for
    // right after, so it must be open when the emit returns.
    emit pView->SignalClicked(miIcon, CalyxGUIToolkit::OperationIcon2Role);
    for (QDialog* pDialog : pPage->findChildren<QDialog*>()) {
        if (qstrcmp(pDialog->metaObject()->className(), kPreviewClass) == 0 && pDialog->isVisible())
            m_pPreview = pDialog;
    }
    if (!m_pPreview) {
        // Leaves no timer or hook behind after a failed opening.
        m_giveUp.stop();
        Lumivue::Simulation::SetFramePaintedHook({});
        strError = QStringLiteral("row %1 opened no preview (no zone or no linked camera)").arg(iRow);
        return false;
    }
    return true;
}

void CPreviewOpener::OnFramePainted(int64_t i64PaintedMs)
{
    Q_UNUSED(i64PaintedMs)
    if (m_bFramesSeen)
        return;
    // Later frames do not restart the settle time.
    m_bFramesSeen = true;
    // Queued: the hook may be called while the preview library holds its own state.
    QMetaObject::invokeMethod(this, [this] { m_settle.start(); }, Qt::QueuedConnection);
}
