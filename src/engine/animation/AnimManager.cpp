#include "engine/animation/AnimManager.h"

#include "core/file/FileServer.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"

namespace ZOR
{
AnimManager::AnimManager()
{
    _instance = this;
}

AnimManager::~AnimManager() = default;

void AnimManager::synchronize() {}

void AnimManager::animMeshVertexStart(bool) {}

void AnimManager::fillAnimMeshVertex() {}

void AnimManager::AnimMeshVertexDraw(const View&) {}

void AnimManager::AnimMeshVertexDraw2D(const View&) {}

bool AnimManager::loadAnimSkeleton(AnimSkeletonResource* resource, const Path& path, const Platform& platform,
                                   bool flag)
{
    if (resource == nullptr)
        return false;
    AnimSkeleton* skeleton = new (MemoryId::mId_Animation) AnimSkeleton();
    if (skeleton == nullptr)
        return false;
    if (!skeleton->loadFile(path, platform, flag))
    {
        delete skeleton;
        return false;
    }
    resource->setSkeleton(skeleton);
    return true;
}

bool AnimManager::loadAnimPatchBank(AnimPatchBankResource* resource, const Path& path, bool flag)
{
    if (resource == nullptr)
        return false;
    AnimPatchBank* bank = new (MemoryId::mId_Animation) AnimPatchBank();
    if (bank == nullptr)
        return false;
    const FileServer* server = FileServer::getptr();
    if (!bank->loadFile(path, server != nullptr ? server->getPlatform() : Platform(), flag))
    {
        delete bank;
        return false;
    }
    resource->setPatchBank(bank);
    return true;
}

void AnimManager::setPathStringID(const Path& path, StringID id)
{
    m_pathById.set(id.getId(), path);
}

const Path& AnimManager::getPath(StringID id) const
{
    const Path* path = m_pathById.get(id.getId());
    return path != nullptr ? *path : Path::EmptyPath;
}
} // namespace ZOR
