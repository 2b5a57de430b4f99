#pragma once
// The stream-key check live view and playback share: a random text and the hash of its
// start with the camera's key go to the device, which answers a wrong key with 1111.

#include <string>

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

// SHA-256 of strSource as lower-case hex into strTarget; false when hashing failed.
using StreamKeyHash = bool (*)(std::string& strTarget, const std::string& strSource);

// True only when the device supports the check and rejects the camera's stream key.
bool IsStreamKeyRejected(calyxdesk::ICamera* pCamera, StreamKeyHash pfnHash);

} // namespace CalyxPlayWindow
