#pragma once
#include <QWidget>
namespace KorvanePlugin {
class CCurrentAlarmShowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCurrentAlarmShowWidget(QWidget* pParent = nullptr) : QWidget(pParent) {}
};
}
