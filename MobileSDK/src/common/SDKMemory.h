#pragma once

#include <cstddef>

// The SDK's memory hooks. Every text or record the SDK documents as "new" is
// allocated with msdk_Alloc (zero-filled) and released by its owner with
// msdk_Free. A host may replace the hooks before msdk_Init.

using msdk_AllocFunction = void* (*)(size_t size);
using msdk_ReallocFunction = void* (*)(void* block, size_t size);
using msdk_FreeFunction = void (*)(void* block);

void* DefaultAllocator_Alloc(size_t size);
void* DefaultAllocator_Realloc(void* block, size_t size);
void DefaultAllocator_Free(void* block);

extern msdk_AllocFunction msdk_Alloc;
extern msdk_ReallocFunction msdk_Realloc;
extern msdk_FreeFunction msdk_Free;

namespace MobileSDKAPI
{
namespace MemManager
{
// The allocator of the SDK's platform objects: null selects the default one.
const void* GetIosAllocator();
} // namespace MemManager
} // namespace MobileSDKAPI
