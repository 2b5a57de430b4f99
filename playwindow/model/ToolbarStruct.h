#pragma once

#include <calyxdesk/ToolbarStruct.h>

namespace CalyxPlayWindow {

// The host's record: the host library hands it over and the play window forwards it.
using ToolbarStruct = calyxdesk::ToolbarStruct;

// Registers the type with Qt's meta-type system once per process.
void RegisterToolbarStruct();

} // namespace CalyxPlayWindow
