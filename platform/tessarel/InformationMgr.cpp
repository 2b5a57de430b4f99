/*
 * Turns the host's notices into a record and, where widgets can be shown, a visible popup or
 * message box. Each public method records first and displays second, so the record is complete
 * even when nothing appears on screen. Event information is only recorded.
 */
#include "InformationMgr.h"
#include "NoticePopup.h"
#include "Simulation.h"

#include <QApplication>
#include <QMessageBox>

namespace Tessarel {

namespace {
constexpr int kNoticeLifeMs = 4000;

void Popup(const QString& strText, QWidget* pParent, int iLifeMs = kNoticeLifeMs)
{
    // The cast gives null when there is no application object or only a non-GUI one; creating a
    // widget then would abort the process.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !Simulation::WidgetsShown())
        return;
    (new CNoticePopup(strText, pParent, iLifeMs))->show();
}

void Box(QMessageBox::Icon icon, const QString& strTitle, const QString& strText, QWidget* pParent)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !Simulation::WidgetsShown())
        return;
    // Not modal: the host's boxes never stop the alarm flow.
    auto* pBox = new QMessageBox(icon, strTitle, strText, QMessageBox::Ok, pParent);
    // No pointer to the box is kept, so it has to delete itself on closing; without a parent it
    // would otherwise leak.
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setModal(false);
    pBox->show();
}
} // namespace

CInformationMgr* CInformationMgr::Instance()
{
    static CInformationMgr mgr;
    return &mgr;
}

void CInformationMgr::ShowInformationAtScreenRightBottom(const QString& strText, QWidget* pParent,
                                                         bool bKeep, bool /*bWarning*/, bool /*bClickable*/)
{
    Simulation::RecordNotice({Simulation::NoticeKind::RightBottom, strText, pParent});
    // A kept notice still expires, after 15 seconds instead of 4.
    Popup(strText, pParent, bKeep ? 15000 : kNoticeLifeMs);
}

void CInformationMgr::ShowInfoAtRightBottomANDAddEvent(const QString& strText, QWidget* pParent)
{
    Simulation::RecordNotice({Simulation::NoticeKind::RightBottomAndEvent, strText, pParent});
    Popup(strText, pParent);
}

void CInformationMgr::ShowEventInformation(const QString& strText)
{
    Simulation::RecordNotice({Simulation::NoticeKind::Event, strText, nullptr});
}

void CInformationMgr::ShowLastErrorInfo(const QString& strErrorText, const QString& strCameraName,
                                        const QString& strOperation, QWidget* pParent)
{
    // The three texts are filled in one pass, so a "%1" inside a camera name is not replaced
    // again. "Gate", "Snapshot" and "timeout" give "Gate Snapshot: timeout".
    const QString strText = QStringLiteral("%1 %2: %3").arg(strCameraName, strOperation, strErrorText);
    Simulation::RecordNotice({Simulation::NoticeKind::ErrorBox, strText, pParent});
    Box(QMessageBox::Warning, strOperation, strText, pParent);
}

void CInformationMgr::ShowSnapshotAtScreenRightBottom(const QString& strPicturePath, QWidget* pParent)
{
    Simulation::RecordNotice({Simulation::NoticeKind::Snapshot, strPicturePath, pParent});
    // The popup receives the path as its text; the picture file is not opened here.
    Popup(strPicturePath, pParent);
}

void CInformationMgr::ShowMessageInfo(const QString& strTitle, const QString& strText, QWidget* pParent)
{
    // Only the text is recorded; the title appears in the box alone.
    Simulation::RecordNotice({Simulation::NoticeKind::MessageBox, strText, pParent});
    Box(QMessageBox::Information, strTitle, strText, pParent);
}

} // namespace Tessarel
