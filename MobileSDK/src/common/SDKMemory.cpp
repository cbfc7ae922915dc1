#include "common/SDKMemory.h"

#include <cstdlib>

void* DefaultAllocator_Alloc(size_t size)
{
    return std::calloc(1, size == 0 ? 1 : size);
}

void* DefaultAllocator_Realloc(void* block, size_t size)
{
    return std::realloc(block, size == 0 ? 1 : size);
}

void DefaultAllocator_Free(void* block)
{
    std::free(block);
}

msdk_AllocFunction msdk_Alloc = &DefaultAllocator_Alloc;
msdk_ReallocFunction msdk_Realloc = &DefaultAllocator_Realloc;
msdk_FreeFunction msdk_Free = &DefaultAllocator_Free;

namespace MobileSDKAPI
{
namespace MemManager
{
const void* GetIosAllocator()
{
    return nullptr;
}
} // namespace MemManager
} // namespace MobileSDKAPI
