#include "OptElement.h"

// The wiper-status element the PTZ panel keeps.
template class Featrix::OptElement<std::string>;
