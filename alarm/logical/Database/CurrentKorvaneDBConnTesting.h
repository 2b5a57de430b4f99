#pragma once
// For tests only: module code never includes this header.

namespace KorvanePlugin {
namespace Testing {

// Closes the module's connection and opens it again on the file of the data
// directory set now. No other thread may be using the connection.
void ReopenCurrentKorvaneDB();

} // namespace Testing
} // namespace KorvanePlugin
