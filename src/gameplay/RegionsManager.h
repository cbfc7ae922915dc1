#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"

// The gameplay regions of the loaded maps by depth band: polylines
// registered under a region kind (water to swim in, friction zones...),
// which actors test against. Friezes register their visual polyline through
// the frieze hooks installed at start-up; polyline components register
// theirs as their polylines come and go. Created and deleted by the
// engine's registry.
//
// A band's entry is made on first use and stays, even emptied. Within a
// band, additions append and a removal moves the band's last region into
// the freed place: region lookups walk a band in that order, so the order is
// part of the behaviour. Objects are compared by their 32-bit id.

namespace ZOR
{
class RegionsManager
{
public:
    struct RegionData
    {
        ObjectRef object;
        // Invalid until set.
        StringID regionId;
    };
    using RegionArray = SafeArray<RegionData>;

    struct DepthRangeData
    {
        DepthRange range;
        RegionArray regions;
    };

    // One region with its band, as the flat listing gives it.
    struct Region
    {
        ObjectRef m_polyline;
        StringID m_regionId;
        DepthRange m_depth;
    };

    RegionsManager() = default;
    ~RegionsManager();
    RegionsManager(const RegionsManager&) = delete;
    RegionsManager& operator=(const RegionsManager&) = delete;

    // Appends the region to its band (made on first use). The same object
    // may be added more than once.
    void addRegion(const ObjectRef& object, const StringID& regionId, const DepthRange& range);
    // Removes the first registration of the object, bands in order of first
    // use: the band's last region takes its place. Nothing when it has none.
    void removeRegion(const ObjectRef& object);
    // The band's regions, or null for a band never used (an emptied band
    // gives its empty array). Valid until the next change of the manager.
    const RegionArray* getRegions(const DepthRange& range) const;

    // Every region, band by band in order of first use, each band in its
    // order. Valid until the next change of the manager.
    const vector<Region, MemoryId::mId_Vector>& getRegions() const;
    // The first registration of the object in that order, or null. Valid
    // until the next change of the manager.
    const Region* findRegion(const ObjectRef& object) const;
    u32 getRegionCount() const;
    u32 getBandCount() const { return m_depths.size(); }

private:
    // In the order of first use; the manager owns the entries.
    vector<DepthRangeData*> m_depths;
    // The flat listing, rebuilt on demand after a change.
    mutable vector<Region, MemoryId::mId_Vector> m_flat;
    mutable bool m_flatValid = true;
};
} // namespace ZOR
