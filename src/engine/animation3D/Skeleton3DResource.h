#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class Platform;
class Skeleton3D;

// A 3D skeleton (resource kind 7): reads the cooked skeleton archive on the
// loading thread and keeps the skeleton until the resource unloads.
class Skeleton3DResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Skeleton3DResource, Resource)

public:
    explicit Skeleton3DResource(const Path& path) : Resource(path) {}
    ~Skeleton3DResource() override;

    ResourceType getType() const override { return ResourceType_Skeleton3D; }
    // loadFile with the resource's path and the file server's platform;
    // false when the skeleton could not be read.
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the skeleton.
    void flushPhysicalData() override;
    virtual bool needsUpdate() const { return true; }

    // Reads the platform's cooked file of path into a new skeleton. False
    // when the file is missing, empty, short or malformed: no skeleton is
    // then kept.
    [[nodiscard]] bool loadFile(const Path& path, const Platform& platform, bool unused0 = false, bool unused1 = false);

    // The loaded skeleton; null before a successful load.
    Skeleton3D* getSkeleton() const { return m_skeleton; }

private:
    Skeleton3D* m_skeleton = nullptr;
};

static_assert(Skeleton3DResource::GetClassCRCStatic() == 0xE9CA3666u, "class id of Skeleton3DResource");
} // namespace ZOR
