#include "engine/animation3D/Skeleton3DResource.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/animation3D/Skeleton3D.h"

namespace ZOR
{
Skeleton3DResource::~Skeleton3DResource()
{
    flushPhysicalData();
}

bool Skeleton3DResource::tryLoadFile()
{
    // A skeleton that cannot be read is reported as a failed load, with no
    // skeleton kept, rather than passing as loaded with no bones.
    return loadFile(getPath(), getCookPlatform());
}

bool Skeleton3DResource::loadFile(const Path& path, const Platform& platform, bool, bool)
{
    flushPhysicalData();
    const Path cooked = getCookedPathFor(path, platform);
    Skeleton3D* skeleton = new (MemoryId::mId_Animation3D) Skeleton3D();
    if (skeleton == nullptr)
        return false;
    if (!skeleton->openBinary(cooked, true, false))
    {
        String8 name;
        cooked.toString8(name);
        ZOR_LOG_ERROR("3D skeleton: cannot read \"%s\"", name.cStr());
        delete skeleton;
        return false;
    }
    m_skeleton = skeleton;
    return true;
}

void Skeleton3DResource::flushPhysicalData()
{
    delete m_skeleton;
    m_skeleton = nullptr;
}
} // namespace ZOR
