/*
 * Gives each player the next port number from a process-wide atomic counter starting at 0.
 */
#include "PlayBase.h"

#include <atomic>

namespace Sonivar {

namespace {
std::atomic<int> s_nextPort{0};
}

CPlayBase::CPlayBase()
    : m_iPort(s_nextPort.fetch_add(1))
{
}

CPlayBase::~CPlayBase() = default;

bool CPlayBase::IsSupportFishEyeAndEagleFuc() const
{
    return false;
}

} // namespace Sonivar
