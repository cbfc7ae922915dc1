#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using Animation3DResourceBase = CookedFileResource<Resource::ResourceType_Animation3D, MemoryId::mId_Animation3D>;

// A 3D animation: the cooked animation file held whole in memory.
class Animation3DResource : public Animation3DResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(Animation3DResource, Animation3DResourceBase)

public:
    explicit Animation3DResource(const Path& path) : Animation3DResourceBase(path) {}
};
} // namespace ZOR
