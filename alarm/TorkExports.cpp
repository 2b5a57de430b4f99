// The runtime's inline lock methods belong to the library's exported interface,
// beside the Qt entry points; including the header emits and exports them.
#include <tork/Tork.h>
