#pragma once

#include <QStandardItemModel>

namespace CalyxGUIToolkit {

// The toolkit's item model for its tables and trees: a QStandardItemModel whose
// rows can be dropped from a signal while the header stays as it is.
class CStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CStandardItemModel(QObject* pParent = nullptr);

public slots:
    // Removes every top-level row (and with them their children); columns and
    // header data are kept.
    void OnRemoveAllRows();
};

} // namespace CalyxGUIToolkit
