#include "LKF/GPE/Weapon.h"

#include <cfloat>
#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/Obus.h"
#include "LKF/Interaction/InteractionManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
constexpr f32 k_weaponPi = 3.14159265358979f;

f64 weaponSystemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr ? system->getTime() : 0.0;
}

ZInputManager* weaponInputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}

bool weaponKeyboardOpen()
{
    // State 1 is the keyboard's closed state.
    const InputAdapter* adapter = InputAdapter::getptr();
    return adapter != nullptr && adapter->getVirtualKeyboardState() != 1;
}

bool weaponProjectileReady(const Actor* actor)
{
    return actor != nullptr && !actor->hasStatus(Pickable::Status_Loading) &&
           !actor->hasStatus(Pickable::Status_DestructionRequested);
}
} // namespace

LKF_Weapon::LKF_Weapon()
{
    setItemType(ItemType_Weapon);
}

LKF_Weapon::~LKF_Weapon()
{
    // A weapon destroyed while active leaves no listener behind.
    stopListening();
}

void LKF_Weapon::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("canRotate", m_canRotate);
        serializer->Serialize("canFire", m_canFire);
        serializer->Serialize("rotationStep", m_rotationStep);
        serializer->Serialize("minAngle", m_minAngle);
        serializer->Serialize("maxAngle", m_maxAngle);
        serializer->Serialize("reloadTime", m_reloadTime);
        serializer->Serialize("projectilePath", m_projectilePath);
        serializer->Serialize("muzzleEffectPath", m_muzzleEffectPath);
        serializer->Serialize("muzzleEffectScale", m_muzzleEffectScale);
        serializer->Serialize("fireCamShake", m_fireCamShake);
        serializer->Serialize("firePadRumble", m_firePadRumble);
        serializer->Serialize("inputEnabled", m_inputEnabled);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_Weapon_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("projectileDepthOffset", m_projectileDepthOffset);
    serializer->Serialize("cannonOffset", m_cannonOffset);
    serializer->Serialize("cannonBone", m_cannonBone);
    serializer->Serialize("reloadFadeBone", m_reloadFadeBone);
    serializer->Serialize("destroyedAnim", m_destroyedAnim);
    serializer->Serialize("rotateStartFx", m_rotateStartFx);
    serializer->Serialize("rotateStopFx", m_rotateStopFx);
    serializer->Serialize("fireFx", m_fireFx);
}

const LKF_Weapon_Template* LKF_Weapon::getWeaponTemplate() const
{
    return getTemplateAs<LKF_Weapon_Template>();
}

f32 LKF_Weapon::depthOffset() const
{
    const LKF_Weapon_Template* tpl = getWeaponTemplate();
    return tpl != nullptr ? tpl->m_projectileDepthOffset : 0.001f;
}

void LKF_Weapon::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_VehicleSettings_Evt::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventLockPlayers::GetClassCRCStatic(), this);
}

void LKF_Weapon::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (m_actor == nullptr)
        return;
    m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(LKF_VehicleSettings_Evt::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(LKF_EventLockPlayers::GetClassCRCStatic(), this);
}

void LKF_Weapon::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    if (ZInputManager* input = weaponInputManager())
        input->AddListener(this, ZInputManager::Category_Gameplay);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Gameplay);
    m_listening = true;
    if (m_actor != nullptr)
    {
        m_linkComponent = m_actor->GetComponent<LinkComponent>();
        m_ik = m_actor->GetComponent<BasicIKComponent>();
        m_fx = m_actor->GetComponent<FXControllerComponent>();
        m_breakable = m_actor->GetComponent<LKF_Breakable>();
        m_anim = m_actor->GetComponent<AnimLightComponent>();
        if (!m_projectilePath.isEmpty())
            m_projectileSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_projectilePath, 1,
                                               1);
        if (!m_muzzleEffectPath.isEmpty())
            m_muzzleEffectSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(),
                                                 m_muzzleEffectPath, 1, 1);
    }
    const LKF_Weapon_Template* tpl = getWeaponTemplate();
    m_cannonBoneIndex = m_anim != nullptr && tpl != nullptr && tpl->m_cannonBone.isValid()
                            ? m_anim->getBoneIndex(tpl->m_cannonBone)
                            : -1;
    clampAngle();
}

