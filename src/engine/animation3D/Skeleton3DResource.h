#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// A 3D skeleton: the cooked skeleton file held whole in memory.
class Skeleton3DResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Skeleton3DResource, Resource)

public:
    explicit Skeleton3DResource(const Path& path) : Resource(path) {}
    ~Skeleton3DResource() override = default;

    ResourceType getType() const override { return ResourceType_Skeleton3D; }
    // Reads the cooked file whole; false when it is missing or unreadable.
    bool tryLoadFile() override
    {
        return isPhysicallyLoaded() || m_data.load(getCookedPath(), MemoryId::mId_Animation3D);
    }
    void flushPhysicalData() override { m_data.release(); }
    virtual bool needsUpdate() const { return true; }
    const ResourceFileData& getData() const { return m_data; }

private:
    ResourceFileData m_data;
};
} // namespace ZOR
