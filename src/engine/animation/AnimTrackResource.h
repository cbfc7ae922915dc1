#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// A 2D animation track: the cooked track file held whole in memory.
class AnimTrackResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimTrackResource, Resource)

public:
    explicit AnimTrackResource(const Path& path) : Resource(path) {}
    ~AnimTrackResource() override = default;

    ResourceType getType() const override { return ResourceType_AnimTrack; }
    // Reads the cooked file whole; false when it is missing or unreadable.
    bool tryLoadFile() override
    {
        return isPhysicallyLoaded() || m_data.load(getCookedPath(), MemoryId::mId_Animation);
    }
    void flushPhysicalData() override { m_data.release(); }

    const ResourceFileData& getData() const { return m_data; }

private:
    ResourceFileData m_data;
};
} // namespace ZOR
