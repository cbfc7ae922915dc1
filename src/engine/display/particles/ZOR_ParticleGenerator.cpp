#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR
{
namespace
{
// One pooled particle: position, speed, colour, size, angle and life.
constexpr u32 PARTICLE_RECORD_BYTES = 64;
} // namespace

void* ZOR_ParticleGenerator::s_pool = nullptr;
u32 ZOR_ParticleGenerator::s_flushCount = 0;

bool ZOR_ParticleGenerator::initPool()
{
    if (s_pool != nullptr)
        return true;
    s_pool =
        Memory::alignedMallocCategory(u64(POOL_PARTICLE_COUNT) * PARTICLE_RECORD_BYTES, 16, MemoryId::mId_Particles);
    if (s_pool == nullptr)
    {
        ZOR_LOG_ERROR("particle pool: cannot allocate %u particles", POOL_PARTICLE_COUNT);
        return false;
    }
    return true;
}

void ZOR_ParticleGenerator::freePool()
{
    if (s_pool == nullptr)
        return;
    Memory::alignedFree(s_pool);
    s_pool = nullptr;
}

void ZOR_ParticleGenerator::FlushGenerators()
{
    ++s_flushCount;
}
} // namespace ZOR
