#pragma once

namespace Sonivar {

// The error module of the multimedia library in the base library's last-error store.
constexpr int kErrorModule = 4;

enum ErrorCode {
    ERROR_NONE = 0,
    ERROR_INVALID_PARAM = 1, // an empty path, or not a regular file
    ERROR_OPEN = 2,          // the file is not a video the player reads
    ERROR_NO_FRAME = 3,      // no picture could be decoded
    ERROR_WRITE = 4,         // a picture could not be written
    ERROR_NOT_OPEN = 5,
};

} // namespace Sonivar
