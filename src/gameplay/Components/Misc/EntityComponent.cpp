#include "gameplay/Components/Misc/EntityComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

namespace ZOR
{
void EntityComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void EntityComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_phantomDetector = m_actor->GetComponent<PhantomDetectorComponent>();
    m_phantomComponent = m_actor->GetComponent<PhantomComponent>();
    m_animLightComponent = m_actor->GetComponent<AnimLightComponent>();
}

void EntityComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
