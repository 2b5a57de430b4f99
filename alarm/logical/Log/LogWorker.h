#pragma once

#include <corvel/MessageLoopWorkThread.h>

namespace KorvanePlugin {

// The alarm-log worker: runs inserts, status updates and batch begin/commit.
Corvel::CMessageLoopWorkThread& LogWorker();

} // namespace KorvanePlugin
