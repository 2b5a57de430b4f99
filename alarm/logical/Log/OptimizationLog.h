#pragma once

#include <functional>

namespace KorvanePlugin {

// Starts a batch when more than 20 tasks wait on the log worker and none is
// pending: a begin task at the front of the queue, a commit task behind the
// tasks waiting now. Run after each post, and by each log task when it has
// run, so that a burst longer than its batch gets the next batch.
void OptimizationLog();

// Runs one write of a log task on the worker. Inside a batch the write is
// also kept until the commit: should the file have been deleted or replaced
// meanwhile, the batch is written again into the file now under the name.
// Outside a batch a replaced file is noticed before the write.
void RunLogWrite(std::function<void()> write);

} // namespace KorvanePlugin
