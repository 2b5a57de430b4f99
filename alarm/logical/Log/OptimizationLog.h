#pragma once

namespace KorvanePlugin {

// Starts a batch when more than 20 tasks wait on the log worker and none is
// pending: a begin task at the front of the queue, a commit task behind the
// tasks waiting now. Run after each post, and by each log task when it has
// run, so that a burst longer than its batch gets the next batch.
void OptimizationLog();

} // namespace KorvanePlugin
