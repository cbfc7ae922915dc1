#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
// A sound bank: the cooked bank file held whole in memory for the sound engine.
class WWiseSoundBank : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(WWiseSoundBank, Resource)

public:
    explicit WWiseSoundBank(const Path& path) : Resource(path) {}
    ~WWiseSoundBank() override = default;

    ResourceType getType() const override { return ResourceType_SoundBank; }
    // Reads the cooked file whole; false when it is missing or unreadable.
    bool tryLoadFile() override
    {
        return isPhysicallyLoaded() || m_data.load(getCookedPath(), MemoryId::mId_FileBuffer);
    }
    void flushPhysicalData() override { m_data.release(); }

    const ResourceFileData& getData() const { return m_data; }

private:
    ResourceFileData m_data;
};
} // namespace ZOR
