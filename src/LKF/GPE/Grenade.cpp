#include "LKF/GPE/Grenade.h"

#include <cfloat>
#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
const Vec2d KickImpulse(14.0f, 10.0f);
constexpr u32 IgnoredHitBits = 4u | 8u | 128u;
constexpr u32 FuseHitBit = 32u;

bool isUnsetOrigin(const Vec3d& origin)
{
    return origin.x == FLT_MAX && origin.y == FLT_MAX && origin.z == FLT_MAX;
}
} // namespace

LKF_Grenade::LKF_Grenade()
{
    m_shotTarget = false;
    m_rumbleId = 6;
}

void LKF_Grenade::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_ThrowableObject");
    LKF_ThrowableObject::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_ThrowableObject");
    serializer->Serialize("fuseDuration", m_fuseDuration);
    serializer->Serialize("lightFuseOnActivation", m_lightFuseOnActivation);
    serializer->Serialize("lightFuseOnThrow", m_lightFuseOnThrow);
    serializer->Serialize("explodeAtLaunchEnd", m_explodeAtLaunchEnd);
    serializer->Serialize("reserved5", m_reserved5);
    serializer->Serialize("reserved6", m_reserved6);
    serializer->Serialize("launchSpinSpeed", m_launchSpinSpeed);
    serializer->Serialize("reserved8", m_reserved8);
    serializer->Serialize("reserved9", m_reserved9);
    serializer->Serialize("reserved10", m_reserved10);
    serializer->Serialize("reserved11", m_reserved11);
    serializer->Serialize("reserved12", m_reserved12);
    serializer->Serialize("reserved13", m_reserved13);
    serializer->Serialize("reserved14", m_reserved14);
    serializer->Serialize("warning3Time", m_warning3Time);
    serializer->Serialize("warning2Time", m_warning2Time);
    serializer->Serialize("warning1Time", m_warning1Time);
    serializer->Serialize("fearTime", m_fearTime);
    serializer->Serialize("fuseFx", m_fuseFx);
    serializer->Serialize("launchDuration", m_launchDuration);
    serializer->Serialize("launchGravity", m_launchGravity);
    serializer->Serialize("cameraShake", m_cameraShake);
}

void LKF_Grenade_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_ThrowableObject_Template");
    LKF_ThrowableObject_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_ThrowableObject_Template");
    serializer->Serialize("alertRadius", m_alertRadius);
    serializer->Serialize("cameraShake", m_cameraShake);
}

const LKF_Grenade_Template* LKF_Grenade::getGrenadeTemplate() const
{
    static const LKF_Grenade_Template defaults;
    const auto* tpl = getTemplateAs<LKF_Grenade_Template>();
    return tpl != nullptr ? tpl : &defaults;
}

f32 LKF_Grenade::getAlertRadius() const
{
    return m_alertRadiusOverride >= 0.0f ? m_alertRadiusOverride : getGrenadeTemplate()->m_alertRadius;
}

// ---- life cycle

