#pragma once

#include <QMetaType>

#include <array>
#include <cstdint>

namespace calyxdesk {

// The host's custom play-window tool bar: the buttons' order, then one flag per button.
// Copied byte for byte.
struct ToolbarStruct
{
    static constexpr int kButtonCount = 12;

    std::array<int32_t, kButtonCount> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::array<uint8_t, kButtonCount> flags{0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0};
};

} // namespace calyxdesk

Q_DECLARE_METATYPE(calyxdesk::ToolbarStruct)
