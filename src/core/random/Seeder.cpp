#include "core/random/Seeder.h"

#include <cstring>
#include <ctime>

namespace ZOR
{
// The shared generator is meant for the main thread, but a draw from another
// thread must not be undefined behaviour: the state is read and written with
// relaxed atomic accesses (plain loads and stores on the usual targets). Two
// threads drawing at the same moment may then draw the same value.

Seeder::Seeder()
{
    const u32 now = static_cast<u32>(std::time(nullptr));
    m_seed = now;
    m_state = now;
}

void Seeder::setSeed(u32 seed)
{
    m_seed = seed;
    setState(seed);
}

void Seeder::setState(u32 state)
{
    __atomic_store_n(&m_state, state, __ATOMIC_RELAXED);
}

u32 Seeder::getState() const
{
    return __atomic_load_n(&m_state, __ATOMIC_RELAXED);
}

u32 Seeder::getU32()
{
    const u32 state = nextState(getState());
    setState(state);
    return state;
}

f32 Seeder::unitFloatFromState(u32 state)
{
    const u32 bits = 0x3F800000u | (state >> 9);
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}

f32 Seeder::getFloat()
{
    return unitFloatFromState(getU32());
}

f32 Seeder::getFloat(f32 min, f32 max)
{
    return min + (max - min) * getFloat();
}

Seeder& Seeder::getSharedSeeder()
{
    static Seeder shared;
    return shared;
}
} // namespace ZOR
