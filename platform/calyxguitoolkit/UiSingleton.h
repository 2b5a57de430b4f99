#pragma once

namespace CalyxGUIToolkit {

// Base of the toolkit's process-wide UI objects. Each class makes its own
// instance on first use and keeps it until process exit.
template <typename T>
class CUiSingleton
{
public:
    virtual ~CUiSingleton() = default;

protected:
    CUiSingleton() = default;
    CUiSingleton(const CUiSingleton&) = delete;
    CUiSingleton& operator=(const CUiSingleton&) = delete;
};

} // namespace CalyxGUIToolkit
