#include "gameplay/Components/Misc/FactionComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/Managers/AIManager.h"

namespace ZOR
{
void FactionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void FactionComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_registered || m_actor == nullptr)
        return;
    if (AIManager* manager = AIManager::s_instance)
    {
        AIData* data = manager->addActor(m_actor->getRef(), DepthRange(m_actor->getDepth()));
        const FactionComponent_Template* tpl = getTemplateAs<FactionComponent_Template>();
        if (data != nullptr && tpl != nullptr)
            data->m_faction = tpl->m_faction;
    }
    // Registered also when the manager gave no record.
    m_registered = true;
}

void FactionComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (!m_registered || m_actor == nullptr)
        return;
    if (AIManager* manager = AIManager::s_instance)
        manager->removeActor(m_actor->getRef(), DepthRange(m_actor->getDepth()));
    m_registered = false;
}

void FactionComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    ActorComponent::onDepthChanged(oldDepth, newDepth);
    if (!m_registered || m_actor == nullptr)
        return;
    if (AIManager* manager = AIManager::s_instance)
        manager->changeDepth(m_actor->getRef(), DepthRange(oldDepth), DepthRange(newDepth));
}

void FactionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("faction", m_faction);
}
} // namespace ZOR
