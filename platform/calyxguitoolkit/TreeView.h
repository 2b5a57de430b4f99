#pragma once

#include <QTreeView>

namespace CalyxGUIToolkit {

// The toolkit's tree: uniform rows, no editing, rows drawn by the sheets.
class CTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CTreeView(QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
