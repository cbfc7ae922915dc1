#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using AnimTrackResourceBase = CookedFileResource<Resource::ResourceType_AnimTrack, MemoryId::mId_Animation>;

// A 2D animation track: the cooked track file held whole in memory.
class AnimTrackResource : public AnimTrackResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimTrackResource, AnimTrackResourceBase)

public:
    explicit AnimTrackResource(const Path& path) : AnimTrackResourceBase(path) {}
};
} // namespace ZOR
