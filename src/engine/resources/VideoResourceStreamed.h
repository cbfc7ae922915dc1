#pragma once

#include "engine/resources/Resource.h"

// A streamed movie: nothing is read when it loads (the video adapter opens
// the file when it plays), so it passes through the manager's states like any
// resource, is loaded as soon as the loading thread reaches it and costs no
// memory.

namespace ZOR
{
class VideoResourceStreamedBase : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(VideoResourceStreamedBase, Resource)

public:
    explicit VideoResourceStreamedBase(const Path& path) : Resource(path) {}
    ~VideoResourceStreamedBase() override = default;

    ResourceType getType() const override { return ResourceType_VideoStreamed; }
    [[nodiscard]] bool tryLoadFile() override { return true; }
    void flushPhysicalData() override {}
};

class VideoResourceStreamed : public VideoResourceStreamedBase
{
public:
    explicit VideoResourceStreamed(const Path& path) : VideoResourceStreamedBase(path) {}
    ~VideoResourceStreamed() override = default;
};

static_assert(VideoResourceStreamedBase::GetClassCRCStatic() == 0xEB52ECD5u, "class id of VideoResourceStreamedBase");
} // namespace ZOR
