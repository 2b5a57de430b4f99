#pragma once

namespace Corvel {

// Per-thread last error: the module that failed (1 = the device SDK) and its code.
void SetLastError(int module, int code);
void GetLastError(int& module, int& code);
void ClearLastError();

// The same store under the name some callers use (Corvel::Error::SetLastError).
namespace Error {
using Corvel::ClearLastError;
using Corvel::GetLastError;
using Corvel::SetLastError;
} // namespace Error

} // namespace Corvel
