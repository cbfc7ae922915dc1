#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// A 2D patch bank: the cooked bank file held whole in memory.
class AnimPatchBankResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimPatchBankResource, Resource)

public:
    explicit AnimPatchBankResource(const Path& path) : Resource(path) {}
    ~AnimPatchBankResource() override = default;

    ResourceType getType() const override { return ResourceType_AnimPatchBank; }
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
