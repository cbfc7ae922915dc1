#include "core/memory/slotAllocatorManager.h"

namespace ZOR
{
slotAllocatorManager* slotAllocatorManager::s_instance = nullptr;

void slotAllocatorManager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}
} // namespace ZOR
