#include "engine/animation/AnimSkeletonResource.h"

#include "core/system/Platform.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimSkeleton.h"

namespace ZOR
{
AnimSkeletonResource::~AnimSkeletonResource()
{
    // Frees the data still held, as the track resource does: a resource
    // destroyed without a flush would otherwise leak it.
    flushPhysicalData();
}

bool AnimSkeletonResource::tryLoadFile()
{
    if (!AnimArchive::hasExtension(getPath().getExtension(), "skl"))
        return false;
    AnimManager* manager = AnimManager::getptr();
    if (manager == nullptr)
        return false;
    return manager->loadAnimSkeleton(this, getPath(), getCookPlatform(), true);
}

void AnimSkeletonResource::flushPhysicalData()
{
    delete m_skeleton;
    m_skeleton = nullptr;
}

void AnimSkeletonResource::setSkeleton(AnimSkeleton* skeleton)
{
    if (skeleton != m_skeleton)
        delete m_skeleton;
    m_skeleton = skeleton;
}
} // namespace ZOR
