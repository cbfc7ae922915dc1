#include "gameplay/Components/Misc/ArenaDoorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void ArenaDoorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("openAnim", m_openAnim);
}

void ArenaDoorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void ArenaDoorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_skipNextUpdate = true;
}

bool ArenaDoorComponent::queryIsDead(Actor* actor)
{
    if (!actor->isRunning())
        return true;
    EventQueryIsDead query;
    actor->onEvent(&query);
    return query.getIsDead();
}

void ArenaDoorComponent::Update(f32)
{
    if (m_skipNextUpdate)
    {
        m_skipNextUpdate = false;
        return;
    }
    if (m_opened || m_actor == nullptr)
        return;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* child = links.getNextActor())
        if (!queryIsDead(child))
            return;
    AIUtils::ActorBindIterator bound(m_actor);
    while (Actor* child = bound.getNextChild())
        if (!queryIsDead(child))
            return;
    openDoor();
}

void ArenaDoorComponent::openDoor()
{
    m_opened = true;
    const auto* tpl = getTemplateAs<ArenaDoorComponent_Template>();
    if (m_animComponent != nullptr && tpl != nullptr)
        m_animComponent->setAnim(tpl->m_openAnim, 0xFFFFFFFFu, false, 0);
}
} // namespace ZOR
