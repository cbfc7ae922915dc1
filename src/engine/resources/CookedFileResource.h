#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

// A resource whose data is its cooked file held whole in memory (animation
// tracks, skeletons, patch banks, 3D animations ...): read on the loading
// thread, freed when the resource unloads. Each kind derives from it with its
// own class identity.

namespace ZOR
{
template <Resource::ResourceType Type, MemoryId::ZOR_ALLOCATOR_IDS Category>
class CookedFileResource : public Resource
{
public:
    explicit CookedFileResource(const Path& path) : Resource(path) {}

    ResourceType getType() const override { return Type; }
    // Reads the cooked file whole; false when it is missing or unreadable.
    [[nodiscard]] bool tryLoadFile() override { return isPhysicallyLoaded() || m_data.load(getCookedPath(), Category); }
    void flushPhysicalData() override { m_data.release(); }

    const ResourceFileData& getData() const { return m_data; }

private:
    ResourceFileData m_data;
};
} // namespace ZOR
