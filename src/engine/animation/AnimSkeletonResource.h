#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using AnimSkeletonResourceBase = CookedFileResource<Resource::ResourceType_AnimSkeleton, MemoryId::mId_Animation>;

// A 2D skeleton: the cooked skeleton file held whole in memory.
class AnimSkeletonResource : public AnimSkeletonResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimSkeletonResource, AnimSkeletonResourceBase)

public:
    explicit AnimSkeletonResource(const Path& path) : AnimSkeletonResourceBase(path) {}
};
} // namespace ZOR