void LKF_Weapon::stopListening()
{
    if (!m_listening)
        return;
    if (ZInputManager* input = weaponInputManager())
        input->RemoveListener(this);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
    m_listening = false;
}

void LKF_Weapon::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    stopListening();
    m_projectileSpawner.clear();
    m_muzzleEffects.clear();
    m_muzzleEffectSpawner.clear();
}

void LKF_Weapon::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    if (m_breakable != nullptr && m_breakable->isBroken())
        disableWeapon();
    m_savedCanFire = m_canFire;
    m_savedCanRotate = m_canRotate;
}

void LKF_Weapon::disableWeapon()
{
    // As an LKF_EventEnable to false does: enabled and display flags off.
    LKF_EventEnable off;
    off.setEnable(false);
    LKF_InteractiveGenComponent::onEvent(&off);
}

void LKF_Weapon::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr)
        return;
    if (const auto* settings =
            event->DynamicCast<LKF_VehicleSettings_Evt>(LKF_VehicleSettings_Evt::GetClassCRCStatic()))
    {
        m_canFire = m_savedCanFire = settings->getFireEnabled();
        m_canRotate = m_savedCanRotate = settings->getAimEnabled();
    }
    else if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
    {
        if (!isEnabled())
            return;
        if (!generic->getId().isValid())
        {
            Actor* activator = AIUtils::getActor(generic->getActivator());
            m_target = activator != nullptr ? ActorRef(activator->getRef()) : ActorRef(generic->getSender());
        }
        else if (m_linkComponent != nullptr)
        {
            AIUtils::LinkIterator links(m_linkComponent);
            Actor* tagged = links.getNextActorWithTag(generic->getId());
            m_target = tagged != nullptr ? ActorRef(tagged->getRef()) : ActorRef();
        }
        if (generic->getValue() && CanFire())
            Fire();
    }
    else if (const auto* hit = event->DynamicCast<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic()))
    {
        for (const ActorRef& projectile : m_projectiles)
        {
            if (projectile == hit->getSender())
                return;
        }
        if ((static_cast<u32>(hit->getHitType()) & HitMask) == 0)
            return;
        if (m_breakable != nullptr)
        {
            if (m_breakable->isBroken())
                disableWeapon();
        }
        else
        {
            const LKF_Weapon_Template* tpl = getWeaponTemplate();
            if (tpl != nullptr)
                PlayAnim(tpl->m_destroyedAnim);
            disableWeapon();
        }
    }
    else if (const auto* lock = event->DynamicCast<LKF_EventLockPlayers>(LKF_EventLockPlayers::GetClassCRCStatic()))
    {
        EventShow show(lock->getHide() ? 0.0f : 1.0f);
        m_actor->onEvent(&show);
        if (lock->getLock())
        {
            m_savedCanFire = m_canFire;
            m_savedCanRotate = m_canRotate;
            m_canFire = false;
            m_canRotate = false;
        }
        else
        {
            m_canFire = m_savedCanFire;
            m_canRotate = m_savedCanRotate;
        }
    }
}

bool LKF_Weapon::HasTarget() const
{
    return m_target.isValid() && AIUtils::getActor(m_target) != nullptr;
}

bool LKF_Weapon::CanFire() const
{
    return !m_projectilePath.isEmpty() && (weaponSystemTime() - m_lastFireTime) > m_reloadTime && m_canFire;
}

void LKF_Weapon::PlayAnim(const StringID& anim)
{
    if (m_anim == nullptr || m_anim->getNumAnims() == 0 || !anim.isValid())
        return;
    if (m_currentAnim == anim && m_anim->getCurSubAnimIndex(anim) >= 0)
        return;
    m_anim->setAnim(anim, 0xFFFFFFFFu, false, 0);
    m_currentAnim = anim;
}

void LKF_Weapon::playFx(const StringID& fx)
{
    if (m_fx != nullptr && fx.isValid())
        m_fx->playFX(fx);
}

