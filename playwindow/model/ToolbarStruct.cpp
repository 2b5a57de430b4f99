#include "ToolbarStruct.h"

#include <type_traits>

namespace CalyxPlayWindow {

static_assert(std::is_trivially_copyable<ToolbarStruct>::value, "the tool bar record is copied byte for byte");
static_assert(sizeof(ToolbarStruct) == ToolbarStruct::kButtonCount * (sizeof(int32_t) + sizeof(uint8_t)),
              "twelve orders followed by twelve flags, no padding");

ToolbarStruct::ToolbarStruct()
    : order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
    , flags{0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0}
{
}

void RegisterToolbarStruct()
{
    static const int s_id = qRegisterMetaType<ToolbarStruct>("ToolbarStruct");
    Q_UNUSED(s_id)
}

} // namespace CalyxPlayWindow
