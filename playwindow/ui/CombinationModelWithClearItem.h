#pragma once

#include <calyxguitoolkit/CombinationModel.h>

class QStandardItemModel;

namespace CalyxPlayWindow {

// A one-column combination model whose first row is "Clear" (ClearRole holds
// "Clear"); the models added later follow it.
class CCombinationModelWithClearItem : public CalyxGUIToolkit::CCombination_Model
{
    Q_OBJECT
public:
    static constexpr int ClearRole = Qt::UserRole + 1; // 257
    static const char* const kClearValue;

    explicit CCombinationModelWithClearItem(QObject* pParent = nullptr);

private:
    QStandardItemModel* m_pClearModel = nullptr;
};

} // namespace CalyxPlayWindow
