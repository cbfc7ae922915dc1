#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"

// The gameplay regions of the loaded maps: polylines registered under a
// region kind and a depth, which actors test against. Created and deleted by
// the engine's registry (inline only for that reason); friezes register
// their visual polyline through the frieze hooks installed at start-up.

namespace ZOR
{
class RegionsManager
{
public:
    struct Region
    {
        ObjectRef m_polyline;
        StringID m_regionId;
        DepthRange m_depth;
    };

    RegionsManager() = default;

    // Appends the polyline's region (a polyline already registered gets its
    // kind and depth replaced).
    void addRegion(const ObjectRef& polyline, const StringID& regionId, const DepthRange& depth)
    {
        for (u32 i = 0; i < m_regions.size(); ++i)
        {
            if (m_regions[i].m_polyline == polyline)
            {
                m_regions[i].m_regionId = regionId;
                m_regions[i].m_depth = depth;
                return;
            }
        }
        m_regions.push_back(Region{polyline, regionId, depth});
    }
    // Drops the polyline's region (nothing when it has none).
    void removeRegion(const ObjectRef& polyline)
    {
        for (u32 i = 0; i < m_regions.size(); ++i)
        {
            if (m_regions[i].m_polyline == polyline)
            {
                m_regions.erase(m_regions.begin() + i);
                return;
            }
        }
    }
    // The region of a polyline, or null.
    const Region* findRegion(const ObjectRef& polyline) const
    {
        for (u32 i = 0; i < m_regions.size(); ++i)
        {
            if (m_regions[i].m_polyline == polyline)
                return &m_regions[i];
        }
        return nullptr;
    }

    u32 getRegionCount() const { return m_regions.size(); }
    // Every region, in registration order.
    const vector<Region, MemoryId::mId_Vector>& getRegions() const { return m_regions; }

private:
    vector<Region, MemoryId::mId_Vector> m_regions;
};
} // namespace ZOR