void LKF_Weapon::clampAngle()
{
    if (m_cannonAngle < m_minAngle)
        m_cannonAngle = m_minAngle;
    if (m_cannonAngle > m_maxAngle)
        m_cannonAngle = m_maxAngle;
}

f32 LKF_Weapon::getWorldAngle() const
{
    const f32 actorAngle = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    return flipped ? actorAngle + k_weaponPi - m_cannonAngle : actorAngle + m_cannonAngle;
}

Vec2d LKF_Weapon::GetCannonPos() const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    if (m_anim != nullptr && m_cannonBoneIndex >= 0)
    {
        Vec2d start;
        Vec2d end;
        if (m_anim->getBonePos(static_cast<u32>(m_cannonBoneIndex), start) &&
            m_anim->getBonePos(static_cast<u32>(m_cannonBoneIndex), end, true))
        {
            const f32 length = (end - start).norm();
            const f32 a = getWorldAngle();
            return start + Vec2d(std::cos(a), std::sin(a)) * length;
        }
    }
    const LKF_Weapon_Template* tpl = getWeaponTemplate();
    const Vec2d offset = tpl != nullptr ? tpl->m_cannonOffset : Vec2d(0.0f, 1.5f);
    const f32 a = m_actor->getAngle();
    Vec2d turned(offset.x * std::cos(a) - offset.y * std::sin(a), offset.x * std::sin(a) + offset.y * std::cos(a));
    if (m_actor->isFlipped())
        turned.x = -turned.x;
    return m_actor->get2DPos() + turned;
}

void LKF_Weapon::aimBallistic(const Actor* projectile)
{
    const Actor* target = AIUtils::getActor(m_target);
    const LKF_Obus* shell = projectile != nullptr ? projectile->GetComponent<LKF_Obus>() : nullptr;
    const StickToPolylinePhysComponent* phys =
        projectile != nullptr ? projectile->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    if (target == nullptr || shell == nullptr || phys == nullptr)
        return;
    const f32 dx = std::fabs(target->get2DPos().x - GetCannonPos().x);
    const f32 g = phys->getGravityMultiplier();
    const f32 v = shell->getVelocity();
    // Without speed, or out of reach (the sine would leave [-1, 1]), the
    // barrel stays where it is.
    if (v == 0.0f)
        return;
    const f32 s = dx * g / v;
    if (!(s >= -1.0f && s <= 1.0f))
        return;
    m_cannonAngle = 0.5f * std::asin(s);
    clampAngle();
}

void LKF_Weapon::Receive(u32, f32 rawValue, const StringID& rawAction)
{
    if (!isInUse() || !m_inputEnabled)
        return;
    f32 value = rawValue;
    StringID action = rawAction;
    TranslateKeyboardGameplayActions(rawValue, rawAction, value, action);
    const u32 id = action.getId();
    if (id == GameActions::PressButtonA || id == GameActions::FireAlt)
    {
        if (CanFire())
            Fire();
    }
    else if (id == GameActions::MoveY)
    {
        if (!m_canRotate)
            return;
        if (std::fabs(value) < AxisDeadZone)
            return;
        m_cannonAngle += value * m_rotationStep;
    }
    else if (id == GameActions::CamY)
    {
        if (m_canRotate)
            m_cannonAngle += value * m_rotationStep;
    }
    else if (id == GameActions::Up)
    {
        if (m_canRotate)
            m_cannonAngle += m_rotationStep;
    }
    else if (id == GameActions::Down)
    {
        if (m_canRotate)
            m_cannonAngle -= m_rotationStep;
    }
    clampAngle();
}

