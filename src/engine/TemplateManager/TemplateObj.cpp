#include "engine/TemplateManager/TemplateObj.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
TemplateObj::~TemplateObj()
{
    releaseResourceContainer(false);
}

void TemplateObj::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObjBase");
    TemplateObjBase::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObjBase");
}

bool TemplateObj::onTemplateLoaded(bool)
{
    return true;
}

void TemplateObj::onTemplateDelete(bool) {}

ResourceID TemplateObj::addResource(Resource::ResourceType type, const Path& path)
{
    if (!m_resourceContainer)
        return ResourceID();
    return m_resourceContainer->addResourceFromFile(type, path);
}

void TemplateObj::removeResource(const ResourceID& id)
{
    if (m_resourceContainer)
        m_resourceContainer->removeResource(id);
}

void TemplateObj::acquireResourceContainer(bool keep)
{
    if (keep || m_resourceContainer)
        return;
    m_resourceContainer = new (MemoryId::mId_Resource) ResourceContainer();
    if (!m_resourceContainer)
        return;
    m_resourceContainer->preAllocate(10, 10);
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->registerResourceContainer(m_resourceContainer, "");
}

void TemplateObj::releaseResourceContainer(bool keep)
{
    if (!m_resourceContainer)
        return;
    m_resourceContainer->clear();
    if (keep)
        return;
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->unregisterResourceContainer(m_resourceContainer);
    delete m_resourceContainer;
    m_resourceContainer = nullptr;
}

void TemplatePickable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->SerializeContainerDesc("tags", 0, nullptr, "String8", false);
    serializer->Serialize("tags", m_tags, flags);
    serializer->Serialize("firstFlag", m_firstFlag);
    serializer->Serialize("conditionalUpdate", m_conditionalUpdate);
    serializer->SerializeEnum("updateLayer", m_updateLayer);
}

bool TemplatePickable::onTemplateLoaded(bool keep)
{
    acquireResourceContainer(keep);
    if (m_updateLayer > MaxUpdateLayer)
        m_updateLayer = UpdateLayer_0;
    return true;
}

void TemplatePickable::onTemplateDelete(bool keep)
{
    releaseResourceContainer(keep);
}

void TemplatePickable::getTags(vector<String8, MemoryId::mId_Vector>& tags) const
{
    tags = m_tags;
}
} // namespace ZOR
