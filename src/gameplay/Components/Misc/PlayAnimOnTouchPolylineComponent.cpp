#include "gameplay/Components/Misc/PlayAnimOnTouchPolylineComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

#include <algorithm>

namespace ZOR
{
namespace
{
constexpr u32 k_touchInputTime = 0x6B54C545u;    // "Time"
constexpr u32 k_touchInputAnimPos = 0x508C3B01u; // "AnimPos"
} // namespace

void PlayAnimOnTouchPolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("targetSpeed", m_targetSpeed);
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
}

void PlayAnimOnTouchPolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

PlayAnimOnTouchPolylineComponent::~PlayAnimOnTouchPolylineComponent()
{
    if (m_animatedComponent != nullptr && m_animatedComponent->getInputUpdater() == this)
        m_animatedComponent->setInputUpdater(nullptr);
}

void PlayAnimOnTouchPolylineComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
    m_polylineComponent = m_actor->GetComponent<PolylineComponent>();
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setInputUpdater(this);
}

void PlayAnimOnTouchPolylineComponent::Update(f32 dt)
{
    m_time += dt;
    const auto* tpl = getTemplateAs<PlayAnimOnTouchPolylineComponent_Template>();
    if (m_polylineComponent == nullptr || tpl == nullptr)
        return;
    const bool touched = !m_polylineComponent->getUsers().empty() || !m_polylineComponent->getHangingActors().empty();
    const f32 target = touched ? tpl->m_targetSpeed : -tpl->m_targetSpeed;
    m_speed += ((target - m_speed) * tpl->m_stiffness - m_speed * tpl->m_damping) * dt;
    m_animPos = std::clamp(m_animPos + m_speed * dt, 0.0f, 1.0f);
}

void PlayAnimOnTouchPolylineComponent::updateAnimInput()
{
    if (m_animatedComponent == nullptr)
        return;
    m_animatedComponent->setInputFromIndex(m_animatedComponent->findInputIndex(StringID(k_touchInputTime)), m_time);
    m_animatedComponent->setInputFromIndex(m_animatedComponent->findInputIndex(StringID(k_touchInputAnimPos)),
                                           m_animPos);
}
} // namespace ZOR