void LKF_Weapon::Receive(const TouchDataList& touches)
{
    if (!isInUse() || !m_inputEnabled || weaponKeyboardOpen() || m_actor == nullptr)
        return;
    for (const TouchData& touch : touches)
    {
        const Vec3d world = TouchData::getWorldPos(touch.screenPos, m_actor->getDepth());
        switch (touch.state)
        {
        case TouchData::State_Began:
            if ((world - m_actor->getPos()).norm() < TouchRadius)
            {
                m_dragged = false;
                m_holding = true;
                m_holdTime = 0.0f;
            }
            break;
        case TouchData::State_Ended:
            if (m_holdTime > HoldDelay && m_dragged)
                Fire();
            m_dragged = false;
            m_holding = false;
            m_holdTime = 0.0f;
            break;
        case TouchData::State_Moved:
            if (m_holdTime > HoldDelay)
            {
                const Vec2d muzzle = GetCannonPos();
                const f32 wanted = std::atan2(world.y - muzzle.y, world.x - muzzle.x);
                f32 change = wanted - m_cannonAngle;
                if (change > m_rotationStep)
                    change = m_rotationStep;
                if (change < -m_rotationStep)
                    change = -m_rotationStep;
                m_cannonAngle += change;
                clampAngle();
                m_dragged = true;
            }
            break;
        default:
            break;
        }
    }
}

void LKF_Weapon::Fire()
{
    if (m_actor == nullptr)
        return;
    const LKF_Weapon_Template* tpl = getWeaponTemplate();
    if (tpl != nullptr)
        playFx(tpl->m_fireFx);
    PlayAnim(StringID(FireAnim));
    const Vec2d muzzle = GetCannonPos();
    const Vec3d pos(muzzle.x, muzzle.y, m_actor->getDepth() + depthOffset());
    const f32 angle = getWorldAngle();
    ActorSpawner::Spawn& spawn = m_projectileSpawner.spawnActor(pos, angle, false, nullptr);
    m_projectiles.push_back(spawn.m_actorRef);
    if (const Actor* projectile = AIUtils::getActor(spawn.m_actorRef))
    {
        if (projectile->GetComponent<LKF_Obus>() != nullptr && HasTarget() &&
            projectile->GetComponent<StickToPolylinePhysComponent>() != nullptr)
            aimBallistic(projectile);
    }
    ActorSpawner::Spawn& effect = m_muzzleEffectSpawner.spawnActor(pos, angle, false, nullptr);
    effect.m_scale = Vec2d(m_muzzleEffectScale, m_muzzleEffectScale);
    m_muzzleEffects.push_back(effect.m_actorRef);
    m_muzzleEffectTimer = MuzzleEffectTime;
    m_pendingLaunch = true;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->camShake(m_fireCamShake);
        manager->padRumble(m_firePadRumble);
    }
    m_lastFireTime = weaponSystemTime();
    if (m_projectiles.size() > ProjectileLimit)
    {
        if (Actor* oldest = AIUtils::getActor(m_projectiles[0]))
            oldest->requestDestruction();
        m_projectiles.erase(m_projectiles.begin());
    }
}

void LKF_Weapon::launchPending()
{
    if (!m_pendingLaunch || m_projectiles.empty() || m_actor == nullptr)
        return;
    m_projectileSpawner.update(m_actor->getScene());
    Actor* projectile = AIUtils::getActor(m_projectiles.back());
    if (!weaponProjectileReady(projectile))
        return;
    if (LKF_Grenade* grenade = projectile->GetComponent<LKF_Grenade>())
    {
        // A grenade flies its own guided throw from the muzzle to the target.
        if (const Actor* target = AIUtils::getActor(m_target))
        {
            const Vec2d muzzle = GetCannonPos();
            grenade->SetTarget(target->getPos(), Vec3d(muzzle.x, muzzle.y, 0.0f));
        }
    }
    else if (LKF_Obus* shell = projectile->GetComponent<LKF_Obus>())
    {
        if (HasTarget() && projectile->GetComponent<StickToPolylinePhysComponent>() != nullptr)
            aimBallistic(projectile);
        projectile->set2DPos(GetCannonPos());
        shell->launch(getWorldAngle(), FLT_MAX);
        const Bind* bind = m_actor->getParentBind();
        shell->setLaunchers(ActorRef(m_actor->getRef()), bind != nullptr ? ActorRef(bind->m_parent) : ActorRef());
        EventActivate activate;
        activate.setSender(m_actor->getRef());
        projectile->onEvent(&activate);
    }
    m_target = ActorRef();
    m_pendingLaunch = false;
}

