/*
 * A combo box whose pop-up can be replaced by a container with its own view and model. The model
 * and the container may be set in either order: whichever comes second joins the two. Showing and
 * hiding go to the container when there is one, and to the plain combo box otherwise.
 */
#include "LocationComboBox.h"

#include "FilterViewContainer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>

namespace CalyxGUIToolkit {

CLocationComboBox::CLocationComboBox(QWidget* pParent, bool bEditable) : CComboBox(pParent)
{
    setEditable(bEditable);
}

void CLocationComboBox::SetLocationModel(QAbstractItemModel* pModel)
{
    m_pLocationModel = pModel;
    if (m_pContainer != nullptr && m_pContainer->GetView() != nullptr)
        m_pContainer->GetView()->setModel(pModel);
}

QAbstractItemModel* CLocationComboBox::LocationModel() const
{
    return m_pLocationModel.data();
}

void CLocationComboBox::SetViewContainer(CFilterViewContainer* pContainer)
{
    if (pContainer == m_pContainer)
        return;
    // The replaced container is deleted whatever its parent, so callers must not keep a pointer to
    // it.
    delete m_pContainer;
    m_pContainer = pContainer;
    if (m_pContainer == nullptr)
        return;
    // The flags are passed on because setParent without them clears the window type, and a pop-up
    // frame would become an embedded child.
    if (m_pContainer->parent() == nullptr)
        m_pContainer->setParent(this, m_pContainer->windowFlags());
    m_pContainer->hide();
    // The model is held by a QPointer, which turns null if the model was destroyed in the
    // meantime.
    if (m_pLocationModel && m_pContainer->GetView() != nullptr)
        m_pContainer->GetView()->setModel(m_pLocationModel.data());
}

CFilterViewContainer* CLocationComboBox::GetViewContainer() const
{
    return m_pContainer;
}

void CLocationComboBox::SetViewSize(int iWidth, int iHeight)
{
    m_iViewWidth = iWidth;
    m_iViewHeight = iHeight;
}

bool CLocationComboBox::IsPopupVisible() const
{
    return m_pContainer != nullptr && m_pContainer->isVisible();
}

void CLocationComboBox::showPopup()
{
    if (m_pContainer == nullptr) {
        CComboBox::showPopup();
        return;
    }
    const int iWidth = m_iViewWidth < 0 ? width() : m_iViewWidth;
    QPoint ptTopLeft = mapToGlobal(QPoint(0, height()));
    // Open above the box when there is no room below it.
    if (const QScreen* pScreen = QGuiApplication::screenAt(ptTopLeft)) {
        const QRect rcScreen = pScreen->availableGeometry();
        // QRect::bottom() is one less than top plus height, hence the + 1. On a screen 1040 high,
        // a box spanning y 776 to 800 with a 300-high view would need 1100, so the view opens at
        // 776 - 300 = 476.
        if (ptTopLeft.y() + m_iViewHeight > rcScreen.bottom() + 1)
            ptTopLeft.setY(mapToGlobal(QPoint(0, 0)).y() - m_iViewHeight);
    }
    m_pContainer->setGeometry(QRect(ptTopLeft, QSize(iWidth, m_iViewHeight)));
    m_pContainer->show();
    m_pContainer->raise();
    if (m_pContainer->GetView() != nullptr)
        m_pContainer->GetView()->setFocus();
}

void CLocationComboBox::hidePopup()
{
    if (m_pContainer != nullptr)
        m_pContainer->hide();
    CComboBox::hidePopup();
}

} // namespace CalyxGUIToolkit
