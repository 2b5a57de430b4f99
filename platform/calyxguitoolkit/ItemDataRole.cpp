/*
 * Registers the role enum once, through a local static set on the first call.
 */
#include "ItemDataRole.h"

namespace CalyxGUIToolkit {

void RegisterItemDataRoleMetaType()
{
    static const int s_iType = qRegisterMetaType<CItemDataRole>("CalyxGUIToolkit::CItemDataRole");
    Q_UNUSED(s_iType);
}

} // namespace CalyxGUIToolkit
