#pragma once

#include <string>

namespace Corvel {
namespace FileUtil {

// The host executable's directory, UTF-8, ending with '/'.
std::string GetCurExeDirUtf8();

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

} // namespace FileUtil
} // namespace Corvel
