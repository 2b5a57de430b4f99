#pragma once

namespace CalyxGUIToolkit {

// Whether the soft fish-eye and panoramic rendering can run here: the players
// render through the windowing system's raster surfaces, so any running GUI
// application with a screen (offscreen included) answers true.
bool IsContainD3DDLL();

} // namespace CalyxGUIToolkit
