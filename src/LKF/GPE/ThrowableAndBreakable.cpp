#include "LKF/GPE/ThrowableAndBreakable.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
namespace
{
// Destruction has started: nothing breaks or freezes any more.
constexpr f32 DestroyingBreakTimer = 1000.0f;
} // namespace

void LKF_ThrowableAndBreakable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_ThrowableObject");
    LKF_ThrowableObject::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_ThrowableObject");
}

void LKF_ThrowableAndBreakable_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_ThrowableObject_Template");
    LKF_ThrowableObject_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_ThrowableObject_Template");
    serializer->Serialize("soundAreaRadius", m_soundAreaRadius);
}

f32 LKF_ThrowableAndBreakable::getSoundAreaRadius() const
{
    const auto* tpl = getTemplateAs<LKF_ThrowableAndBreakable_Template>();
    return tpl != nullptr ? tpl->m_soundAreaRadius : LKF_ThrowableAndBreakable_Template().m_soundAreaRadius;
}

void LKF_ThrowableAndBreakable::onBecomeActive()
{
    LKF_ThrowableObject::onBecomeActive();
    if (m_actor != nullptr && !m_hitRegistered)
    {
        m_hitRegistered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_ThrowableAndBreakable::onStartDestroy(bool hotReload)
{
    LKF_ThrowableObject::onStartDestroy(hotReload);
    if (m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
    m_breakTimer = DestroyingBreakTimer;
}

void LKF_ThrowableAndBreakable::onEvent(Event* event)
{
    LKF_ThrowableObject::onEvent(event);
    if (m_actor == nullptr || event->getSender() == m_actor->getRef() || !m_enabled)
        return;
    const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic());
    if (hit != nullptr && hit->getHitType() != HitType::harmless && m_breaksOnHit)
        Broke();
}

void LKF_ThrowableAndBreakable::Update(f32 dt)
{
    if (m_breakTimer > 0.0f)
    {
        m_breakTimer -= dt;
        if (m_breakTimer <= 0.0f && m_actor != nullptr)
            m_actor->setIsRunning(false);
    }
    else if (!m_hitActors.empty() || (m_thrown && m_physComponent != nullptr && m_blockedCount > 0))
        Broke();
    LKF_ThrowableObject::Update(dt);
}

void LKF_ThrowableAndBreakable::Broke()
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID(k_animBreak));
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    if (m_actor != nullptr)
        m_actor->setAngle(0.0f);
    m_thrown = false;
    m_enabled = false;
    m_feedbackDisplayed = false;
    setStatus(Status_Taken);
    if (m_breakTimer == 0.0f)
        m_breakTimer = m_breakDuration;
    setStatus(Status_Taken);
    m_thrower = ActorRef();
    playNoise();
}
} // namespace ZOR
