#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using Skeleton3DResourceBase = CookedFileResource<Resource::ResourceType_Skeleton3D, MemoryId::mId_Animation3D>;

// A 3D skeleton: the cooked skeleton file held whole in memory.
class Skeleton3DResource : public Skeleton3DResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(Skeleton3DResource, Skeleton3DResourceBase)

public:
    explicit Skeleton3DResource(const Path& path) : Skeleton3DResourceBase(path) {}
};
} // namespace ZOR
