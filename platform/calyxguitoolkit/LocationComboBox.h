#pragma once

#include <calyxguitoolkit/ComboBox.h>

#include <QPointer>

class QAbstractItemModel;

namespace CalyxGUIToolkit {

class CFilterViewContainer;

// A combo box that picks a place in a model of its own (a tree, say) shown
// in a pop-up container, while its own item list holds only what the box
// displays. Without a container it behaves as a plain combo box.
class CLocationComboBox : public CComboBox
{
    Q_OBJECT
public:
    CLocationComboBox(QWidget* pParent, bool bEditable);

    virtual void SetLocationModel(QAbstractItemModel* pModel);
    QAbstractItemModel* LocationModel() const;

    // Takes the container (the box becomes its owner when it has no parent).
    void SetViewContainer(CFilterViewContainer* pContainer);
    CFilterViewContainer* GetViewContainer() const;
    // The pop-up's size; a width of -1 follows the box's width.
    void SetViewSize(int iWidth, int iHeight);

    bool IsPopupVisible() const;

    void showPopup() override;
    void hidePopup() override;

private:
    QPointer<QAbstractItemModel> m_pLocationModel;
    CFilterViewContainer* m_pContainer = nullptr;
    int m_iViewWidth = -1;
    int m_iViewHeight = 300;
};

} // namespace CalyxGUIToolkit
