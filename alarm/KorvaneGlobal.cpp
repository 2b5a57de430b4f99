/*
 * Defines the one string that the check and import share.
 */
#include "KorvaneGlobal.h"

namespace KorvanePlugin {

const std::string kDatabaseName = "CurrentKorvane";

} // namespace KorvanePlugin
