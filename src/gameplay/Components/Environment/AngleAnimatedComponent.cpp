#include "gameplay/Components/Environment/AngleAnimatedComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_angleCursorTurn = 6.2831855f;
} // namespace

void AngleAnimatedComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("forward", m_forward);
}

void AngleAnimatedComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void AngleAnimatedComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

f32 AngleAnimatedComponent::getFrameRatio(f32 angle) const
{
    f32 a = angle;
    if (a < 0.0f)
        a = std::fmod(a, k_angleCursorTurn) + k_angleCursorTurn;
    else if (a >= k_angleCursorTurn)
        a = std::fmod(a, k_angleCursorTurn);
    const auto* tpl = getTemplateAs<AngleAnimatedComponent_Template>();
    if (tpl != nullptr && tpl->m_forward)
        return a / k_angleCursorTurn;
    return std::fabs((a - k_angleCursorTurn) / k_angleCursorTurn);
}

void AngleAnimatedComponent::Update(f32)
{
    if (m_animComponent == nullptr || m_actor == nullptr)
        return;
    m_animComponent->setProceduralCursor(getFrameRatio(m_actor->getAngle()));
}
} // namespace ZOR
