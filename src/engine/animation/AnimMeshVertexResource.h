#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using AnimMeshVertexResourceBase = CookedFileResource<Resource::ResourceType_AnimMeshVertex, MemoryId::mId_Animation>;

// Anim-mesh vertices: the cooked vertex file held whole in memory.
class AnimMeshVertexResource : public AnimMeshVertexResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimMeshVertexResource, AnimMeshVertexResourceBase)

public:
    explicit AnimMeshVertexResource(const Path& path) : AnimMeshVertexResourceBase(path) {}
};
} // namespace ZOR
