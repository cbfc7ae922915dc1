#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class AnimSkeleton;

// A 2D skeleton ("skl"), loaded through AnimManager::loadAnimSkeleton.
class AnimSkeletonResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimSkeletonResource, Resource)

public:
    explicit AnimSkeletonResource(const Path& path) : Resource(path) {}
    ~AnimSkeletonResource() override;

    ResourceType getType() const override { return ResourceType_AnimSkeleton; }
    // Loads the skeleton when the path's extension is exactly "skl".
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the skeleton.
    void flushPhysicalData() override;

    // Null until loaded.
    AnimSkeleton* getSkeleton() const { return m_skeleton; }
    // Takes ownership (a skeleton held before is deleted).
    void setSkeleton(AnimSkeleton* skeleton);

private:
    AnimSkeleton* m_skeleton = nullptr;
};
} // namespace ZOR
