#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"

// The gameplay regions of the loaded maps (areas with a type that actors test
// against). Created and deleted by the engine's registry (inline only for that
// reason). A region is a polyline registered under a region id in the depth
// layer of its depth; each layer keeps its regions in registration order.

namespace ZOR
{
class RegionsManager
{
public:
    struct Region
    {
        StringID m_id;
        ObjectRef m_polyline;
    };
    using RegionList = vector<Region, MemoryId::mId_Vector>;

    RegionsManager() = default;

    u32 getRegionCount() const
    {
        u32 count = 0;
        for (const Layer& layer : m_layers)
            count += layer.m_regions.size();
        return count;
    }

    void addRegion(const StringID& id, const ObjectRef& polyline, const DepthRange& depth)
    {
        Layer* layer = findLayer(depth);
        if (layer == nullptr)
        {
            m_layers.push_back(Layer{depth, RegionList()});
            layer = &m_layers.back();
        }
        layer->m_regions.push_back(Region{id, polyline});
    }

    // Removes the first registration of that polyline in the layer.
    void removeRegion(const ObjectRef& polyline, const DepthRange& depth)
    {
        Layer* layer = findLayer(depth);
        if (layer == nullptr)
            return;
        for (u32 i = 0; i < layer->m_regions.size(); ++i)
        {
            if (layer->m_regions[i].m_polyline == polyline)
            {
                layer->m_regions.erase(layer->m_regions.begin() + i);
                return;
            }
        }
    }

    // The regions of the layer, null when it has none.
    const RegionList* getRegions(const DepthRange& depth) const
    {
        for (const Layer& layer : m_layers)
        {
            if (layer.m_depth == depth)
                return layer.m_regions.size() > 0 ? &layer.m_regions : nullptr;
        }
        return nullptr;
    }

private:
    struct Layer
    {
        DepthRange m_depth;
        RegionList m_regions;
    };

    Layer* findLayer(const DepthRange& depth)
    {
        for (Layer& layer : m_layers)
        {
            if (layer.m_depth == depth)
                return &layer;
        }
        return nullptr;
    }

    vector<Layer, MemoryId::mId_Vector> m_layers;
};
} // namespace ZOR
