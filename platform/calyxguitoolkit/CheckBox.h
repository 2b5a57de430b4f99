#pragma once

#include <QCheckBox>

namespace CalyxGUIToolkit {

// The toolkit's check box: a QCheckBox with a hand cursor, styled by the
// page's sheets (indicator images per object name).
class CCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* pParent = nullptr);
    explicit CCheckBox(const QString& strText, QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
