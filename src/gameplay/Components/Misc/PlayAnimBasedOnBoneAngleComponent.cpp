#include "gameplay/Components/Misc/PlayAnimBasedOnBoneAngleComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"

#include <algorithm>

namespace ZOR
{
void PlayAnimBasedOnBoneAngleComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("bone", m_bone);
    serializer->Serialize("minAngle", m_minAngle);
    serializer->Serialize("maxAngle", m_maxAngle);
}

void PlayAnimBasedOnBoneAngleComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void PlayAnimBasedOnBoneAngleComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), this);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
}

void PlayAnimBasedOnBoneAngleComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (auto* updated =
            event != nullptr ? event->DynamicCast<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic()) : nullptr)
        processAnimUpdated(updated);
}

bool PlayAnimBasedOnBoneAngleComponent::computeCursor(f32 boneAngle, f32 minAngle, f32 maxAngle, f32& cursor)
{
    const f32 range = getShortestAngleDelta(minAngle, maxAngle);
    // Equal bounds leave no range to divide by: no cursor is defined.
    if (range == 0.0f)
        return false;
    const f32 delta = getShortestAngleDelta(minAngle, boneAngle);
    cursor = range > 0.0f ? std::clamp(delta, 0.0f, range) / range : std::clamp(delta, range, 0.0f) / range;
    return true;
}

void PlayAnimBasedOnBoneAngleComponent::processAnimUpdated(EventAnimUpdated*)
{
    const auto* tpl = getTemplateAs<PlayAnimBasedOnBoneAngleComponent_Template>();
    if (tpl == nullptr || m_animComponent == nullptr || !m_animComponent->isLoaded())
        return;
    const i32 bone = m_animComponent->getBoneIndex(tpl->m_bone);
    if (bone < 0)
        return;
    f32 angle = 0.0f;
    if (!m_animComponent->getBoneAngle(static_cast<u32>(bone), angle, true))
        return;
    f32 cursor = 0.0f;
    if (computeCursor(angle, tpl->m_minAngle.ToRadians(), tpl->m_maxAngle.ToRadians(), cursor))
        m_animComponent->setProceduralCursor(cursor);
}
} // namespace ZOR
