#pragma once
#include <QFrame>
namespace KorvanePlugin {
class CCIDAlarmHistoryWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CCIDAlarmHistoryWidget(QWidget* pParent = nullptr) : QFrame(pParent) {}
};
}
