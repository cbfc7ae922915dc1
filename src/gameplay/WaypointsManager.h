#pragma once

#include "core/container/list.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"

// The waypoints of the loaded maps by depth band: the actors of waypoint
// components with their waypoint id, added while the component is active.
// Created and deleted by the engine's registry (inline only for that
// reason). A band's entry stays once made, even emptied. Objects are
// compared by their 32-bit id.

namespace ZOR
{
class WaypointsManager
{
public:
    struct WaypointData
    {
        ObjectRef object;
        StringID waypointId;
    };
    struct DepthRangeWaypoints
    {
        DepthRange range;
        list<WaypointData> waypoints;
    };

    WaypointsManager() = default;
    ~WaypointsManager()
    {
        for (DepthRangeWaypoints* entry : m_depths)
            delete entry;
    }
    WaypointsManager(const WaypointsManager&) = delete;
    WaypointsManager& operator=(const WaypointsManager&) = delete;

    // Inserts the waypoint in its band's list (the band is made on first
    // use).
    void addWaypoint(ObjectRef object, StringID waypointId, const DepthRange& range)
    {
        DepthRangeWaypoints* band = nullptr;
        for (DepthRangeWaypoints* entry : m_depths)
            band = (band == nullptr && entry->range == range) ? entry : band;
        if (band == nullptr)
        {
            band = new DepthRangeWaypoints();
            band->range = range;
            m_depths.push_back(band);
        }
        band->waypoints.push_back(WaypointData{object, waypointId});
    }
    // Removes the first waypoint of the object in every band.
    void removeWaypoint(ObjectRef object)
    {
        for (DepthRangeWaypoints* entry : m_depths)
        {
            for (auto it = entry->waypoints.begin(); it != entry->waypoints.end(); ++it)
            {
                if (it->object.getValue() == object.getValue())
                {
                    entry->waypoints.erase(it);
                    break;
                }
            }
        }
    }
    // The band's waypoints, or null for a band never used.
    const list<WaypointData>* getWaypoints(const DepthRange& range) const
    {
        for (const DepthRangeWaypoints* entry : m_depths)
        {
            if (entry->range == range)
                return &entry->waypoints;
        }
        return nullptr;
    }

    u32 getWaypointCount() const
    {
        u32 count = 0;
        for (const DepthRangeWaypoints* entry : m_depths)
            count += entry->waypoints.size();
        return count;
    }
    u32 getBandCount() const { return m_depths.size(); }

private:
    // In the order of first use; the manager owns the entries.
    vector<DepthRangeWaypoints*> m_depths;
};
} // namespace ZOR
