#include "LKF/NPC/LKF_Actor_Rea_Plane.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_actorReaPlanePi = 3.14159265f;

Color actorReaPlaneBlend(const Color& from, const Color& to, f32 c)
{
    if (c >= 0.98f)
        return to;
    if (c <= 0.02f)
        return from;
    return Color(from.m_r + (to.m_r - from.m_r) * c, from.m_g + (to.m_g - from.m_g) * c,
                 from.m_b + (to.m_b - from.m_b) * c, from.m_a + (to.m_a - from.m_a) * c);
}
} // namespace

void LKF_Actor_Rea_Plane_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Actor_Rea_Template");
    LKF_Actor_Rea_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Actor_Rea_Template");
    serializer->Serialize("CollisionFilter", m_collisionFilter);
    serializer->Serialize("HitFx", m_hitFx);
    serializer->Serialize("HitFx2", m_hitFx2);
    serializer->Serialize("CrashFx", m_crashFx);
    serializer->Serialize("CrashAnim", m_crashAnim);
}

LKF_Actor_Rea_Plane::LKF_Actor_Rea_Plane() : m_crashShake("Quake2") {}

void LKF_Actor_Rea_Plane::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Actor_Rea");
    LKF_Actor_Rea::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Actor_Rea");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("CrashHeight", m_crashHeight);
        serializer->Serialize("FallDepth", m_fallDepth);
        serializer->Serialize("CrashShake", m_crashShake);
        serializer->Serialize("FallColor", m_fallColor);
        serializer->Serialize("FallColor2", m_fallColor2);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_Actor_Rea_Plane::onResourceReady()
{
    LKF_Actor_Rea::onResourceReady();
    if (m_animComponent == nullptr && m_actor != nullptr)
        m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (m_animComponent == nullptr)
        return;
    m_startColor = m_animComponent->getGFXPrimitiveParam().m_colorFactor;
    m_startColor2 = m_animComponent->getGFXPrimitiveParam().m_effectColor;
}

void LKF_Actor_Rea_Plane::onBecomeActive()
{
    LKF_Actor_Rea::onBecomeActive();
    if (m_actor == nullptr)
        return;
    if (m_physComponent != nullptr)
    {
        const auto* tpl = getTemplateAs<LKF_Actor_Rea_Plane_Template>();
        m_physComponent->m_collisionFilter = tpl != nullptr ? tpl->m_collisionFilter : 2u;
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
    }
    m_fxComponent = m_actor->GetComponent<FXControllerComponent>();
}

void LKF_Actor_Rea_Plane::onEventHit(LKF_EventHit* hit)
{
    if (hit == nullptr || m_actor == nullptr)
        return;
    const ActorRef sender(hit->getSender());
    for (const ActorRef& own : m_spawned)
        if (own.isValid() && own == sender)
            return;
    if (hit->getHitType() == HitType::harmless || isAvoidedHitType(u32(hit->getHitType())))
        return;
    const Actor* hitter = AIUtils::getActor(hit->getSender());
    if (hitter == nullptr || !isSenderAtMyDepth(hitter))
        return;
    const StringID anim = getHitAnim();
    if (!anim.isValid())
        return;
    const auto* tpl = getTemplateAs<LKF_Actor_Rea_Plane_Template>();
    if (m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(false);
        const f32 speed = m_actor->isFlipped() ? -m_speed : m_speed;
        const f32 angle = m_actor->getAngle();
        m_physComponent->setSpeed(Vec2d(std::cos(angle) * speed, std::sin(angle) * speed));
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_RotationEnabled, false);
        m_physComponent->setGravityMultiplier(FallPhysicsMultiplier);
    }
    if (m_fxComponent != nullptr && tpl != nullptr)
    {
        const u32 handle = m_fxComponent->playFX(tpl->m_hitFx);
        m_fxComponent->setFXPosFromHandle(handle, m_actor->getPos(), true);
        m_fxComponent->playFX(tpl->m_hitFx2);
    }
    m_hitHeight = m_actor->getPos().y;
    m_hitDepth = m_actor->getDepth();
    playAnim(anim, 1.0f);
    m_state = State_Hit;
}

f32 LKF_Actor_Rea_Plane::getFallRatio() const
{
    const f32 span = m_crashHeight - m_hitHeight;
    // Hit at the crash height: the fall is over at once.
    if (span == 0.0f || m_actor == nullptr)
        return 1.0f;
    return (m_actor->getPos().y - m_hitHeight) / span;
}

void LKF_Actor_Rea_Plane::Update(f32 dt)
{
    LKF_Actor_Rea::Update(dt);
    if (m_state != State_Hit || m_physComponent == nullptr || m_actor == nullptr)
        return;
    const Vec2d& v = m_physComponent->getSpeed();
    f32 direction = std::atan2(v.y, v.x);
    if (m_actor->isFlipped())
        direction = k_actorReaPlanePi - direction;
    m_actor->setAngle(-direction);
    const f32 t = getFallRatio();
    m_actor->setDepth(m_hitDepth + t * (m_fallDepth - m_hitDepth));
    if (m_animComponent != nullptr)
    {
        const f32 c = 3.0f * t;
        GFXPrimitiveParam param = m_animComponent->getGFXPrimitiveParam();
        param.m_colorFactor = actorReaPlaneBlend(m_startColor, m_fallColor, c);
        param.m_effectColor = actorReaPlaneBlend(m_startColor2, m_fallColor2, c);
        m_animComponent->setGFXPrimitiveParam(param);
    }
}

bool LKF_Actor_Rea_Plane::onHit(f32)
{
    if (!m_crashed && m_actor != nullptr && (m_actor->getPos().y < m_crashHeight || m_crashHeight == m_hitHeight))
        Crash();
    return !m_crashed;
}

void LKF_Actor_Rea_Plane::Crash()
{
    const auto* tpl = getTemplateAs<LKF_Actor_Rea_Plane_Template>();
    if (tpl != nullptr)
        playAnim(tpl->m_crashAnim, 1.0f);
    if (m_fxComponent != nullptr)
    {
        m_fxComponent->stopAllFX(false, false, false);
        if (tpl != nullptr && m_actor != nullptr)
        {
            const u32 handle = m_fxComponent->playFX(tpl->m_crashFx);
            m_fxComponent->setFXPosFromHandle(handle, m_actor->getPos(), true);
        }
    }
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    if (m_actor != nullptr)
        m_actor->setAngle(0.0f);
    CameraControllerManager::addShake(1, m_crashShake);
    if (LKF_GameManager* game = LKF_GameManager::getInstance())
        game->padRumble(CrashRumble);
    m_crashed = true;
}
} // namespace ZOR
