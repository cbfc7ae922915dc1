#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class AnimMeshVertex;

// Anim-mesh vertices ("asc"): the resource loads its AnimMeshVertex itself.
class AnimMeshVertexResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimMeshVertexResource, Resource)

public:
    explicit AnimMeshVertexResource(const Path& path) : Resource(path) {}
    ~AnimMeshVertexResource() override;

    ResourceType getType() const override { return ResourceType_AnimMeshVertex; }
    // True at once when already loaded with its data; otherwise loads when
    // the path's extension is exactly "asc".
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the data.
    void flushPhysicalData() override;

    // Null until loaded.
    AnimMeshVertex* getMeshVertex() const { return m_meshVertex; }

private:
    AnimMeshVertex* m_meshVertex = nullptr;
};
} // namespace ZOR
