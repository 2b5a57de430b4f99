#pragma once

#include <QMetaType>

#include <array>
#include <cstdint>

namespace CalyxPlayWindow {

// The host's custom play-window tool bar: the buttons' order, then one flag per button.
// Copied byte for byte.
struct ToolbarStruct
{
    static constexpr int kButtonCount = 12;

    ToolbarStruct();

    std::array<int32_t, kButtonCount> order;
    std::array<uint8_t, kButtonCount> flags;
};

// Registers the type with Qt's meta-type system once per process.
void RegisterToolbarStruct();

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::ToolbarStruct)
