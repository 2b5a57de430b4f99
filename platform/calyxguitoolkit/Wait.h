#pragma once

namespace CalyxGUIToolkit {

// Runs the event loop for iMs milliseconds: input, timers and deletions go on
// meanwhile, so a caller must not assume its objects survive the wait.
void qWait(int iMs);

} // namespace CalyxGUIToolkit
