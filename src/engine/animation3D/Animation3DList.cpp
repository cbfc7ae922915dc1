#include "engine/animation3D/Animation3DList.h"

#include "core/file/Path.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/resources/Resource.h"

namespace ZOR
{
bool Animation3DList::isInList(const ResourceID& resource) const
{
    for (const ResourceID& id : m_resources)
        if (id == resource)
            return true;
    return false;
}

i32 Animation3DList::findAnim(const Path& path) const
{
    for (u32 i = 0; i < m_resources.size(); ++i)
    {
        const Resource* resource = m_resources[i].getResource();
        if (resource != nullptr && resource->getPath() == path)
            return static_cast<i32>(i);
    }
    return -1;
}

Animation3D* Animation3DList::getAnimation3D(i32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= m_resources.size())
        return nullptr;
    return Animation3DInfo_Template::getAnimation3D(m_resources[static_cast<u32>(index)]);
}

i32 Animation3DList::getAnimation3DFrameLength(i32 index) const
{
    const Animation3D* animation = getAnimation3D(index);
    return animation != nullptr ? animation->m_endFrame : -1;
}

f32 Animation3DList::getAnimation3DFrequency(i32 index) const
{
    const Animation3D* animation = getAnimation3D(index);
    return animation != nullptr ? static_cast<f32>(animation->m_frequency) : NoFrequency;
}
} // namespace ZOR
