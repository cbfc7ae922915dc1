#include "core/container/SmartPtr.h"

#include <thread>

namespace ZOR
{
RefCountedObject::~RefCountedObject() = default;

void RefCountedObject::deleteSmartPointable()
{
    delete this;
}

namespace Private
{
namespace
{
struct alignas(64) SpinLock
{
    std::atomic<bool> locked{false};
};

constexpr u32 LockCount = 64;
SpinLock g_locks[LockCount];

SpinLock& lockOf(const void* slot)
{
    uPtr a = reinterpret_cast<uPtr>(slot);
    a ^= a >> 17;
    a *= 0x9E3779B97F4A7C15ull;
    return g_locks[(a >> 32) % LockCount];
}
} // namespace

void smartPtrLock(const void* slot)
{
    SpinLock& lock = lockOf(slot);
    u32 spins = 0;
    while (lock.locked.exchange(true, std::memory_order_acquire))
    {
        while (lock.locked.load(std::memory_order_relaxed))
        {
            if (++spins > 64)
            {
                std::this_thread::yield();
                spins = 0;
            }
        }
    }
}

void smartPtrUnlock(const void* slot)
{
    lockOf(slot).locked.store(false, std::memory_order_release);
}
} // namespace Private
} // namespace ZOR
