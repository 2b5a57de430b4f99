#pragma once

#include <QSlider>

namespace CalyxGUIToolkit {

// The toolkit's slider: horizontal by default, hand cursor, styled by the host's sheets.
class CSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CSlider(QWidget* pParent = nullptr);
    explicit CSlider(Qt::Orientation eOrientation, QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
