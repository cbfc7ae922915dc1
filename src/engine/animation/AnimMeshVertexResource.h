#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// Anim-mesh vertices: the cooked vertex file held whole in memory.
class AnimMeshVertexResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimMeshVertexResource, Resource)

public:
    explicit AnimMeshVertexResource(const Path& path) : Resource(path) {}
    ~AnimMeshVertexResource() override = default;

    ResourceType getType() const override { return ResourceType_AnimMeshVertex; }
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
