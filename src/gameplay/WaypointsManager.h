#pragma once

#include "core/types.h"

// The waypoints of the loaded maps (named points that gameplay and AI move
// to). Created and deleted by the engine's registry (inline only for that
// reason); waypoints register with it when the gameplay components exist.

namespace ZOR
{
class WaypointsManager
{
public:
    WaypointsManager() = default;

    u32 getWaypointCount() const { return m_waypointCount; }

private:
    u32 m_waypointCount = 0;
};
} // namespace ZOR
