#include "KorvaneUI.h"
#include "ui/CurrentAlarmDealMainFrame.h"

#include <calyxguitoolkit/File.h>

namespace KorvanePlugin {

CKorvaneUI::CKorvaneUI() : m_pMainFrame(new CCurrentAlarmDealMainFrame(nullptr))
{
    // The second sheet replaces the first: the frame ends with the playback look.
    m_pMainFrame->setStyleSheet(
        CalyxGUIToolkit::CFile::ReadAll(QStringLiteral(":/CalyxDesk/Qss/Qss/PanelyxPlugin/PanelyxPlugin.qss")));
    m_pMainFrame->setStyleSheet(
        CalyxGUIToolkit::CFile::ReadAll(QStringLiteral(":/CalyxDesk/Qss/Qss/Rewindor/Rewindor.qss")));
}

CKorvaneUI::~CKorvaneUI() { delete m_pMainFrame; }

calyxdesk::IAbstractWidget* CKorvaneUI::GetAbstractWidget() { return m_pMainFrame; }

} // namespace KorvanePlugin
