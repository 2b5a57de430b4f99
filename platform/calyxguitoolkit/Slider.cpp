/*
 * Both constructors end in the one taking an orientation, which sets the cursor.
 */
#include "Slider.h"

namespace CalyxGUIToolkit {

CSlider::CSlider(QWidget* pParent) : CSlider(Qt::Horizontal, pParent)
{
}

CSlider::CSlider(Qt::Orientation eOrientation, QWidget* pParent) : QSlider(eOrientation, pParent)
{
    setCursor(Qt::PointingHandCursor);
}

} // namespace CalyxGUIToolkit
