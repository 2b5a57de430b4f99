/*
 * Checks the host's tool bar record at compile time and makes it known to Qt for queued signals.
 */
#include "ToolbarStruct.h"

#include <type_traits>

namespace CalyxPlayWindow {

static_assert(std::is_trivially_copyable<ToolbarStruct>::value, "the tool bar record is copied byte for byte");
// With twelve buttons this is 12 * (4 + 1) = 60 bytes, a multiple of 4, so no tail padding is
// added.
static_assert(sizeof(ToolbarStruct) == ToolbarStruct::kButtonCount * (sizeof(int32_t) + sizeof(uint8_t)),
              "twelve orders followed by twelve flags, no padding");

void RegisterToolbarStruct()
{
    // Under each name a signal may spell it with.
    static const int s_ids[] = {qRegisterMetaType<ToolbarStruct>("ToolbarStruct"),
                                qRegisterMetaType<ToolbarStruct>("CalyxPlayWindow::ToolbarStruct"),
                                qRegisterMetaType<ToolbarStruct>()};
    Q_UNUSED(s_ids)
}

} // namespace CalyxPlayWindow
