#include "PlaybackEditTag.h"

#include "EditTagFileModel.h"
#include "ui_PlaybackEditTag.h"

#include <controller/Playback/SearchLabelFileController.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TableView.h>
#include <calyxguitoolkit/TagEditDialog.h>
#include <calyxguitoolkit/TextConvert.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

namespace CalyxPlayWindow {

CPlaybackEditTag::CPlaybackEditTag(CSearchLabelFileController* pTagController, QWidget* pParent)
    : CalyxGUIToolkit::CBaseDialogWithBottom(pParent)
    , m_pUi(std::make_unique<Ui::CPlaybackEditTagClass>())
    , m_pTagController(pTagController)
{
    m_pUi->setupUi(GetSetupWidget());
    SetTitle(tr("Edit Tag"));
    SetCloseButtonVisible(true);
    SetOKBtnVisible(false);
    // The action cells are icons; the delegate draws them and finds the one clicked.
    m_pUi->m_pViewLog->setItemDelegate(new CalyxGUIToolkit::CTableDelegate(m_pUi->m_pViewLog));
    m_pUi->m_pViewLog->setModel(new CEditTagFileModel(pTagController, m_pUi->m_pViewLog));
    resize(kDialogWidth, kDialogHeight);
    OnUpdateTitle();
    connect(m_pUi->m_pViewLog, &CalyxGUIToolkit::CTableView::SignalClicked, this, &CPlaybackEditTag::OnClickAction);
    if (pTagController) {
        connect(pTagController, &CAbstractSearchFileController::SignalSearchFileStart, this,
                &CPlaybackEditTag::OnUpdateTitle);
        connect(pTagController, &CAbstractSearchFileController::SignalClearSearch, this,
                &CPlaybackEditTag::OnUpdateTitle);
    }
}

CPlaybackEditTag::~CPlaybackEditTag() = default;

CalyxGUIToolkit::CTableView* CPlaybackEditTag::GetTableView() const
{
    return m_pUi->m_pViewLog;
}

void CPlaybackEditTag::OnUpdateTitle()
{
    m_strCameraName.clear();
    if (m_pTagController && m_pTagController->GetCamera())
        m_strCameraName = CalyxGUIToolkit::ConvertToUnicode(m_pTagController->GetCamera()->GetCameraName());
    QString strTitle = tr("Edit Tag");
    if (!m_strCameraName.isEmpty())
        strTitle += QLatin1Char('(') + m_strCameraName + QLatin1Char(')');
    SetTitle(strTitle);
}

void CPlaybackEditTag::OnClickAction(const QModelIndex& miIndex)
{
    const QAbstractItemModel* pModel = miIndex.model();
    if (!pModel)
        return;
    const int iCode = pModel->headerData(miIndex.column(), Qt::Horizontal, CBaseFileModel::kColumnCodeRole).toInt();
    switch (iCode) {
    case CBaseFileModel::kEditColumn:
        EditTag(miIndex);
        break;
    case CBaseFileModel::kDeleteColumn:
        DeleteTag(miIndex);
        break;
    case CBaseFileModel::kLocatingColumn:
        emit SignalSetPlaybackTime(time_t(miIndex.data(CBaseFileModel::kLocateTimeRole).toLongLong()));
        break;
    default:
        break;
    }
}

void CPlaybackEditTag::EditTag(const QModelIndex& miIndex)
{
    const auto* pModel = qobject_cast<const CEditTagFileModel*>(miIndex.model());
    if (!pModel)
        return;
    // The rename goes to the current row: make it the row clicked.
    m_pUi->m_pViewLog->setCurrentIndex(miIndex);
    const int iRow = miIndex.row();
    CalyxGUIToolkit::CTagEditDialog dialog(this);
    dialog.SetTagTime(pModel->index(iRow, pModel->GetColumnByCode(CBaseFileModel::kTimeColumn)).data().toString());
    dialog.SetInputText(
        pModel->index(iRow, pModel->GetColumnByCode(CBaseFileModel::kTagNameColumn)).data().toString());
    connect(&dialog, &CalyxGUIToolkit::CTagEditDialog::SignalSaveInput, this, &CPlaybackEditTag::OnModifyName);
    dialog.exec();
}

void CPlaybackEditTag::DeleteTag(const QModelIndex& miIndex)
{
    auto* pModel = qobject_cast<CEditTagFileModel*>(m_pUi->m_pViewLog->model());
    if (!pModel)
        return;
    if (pModel->DeleteLabelFile(uint(miIndex.row())))
        ShowSuccess(QT_TR_NOOP("delete label successful."));
    else
        ShowFailure(QT_TR_NOOP("delete label failed!"));
}

void CPlaybackEditTag::OnModifyName(const QString& strTagTime, const QString& strTagName)
{
    Q_UNUSED(strTagTime)
    auto* pModel = qobject_cast<CEditTagFileModel*>(m_pUi->m_pViewLog->model());
    const int iRow = m_pUi->m_pViewLog->currentIndex().row();
    if (!pModel || iRow < 0)
        return;
    if (pModel->ModifyLabelFile(uint(iRow), CalyxGUIToolkit::ConvertFromUnicode(strTagName)))
        ShowSuccess(QT_TR_NOOP("modify label successful."));
    else
        ShowFailure(QT_TR_NOOP("modify label failed!"));
}

void CPlaybackEditTag::ShowSuccess(const char* pszText)
{
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
        m_strCameraName + QLatin1Char(' ') + tr(pszText), this, false, false, false);
}

void CPlaybackEditTag::ShowFailure(const char* pszText)
{
    Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(CPublicClientController::Instance()->GetErrorInfo(),
                                                            m_strCameraName, tr(pszText), this);
}

} // namespace CalyxPlayWindow
