#pragma once

namespace Retrova {

// The error module of the playback library in the base library's last-error store.
constexpr int kErrorModule = 3;

enum ErrorCode {
    ERROR_NONE = 0,
    ERROR_INVALID_PARAM = 1,   // a null or empty argument
    ERROR_NOT_ENABLED = 2,     // no camera or files set
    ERROR_NOT_PLAYING = 3,
    ERROR_NO_RECORD = 4,       // nothing recorded at the time asked
    ERROR_BUSY = 5,            // a search or playback already runs
    ERROR_NOT_SUPPORTED = 6,
    ERROR_FILE = 7,            // a file could not be written
};

// Stores the error for the calling thread and returns false.
bool Fail(int iCode, int iModule = kErrorModule);

} // namespace Retrova
