#pragma once

#include "core/types.h"

// The hooks handed to the sound engine: memory, log and assertion.

namespace ZOR
{
namespace Wwise
{
namespace Hooks
{
void* allocHook(size_t size);
// A null block is ignored.
void freeHook(void* block);
// The engine's error-level messages; nothing is done with them.
void logHook(u32 code, const char* message, u32 level, u32 playingId, u64 gameObject);
void assertHook(const char* expression, const char* file, i32 line);
} // namespace Hooks
} // namespace Wwise
} // namespace ZOR
