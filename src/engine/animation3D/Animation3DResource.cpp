#include "engine/animation3D/Animation3DResource.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/animation3D/Animation3D.h"

namespace ZOR
{
Animation3DResource::~Animation3DResource()
{
    flushPhysicalData();
}

bool Animation3DResource::tryLoadFile()
{
    return loadFile(getPath(), getCookPlatform());
}

bool Animation3DResource::loadFile(const Path& path, const Platform& platform, bool, bool)
{
    flushPhysicalData();
    const Path cooked = getCookedPathFor(path, platform);
    Animation3D* animation = new (MemoryId::mId_Animation3D) Animation3D();
    if (animation == nullptr)
        return false;
    const bool read = animation->openBinary(cooked, true, false);
    if (!read || animation->getBlock() == nullptr)
    {
        String8 name;
        cooked.toString8(name);
        if (read)
            ZOR_LOG_ERROR("3D animation: \"%s\" has no pose block", name.cStr());
        else
            ZOR_LOG_ERROR("3D animation: cannot read \"%s\"", name.cStr());
        delete animation;
        return false;
    }
    m_animation = animation;
    return true;
}

void Animation3DResource::setAnimation(Animation3D* animation)
{
    if (animation == m_animation)
        return;
    delete m_animation;
    m_animation = animation;
}

void Animation3DResource::flushPhysicalData()
{
    delete m_animation;
    m_animation = nullptr;
}
} // namespace ZOR
