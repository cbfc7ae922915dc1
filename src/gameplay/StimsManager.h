#pragma once

#include "core/types.h"

// The stims (gameplay stimuli: hits, touches, triggers sent between actors
// through shapes). The registry creates the manager and the world manager
// updates it after the particle flush. Stims come with the gameplay
// components; the manager counts its updates.
//
// Inline only: the engine's registry creates and deletes it.

namespace ZOR
{
class StimsManager
{
public:
    StimsManager() = default;

    void update(f32 dt)
    {
        (void)dt;
        ++m_updateCount;
    }

    u32 getUpdateCount() const { return m_updateCount; }

private:
    u32 m_updateCount = 0;
};
} // namespace ZOR
