#include "core/thread/LoadingLockstep.h"

#include "core/log/Log.h"

#include <atomic>

namespace ZOR
{
namespace
{
std::atomic<bool> g_enabled{false};
} // namespace

void LoadingLockstep::setEnabled(bool enabled)
{
    g_enabled.store(enabled, std::memory_order_relaxed);
}

bool LoadingLockstep::isEnabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

void LoadingLockstep::reportTimeOut(const char* what)
{
    ZOR_LOG_ERROR("lockstep loading: %s is still busy after %u ms; the frame goes on without it", what, MaxWaitMs);
}
} // namespace ZOR
