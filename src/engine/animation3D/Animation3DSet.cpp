#include "engine/animation3D/Animation3DSet.h"

#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
void Animation3DInfo_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("animationPath", m_animationPath);
    serializer->Serialize("playRate", m_playRate);
    serializer->Serialize("loop", m_loop);
    serializer->Serialize("reverse", m_reverse);
    serializer->Serialize("procedural", m_procedural);
    serializer->Serialize("proceduralAlt", m_proceduralAlt);
    serializer->Serialize("infoValue", m_infoValue);
    serializer->Serialize("infoFlag", m_infoFlag);
}

Animation3D* Animation3DInfo_Template::getAnimation3D(const ResourceID& resource)
{
    // The loaded flag is set on the main thread once the loading thread has
    // handed the clip over: before that the clip is not to be read.
    Resource* object = resource.getResource();
    if (object == nullptr || object->getType() != Resource::ResourceType_Animation3D || !object->isPhysicallyLoaded())
        return nullptr;
    return static_cast<Animation3DResource*>(object)->getAnimation();
}

bool Animation3DInfo_Template::resolve(String8& error)
{
    ResourceManager* manager = ResourceManager::getptr();
    ResourceID resource =
        manager != nullptr ? manager->findResource(m_animationPath, Resource::ResourceType_Animation3D) : ResourceID();
    if (!resource.isValid())
        resource = m_animationResource;
    const Animation3D* animation = getAnimation3D(resource);
    if (animation == nullptr)
    {
        m_animationPath.toString8(error);
        return false;
    }
    m_startTime = 0.0f;
    // A loaded clip has a positive frame rate.
    m_endTime = animation->m_frequency > 0
                    ? static_cast<f32>(animation->m_endFrame) / static_cast<f32>(animation->m_frequency)
                    : 0.0f;
    m_animationResource = resource;
    return true;
}

i32 Animation3DInfo_Template::getFrameLength() const
{
    const Animation3D* animation = getAnimation3D();
    if (animation == nullptr)
        return 0;
    // Any two 32-bit frames, without overflow.
    return static_cast<i32>(static_cast<i64>(animation->m_endFrame) - static_cast<i64>(animation->m_startFrame));
}

f32 Animation3DInfo_Template::getFrequency() const
{
    const Animation3D* animation = getAnimation3D();
    return animation != nullptr ? static_cast<f32>(animation->m_frequency) : 0.0f;
}

void Animation3DSet_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("infos", m_infos, flags);
}

void Animation3DSet_Template::postSerialize(ResourceContainer* container)
{
    if (container == nullptr)
        return;
    for (Animation3DInfo_Template& entry : m_infos)
        if (!entry.m_animationPath.isEmpty())
            entry.m_animationResource =
                container->addResourceFromFile(Resource::ResourceType_Animation3D, entry.m_animationPath);
}

bool Animation3DSet_Template::resolve(String8& error)
{
    m_resolved = true;
    for (Animation3DInfo_Template& entry : m_infos)
    {
        if (!entry.resolve(error))
        {
            m_resolved = false;
            break;
        }
    }
    return m_resolved;
}

void Animation3DSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("localInfos", m_localInfos, flags);
}

bool Animation3DSet::appendInfo(const Animation3DInfo_Template* entry)
{
    Animation3DInfo* info = new (MemoryId::mId_Animation3D) Animation3DInfo(entry);
    if (info == nullptr)
        return false;
    if (!m_infos.push_back(info))
    {
        delete info;
        return false;
    }
    return true;
}

void Animation3DSet::setTemplate(const Animation3DSet_Template* setTemplate)
{
    clear();
    m_template = setTemplate;
    if (setTemplate == nullptr)
        return;
    m_infos.reserve(setTemplate->m_infos.size() + m_localInfos.size());
    for (const Animation3DInfo_Template& entry : setTemplate->m_infos)
        if (!appendInfo(&entry))
            return;
}

void Animation3DSet::processLocalAnim()
{
    for (const Animation3DInfo_Template& entry : m_localInfos)
        if (!appendInfo(&entry))
            return;
}

bool Animation3DSet::resolve()
{
    if (m_template == nullptr)
        return false;
    if (m_template->isResolved())
        return true;
    // Resolving fills the runtime fields of the shared template entries.
    String8 error;
    return const_cast<Animation3DSet_Template*>(m_template)->resolve(error);
}

Animation3DInfo* Animation3DSet::getAnimation3DInfo(i32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= m_infos.size())
        return nullptr;
    return m_infos[static_cast<u32>(index)];
}

i32 Animation3DSet::getAnimation3DInfoIndexByName(const StringID& name) const
{
    for (u32 i = 0; i < m_infos.size(); ++i)
    {
        const Animation3DInfo_Template* entry = m_infos[i]->getTemplate();
        if (entry != nullptr && entry->m_name == name)
            return static_cast<i32>(i);
    }
    return -1;
}

i32 Animation3DSet::getAnimation3DInfoIndexByPath(const Path& path) const
{
    for (u32 i = 0; i < m_infos.size(); ++i)
    {
        const Animation3DInfo_Template* entry = m_infos[i]->getTemplate();
        if (entry != nullptr && entry->m_animationPath == path)
            return static_cast<i32>(i);
    }
    return -1;
}

void Animation3DSet::clear()
{
    for (Animation3DInfo* info : m_infos)
        delete info;
    m_infos.clear();
    m_template = nullptr;
}
} // namespace ZOR
