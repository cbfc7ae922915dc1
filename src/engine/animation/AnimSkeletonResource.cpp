#include "engine/animation/AnimSkeletonResource.h"

#include "core/file/FileServer.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimSkeleton.h"

namespace ZOR
{
AnimSkeletonResource::~AnimSkeletonResource()
{
    flushPhysicalData();
}

bool AnimSkeletonResource::tryLoadFile()
{
    if (!AnimArchive::hasExtension(getPath().getExtension(), "skl"))
        return false;
    AnimManager* manager = AnimManager::getptr();
    if (manager == nullptr)
        return false;
    const FileServer* server = FileServer::getptr();
    return manager->loadAnimSkeleton(this, getPath(), server != nullptr ? server->getPlatform() : Platform(), true);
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
