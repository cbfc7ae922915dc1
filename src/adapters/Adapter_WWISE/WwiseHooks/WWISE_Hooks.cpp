#include "adapters/Adapter_WWISE/WwiseHooks/WWISE_Hooks.h"

#include "core/memory/Memory.h"

namespace ZOR
{
namespace Wwise
{
void* Hooks::allocHook(size_t size)
{
    return new (MemoryId::mId_Audio) u8[size];
}

void Hooks::freeHook(void* block)
{
    delete[] static_cast<u8*>(block);
}

void Hooks::logHook(u32 code, const char* message, u32 level, u32 playingId, u64 gameObject)
{
    (void)code, (void)message, (void)level, (void)playingId, (void)gameObject;
}

void Hooks::assertHook(const char* expression, const char* file, i32 line)
{
    (void)expression, (void)file, (void)line;
}
} // namespace Wwise
} // namespace ZOR
