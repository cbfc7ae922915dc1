#pragma once

#include "core/types.h"

// Particle generators. The shared pool that every generator draws its
// particles from is created at start-up and freed by the registry at
// shutdown; the frame flushes the generators' work once per world update.
// The generators themselves come with the particle components; the pool
// holds its fixed block of particle records.

namespace ZOR
{
class ZOR_ParticleGenerator
{
public:
    // Particles the pool holds.
    static constexpr u32 POOL_PARTICLE_COUNT = 4096;

    // Creates the pool (a second call keeps the first one). False when the
    // block cannot be allocated.
    static bool initPool();
    // Frees the pool. Does nothing when there is none.
    static void freePool();
    // Flushes the generators' work of the frame.
    static void FlushGenerators();

    static bool isPoolCreated() { return s_pool != nullptr; }
    static u32 getFlushCount() { return s_flushCount; }

private:
    static void* s_pool;
    static u32 s_flushCount;
};
} // namespace ZOR
