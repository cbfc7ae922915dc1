#include "gameplay/RegionsManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR
{
RegionsManager::~RegionsManager()
{
    for (DepthRangeData* entry : m_depths)
        delete entry;
}

void RegionsManager::addRegion(const ObjectRef& object, const StringID& regionId, const DepthRange& range)
{
    DepthRangeData* band = nullptr;
    for (DepthRangeData* entry : m_depths)
    {
        if (entry->range == range)
        {
            band = entry;
            break;
        }
    }
    if (band == nullptr)
    {
        band = new (MemoryId::mId_Vector) DepthRangeData();
        if (band == nullptr)
        {
            ZOR_LOG_ERROR("regions: no memory for the band of depth %g", static_cast<double>(range.getValue()));
            return;
        }
        band->range = range;
        m_depths.push_back(band);
    }
    if (!band->regions.push_back(RegionData{object, regionId}))
    {
        ZOR_LOG_ERROR("regions: no memory to add region 0x%08X of object %u", regionId.getId(), object.getValue());
        return;
    }
    m_flatValid = false;
}

void RegionsManager::removeRegion(const ObjectRef& object)
{
    for (DepthRangeData* entry : m_depths)
    {
        RegionArray& regions = entry->regions;
        for (u32 i = 0; i < regions.size(); ++i)
        {
            if (regions[i].object.getValue() == object.getValue())
            {
                regions.removeAtUnordered(i);
                m_flatValid = false;
                return;
            }
        }
    }
}

const RegionsManager::RegionArray* RegionsManager::getRegions(const DepthRange& range) const
{
    for (const DepthRangeData* entry : m_depths)
    {
        if (entry->range == range)
            return &entry->regions;
    }
    return nullptr;
}

const vector<RegionsManager::Region, MemoryId::mId_Vector>& RegionsManager::getRegions() const
{
    if (!m_flatValid)
    {
        m_flat.clear();
        for (const DepthRangeData* entry : m_depths)
        {
            for (const RegionData& region : entry->regions)
                m_flat.push_back(Region{region.object, region.regionId, entry->range});
        }
        m_flatValid = true;
    }
    return m_flat;
}

const RegionsManager::Region* RegionsManager::findRegion(const ObjectRef& object) const
{
    for (const Region& region : getRegions())
    {
        if (region.m_polyline.getValue() == object.getValue())
            return &region;
    }
    return nullptr;
}

u32 RegionsManager::getRegionCount() const
{
    u32 count = 0;
    for (const DepthRangeData* entry : m_depths)
        count += entry->regions.size();
    return count;
}
} // namespace ZOR