void LKF_Weapon::updateMuzzleEffects(f32 dt)
{
    if (!(m_muzzleEffectTimer > 0.0f) || m_actor == nullptr)
        return;
    if (weaponSystemTime() - m_lastFireTime < 0.5 && !m_muzzleEffects.empty())
    {
        if (Actor* effect = AIUtils::getActor(m_muzzleEffects.back()))
        {
            const Vec2d muzzle = GetCannonPos();
            effect->setPos(Vec3d(muzzle.x, muzzle.y, m_actor->getDepth() + depthOffset()));
        }
    }
    m_muzzleEffectTimer -= dt;
    if (m_muzzleEffectTimer > 0.0f)
        return;
    for (u32 i = m_projectiles.size(); i-- > 0;)
    {
        if (AIUtils::getActor(m_projectiles[i]) == nullptr)
            m_projectiles.erase(m_projectiles.begin() + i);
    }
    for (u32 i = m_muzzleEffects.size(); i-- > 0;)
    {
        Actor* effect = AIUtils::getActor(m_muzzleEffects[i]);
        if (effect == nullptr)
        {
            m_muzzleEffects.erase(m_muzzleEffects.begin() + i);
            continue;
        }
        if (effect->hasStatus(Pickable::Status_DestructionRequested))
            continue;
        FXControllerComponent* fx = effect->GetComponent<FXControllerComponent>();
        if (fx != nullptr && !fx->keepAlive())
        {
            effect->requestDestruction();
            m_muzzleEffects.erase(m_muzzleEffects.begin() + i);
        }
    }
    m_muzzleEffectTimer = 0.0f;
}

void LKF_Weapon::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_holding)
        m_holdTime += dt;
    if (m_breakable != nullptr && m_breakable->isBroken())
    {
        setUpdateDisabled(true);
        if (m_ik != nullptr)
        {
            // The barrel bone goes back to the animation before the IK stops.
            m_ik->clearBoneAngles();
            m_ik->setUpdateDisabled(true);
        }
        return;
    }
    launchPending();
    updateMuzzleEffects(dt);
    if (m_actor != nullptr)
        m_muzzleEffectSpawner.update(m_actor->getScene());
    const LKF_Weapon_Template* tpl = getWeaponTemplate();
    if (m_ik != nullptr && tpl != nullptr && tpl->m_cannonBone.isValid())
    {
        const AnimLightComponent_Template* animTpl = m_anim != nullptr ? m_anim->getTemplate() : nullptr;
        const bool mirror = animTpl != nullptr && animTpl->m_mirrorDefault;
        m_ik->setBoneAngle(tpl->m_cannonBone, (mirror ? k_weaponPi - m_cannonAngle : m_cannonAngle) +
                                                  (m_actor != nullptr ? m_actor->getAngle() : 0.0f));
    }
    if (m_anim != nullptr)
    {
        if (m_currentAnim.getId() == FireAnim && m_anim->isSubAnimFinished())
            PlayAnim(StringID("STAND"));
        if (tpl != nullptr && m_reloadTime > 0.0f && tpl->m_reloadFadeBone.isValid())
        {
            const i32 bone = m_anim->getBoneIndex(tpl->m_reloadFadeBone);
            const f64 elapsed = weaponSystemTime() - m_lastFireTime;
            if (bone >= 0 && elapsed < m_reloadTime)
            {
                f32 alpha = 1.0f - static_cast<f32>(elapsed) / m_reloadTime;
                m_anim->setBoneAlpha(static_cast<u32>(bone), alpha);
            }
        }
    }
    if (m_cannonAngle != m_lastCannonAngle)
    {
        if (!m_turning && tpl != nullptr)
            playFx(tpl->m_rotateStartFx);
        m_turning = true;
        m_lastCannonAngle = m_cannonAngle;
    }
    else if (m_turning)
    {
        if (tpl != nullptr)
            playFx(tpl->m_rotateStopFx);
        m_turning = false;
    }
}
} // namespace ZOR