void LKF_Grenade::onBecomeActive()
{
    LKF_ThrowableObject::onBecomeActive();
    if (m_lightFuseOnActivation && m_fuseTimer < 0.0f)
        lightFuse();
    if (m_actor != nullptr && !m_hitRegistered)
    {
        m_hitRegistered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Grenade::onStartDestroy(bool hotReload)
{
    LKF_ThrowableObject::onStartDestroy(hotReload);
    if (m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
    m_fuseTimer = -1.0f;
}

void LKF_Grenade::startThrow()
{
    LKF_ThrowableObject::startThrow();
    if (m_lightFuseOnThrow && (m_launchTimer < 0.0f || m_launchLightsFuse))
    {
        lightFuse();
        setStatus(Status_Taken);
    }
}

void LKF_Grenade::EndRebound()
{
    LKF_ThrowableObject::EndRebound();
    if (m_exploded)
        setStatus(Status_Taken);
}

void LKF_Grenade::SetTarget(const Vec3d& target, const Vec3d& origin)
{
    m_target = target;
    m_origin = isUnsetOrigin(origin) && m_actor != nullptr ? m_actor->getPos() : origin;
    m_guided = true;
}

void LKF_Grenade::lightFuse()
{
    if (m_fuseTimer >= 0.0f)
        return;
    m_fuseTimer = 0.0f;
    startGrenadeFx();
}

// ---- events

void LKF_Grenade::onEvent(Event* event)
{
    LKF_ThrowableObject::onEvent(event);
    if (m_actor == nullptr || event->getSender() == m_actor->getRef())
        return;
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        if (generic->getId() == StringID(k_launchEvent))
            startLaunch(*generic, generic->getValue());
    }
    else if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
        onHit(*hit);
}

void LKF_Grenade::startLaunch(const Event& event, bool lightsFuse)
{
    const Actor* sender = AIUtils::getActor(event.getSender());
    m_launchLightsFuse = lightsFuse;
    // A launch of no duration has no arc to follow (its speed would be
    // divided by 0: infinite or NaN): nothing is launched.
    const f32 t = m_launchDuration;
    if (sender == nullptr || !(t > 0.0f))
        return;
    m_launchTimer = t;
    const Vec3d target = sender->getPos();
    const Vec2d from = m_actor->get2DPos();
    m_launchSpeed = (Vec2d(target.x, target.y) - from - m_launchGravity * 0.5f * (t * t)) / t;
    if (m_actor->getDepth() < 0.0f)
    {
        Vec3d pos = m_actor->getPos();
        pos.z = target.z;
        m_actor->setPos(pos);
    }
    m_launched = true;
}

void LKF_Grenade::onHit(const LKF_EventHit& hit)
{
    const u32 type = static_cast<u32>(hit.getHitType());
    if ((type & IgnoredHitBits) != 0)
        return;
    if ((type & FuseHitBit) != 0)
    {
        const Actor* player =
            GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
        const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
        if (tavish != nullptr && tavish->getCarriedItem() == m_actor->getRef())
            return;
        lightFuse();
        return;
    }
    Actor* sender = AIUtils::getActor(hit.getSender());
    if (sender != nullptr)
        m_lastHitter = sender->getRef();
    if (sender != nullptr && sender->GetComponent<LKF_Tavish>() != nullptr)
    {
        if (m_physComponent != nullptr)
        {
            m_physComponent->addImpulse(KickImpulse);
            m_physComponent->unstick(true);
        }
        return;
    }
    if (m_explodeAtLaunchEnd)
        return;
    m_fuseTimer = m_fuseDuration;
    explode();
    if (m_hitDetector != nullptr)
    {
        m_hitDetector->m_disabled = true;
        m_hitDetector->m_actorsInside.clear();
    }
}

// ---- the frame

void LKF_Grenade::Update(f32 dt)
{
    f32 launchAngle = 0.0f;
    if (m_launchTimer > 0.0f && m_actor != nullptr)
    {
        if (!m_thrown)
            startThrow();
        const f32 step = std::min(dt, m_launchTimer);
        m_launchSpeed += m_launchGravity * step;
        if (m_physComponent != nullptr)
            m_physComponent->setSpeed(m_launchSpeed);
        m_actor->set2DPos(m_actor->get2DPos() + m_launchSpeed * step);
        m_launchTimer -= dt;
        launchAngle = m_actor->getAngle() + m_launchSpinSpeed * (m_launchSpeed.x >= 0.0f ? -1.0f : 1.0f) * dt;
        const f32 threshold = m_explodeAtLaunchEnd ? 0.0f : k_launchHandOver;
        if (m_launchTimer > threshold)
        {
            if (m_physComponent != nullptr)
                m_physComponent->setDisabled(true);
        }
        else
        {
            if (m_physComponent != nullptr)
                m_physComponent->setDisabled(false);
            if (m_explodeAtLaunchEnd)
                explode();
            m_launchTimer = -1.0f;
        }
    }
    m_launched = m_launchTimer > 0.0f;

    LKF_ThrowableObject::Update(dt);

    if (m_launchTimer > 0.0f && m_actor != nullptr)
        m_actor->setAngle(launchAngle);
    if (m_guided && m_physComponent != nullptr)
        m_physComponent->setDisabled(true);

    if (m_fuseTimer < 0.0f)
        return;
    if (m_fuseTimer < m_fuseDuration)
    {
        if (m_displayMode == 2)
        {
            clearCollectibleActor(false);
            m_displayMode = 0;
        }
        setStatus(Status_Taken);
        m_fuseTimer += dt;
        updateFeedback(m_fuseTimer);
        if (!m_fearSent && m_fuseTimer >= m_fearTime)
        {
            m_fearSent = true;
            LKF_EventFear fear;
            if (m_actor != nullptr)
                fear.setSender(m_actor->getRef());
            fear.setLevel(0);
            GameManagerServices::broadcast(fear);
        }
        if (m_fuseTimer >= m_fuseDuration)
            explode();
    }
    else
    {
        const f32 scaleX = m_actor != nullptr ? m_actor->getScale().x : 1.0f;
        sendDigEnable(false, scaleX != 0.0f ? 2.0f / scaleX : 2.0f);
        m_fuseTimer += dt;
        if (m_fuseTimer >= 2.0f * m_fuseDuration && m_actor != nullptr &&
            !m_actor->hasStatus(Pickable::Status_DestructionRequested))
            m_actor->requestDestruction();
    }
}

void LKF_Grenade::updateFeedback(f32 t)
{
    if (m_animComponent == nullptr)
        return;
    u32 anim = 0;
    if (t > m_warning3Time)
        anim = k_animWarning3;
    else if (t > m_warning2Time)
        anim = k_animWarning2;
    else if (t > m_warning1Time)
        anim = k_animWarning1;
    if (anim == 0)
        return;
    const StringID playing =
        m_animComponent->getNumAnimsPlaying() > 0 ? m_animComponent->getAnimsPlayingName(0) : StringID();
    if (playing != StringID(anim))
        m_animComponent->setAnim(StringID(anim));
}

void LKF_Grenade::explode()
{
    if (m_exploded || m_actor == nullptr)
        return;
    m_exploded = true;
    endGrenadeFx();
    const Vec2d pos = m_actor->get2DPos();
    if (m_hitDetector != nullptr)
    {
        // A hit may change the detector's list: walk a copy.
        ActorList inside;
        copyActorList(inside, m_hitDetector->getActorsInside());
        for (u32 i = 0; i < inside.size(); ++i)
        {
            Actor* target = inside[i].getActor();
            if (target == nullptr || inside[i] == m_lastHitter)
                continue;
            LKF_EventHit hit;
            hit.setSender(m_actor->getRef());
            hit.setActivator(m_actor->getRef());
            hit.setHitType(HitType::explosion);
            hit.setDirectionBetween(pos, target->get2DPos(), true);
            hit.setOrigin(pos);
            hit.setAvoidable(true);
            hit.setSameDepthOnly(true);
            target->onEvent(&hit);
        }
    }
    setStatus(Status_Taken);
    sendDigEnable(true, -1.0f);
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID(k_animExplosion));
    m_thrower = ActorRef();
    if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
    {
        const bool grounded =
            m_physComponent != nullptr && (m_physComponent->getContacts().size() > 0 || m_physComponent->getDisabled());
        fx->playFX(StringID(grounded ? "MRK_FX_Explosion" : "MRK_FX_ExplosionEnLAir"));
    }
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    if (m_hitDetector != nullptr)
    {
        m_hitDetector->m_disabled = true;
        m_hitDetector->m_actorsInside.clear();
    }
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->padRumble(m_rumbleId);
        manager->camShake(m_cameraShake != 0 ? m_cameraShake : getGrenadeTemplate()->m_cameraShake);
    }
}

void LKF_Grenade::startGrenadeFx()
{
    if (!m_fuseFx.isValid() || m_fuseFxHandle != 0xFFFFFFFFu || m_actor == nullptr)
        return;
    FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>();
    if (fx == nullptr)
        return;
    m_fuseFxHandle = fx->playFX(m_fuseFx);
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID(k_fuseBone));
        if (bone >= 0)
            fx->attachToBoneFromHandle(m_fuseFxHandle, static_cast<u32>(bone));
    }
}

void LKF_Grenade::endGrenadeFx()
{
    if (m_actor != nullptr)
    {
        if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
            fx->stopFXFromHandle(m_fuseFxHandle, false, false, false);
    }
    m_fuseFxHandle = 0xFFFFFFFFu;
}

void LKF_Grenade::sendDigEnable(bool enable, f32 value)
{
    if (m_actor == nullptr)
        return;
    QD2_EventDigEnable dig;
    dig.setSender(m_actor->getRef());
    dig.setEnable(enable);
    dig.setRadius(value);
    m_actor->onEvent(&dig);
}
} // namespace ZOR
