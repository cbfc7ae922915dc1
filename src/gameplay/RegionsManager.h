#pragma once

#include "core/types.h"

// The gameplay regions of the loaded maps (areas with a type that actors test
// against). Created and deleted by the engine's registry (inline only for that
// reason); regions register with it when the gameplay components exist.

namespace ZOR
{
class RegionsManager
{
public:
    RegionsManager() = default;

    u32 getRegionCount() const { return m_regionCount; }

private:
    u32 m_regionCount = 0;
};
} // namespace ZOR
