#include "AbstractDrawDelegate.h"

#include <QMetaType>

namespace CalyxPlayWindow {

CAbstractDrawDelegate::CAbstractDrawDelegate(QObject* pParent) : QObject(pParent)
{
    // The shapes are queued to the playback controller.
    qRegisterMetaType<QVector<Sonivar::Sharp>>("QVector<Sonivar::Sharp>");
}

CAbstractDrawDelegate::~CAbstractDrawDelegate() = default;

} // namespace CalyxPlayWindow
