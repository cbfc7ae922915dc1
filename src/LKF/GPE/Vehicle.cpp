#include "LKF/GPE/Vehicle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/Weapon.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
constexpr f32 k_vehiclePi = 3.14159265358979f;
constexpr f32 k_noAngle = FLT_MAX;
// The ground rays start this high above the probe points.
constexpr f32 k_rayRise = 1.5f;
constexpr u32 k_swimRegion = 0x4B05AAA2u;

f64 vehicleSystemTime()
{
    return SystemAdapter::readClockSeconds();
}

ZInputManager* vehicleInputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}

bool vehicleKeyboardOpen()
{
    // State 1 is the keyboard's closed state.
    const InputAdapter* adapter = InputAdapter::getptr();
    return adapter != nullptr && adapter->getVirtualKeyboardState() != 1;
}

f32 vehicleSign(f32 v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

Vec2d vehicleRotated(const Vec2d& v, f32 a)
{
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

// One wheel's ground ray.
struct VehicleGroundProbe
{
    f32 offset = -k_rayRise;
    f32 edgeAngle = k_noAngle;
    ObjectRef owner;
    const GameMaterial_Template* material = nullptr;
    i32 materialId = -1;
    bool hit = false;
};

VehicleGroundProbe vehicleCastGround(const Vec2d& probe, const Vec2d& ray, f32 depth)
{
    VehicleGroundProbe out;
    AIUtils::SRayCastContactInfo contact;
    if (!AIUtils::RayCast_GetClosestCollision(probe + Vec2d(0.0f, k_rayRise), ray, depth, contact, 0xFFFFFFFFu, 0, 2) ||
        contact.m_edge == nullptr)
        return out;
    out.hit = true;
    out.offset = k_rayRise - contact.m_distance;
    out.edgeAngle = std::atan2(contact.m_edge->m_direction.y, contact.m_edge->m_direction.x);
    if (contact.m_polyline != nullptr)
    {
        if (const Actor* owner = AIUtils::getActorFromContact(contact.m_polyline->getRef()))
            out.owner = owner->getRef();
    }
    out.material = contact.m_material;
    out.materialId = static_cast<i32>(contact.m_edge->m_gameMaterial.getId());
    return out;
}
} // namespace

// ---- serialization

void LKF_Vehicle::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("forwardSpeed", m_forwardSpeed);
        serializer->Serialize("backwardSpeed", m_backwardSpeed);
        serializer->Serialize("slopeSlideFactor", m_slopeSlideFactor);
        serializer->Serialize("slopeThreshold", m_slopeThreshold);
        serializer->Serialize("coastFactor", m_coastFactor);
        serializer->Serialize("speedInertia", m_speedInertia);
        serializer->Serialize("angleInertia", m_angleInertia);
        serializer->Serialize("aimSpeed", m_aimSpeed);
        serializer->Serialize("aimMin", m_aimMin);
        serializer->Serialize("aimMax", m_aimMax);
        serializer->Serialize("fireCooldown", m_fireCooldown);
        serializer->Serialize("shellPath", m_shellPath);
        serializer->Serialize("muzzleFxPath", m_muzzleFxPath);
        serializer->Serialize("muzzleFxScale", m_muzzleFxScale);
        serializer->Serialize("canDrive", m_canDrive);
        serializer->Serialize("canAim", m_canAim);
        serializer->Serialize("weaponEnabled", m_weaponEnabled);
        serializer->Serialize("hasWeapon", m_hasWeapon);
        serializer->Serialize("useSuspension", m_useSuspension);
        if (m_useSuspension)
        {
            serializer->Serialize("suspensionRate", m_suspensionRate);
            serializer->Serialize("suspensionScale", m_suspensionScale);
        }
        serializer->Serialize("hitPoints", m_hitPoints);
        serializer->Serialize("maxTilt", m_maxTilt);
        static constexpr i32 shakes[] = {0, 1, 5, 2, 3, 4};
        serializeEnumWithValues(serializer, "fireShake", m_fireShake, shakes);
        EventSender::serializeGroup(serializer, "onEnter", m_onEnter, flags);
        EventSender::serializeGroup(serializer, "onExit", m_onExit, flags);
        EventSender::serializeGroup(serializer, "onHitNoDamage", m_onHitNoDamage, flags);
        EventSender::serializeGroup(serializer, "onDamaged", m_onDamaged, flags);
        EventSender::serializeGroup(serializer, "onDestroyed", m_onDestroyed, flags);
        serializer->Serialize("airDownForce", m_airDownForce);
        serializer->Serialize("touchDeadZone", m_touchDeadZone);
        serializer->Serialize("spareTouchValue1", m_spareTouchValues[0]);
        serializer->Serialize("spareTouchValue2", m_spareTouchValues[1]);
        serializer->Serialize("spareTouchValue3", m_spareTouchValues[2]);
        serializer->Serialize("touchTargetOffset", m_touchTargetOffset);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0x0C))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void LKF_Vehicle::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("hitCount", m_hitCount);
    serializer->Serialize("driverInside", m_driverInside);
    static constexpr i32 hitTypes[] = {0, 1, 2, 4, 8, 12, 14, 16, 32, 33, 64, 128, -1};
    serializeEnumWithValues(serializer, "hitMask", m_hitMask, hitTypes);
    serializer->Serialize("canDrive", m_canDrive);
    serializer->Serialize("canAim", m_canAim);
    serializer->Serialize("weaponEnabled", m_weaponEnabled);
    serializer->Serialize("forwardSpeed", m_forwardSpeed);
    serializer->Serialize("backwardSpeed", m_backwardSpeed);
    serializer->Serialize("cannonBoneIndex", m_cannonBoneIndex);
    u32 bones[4] = {static_cast<u32>(m_engineFxBoneIndex), static_cast<u32>(m_climbFxBoneIndex),
                    static_cast<u32>(m_driverBoneIndex), static_cast<u32>(m_spareBoneIndex)};
    serializer->Serialize("engineFxBoneIndex", bones[0]);
    serializer->Serialize("climbFxBoneIndex", bones[1]);
    serializer->Serialize("driverBoneIndex", bones[2]);
    serializer->Serialize("spareBoneIndex", bones[3]);
    m_engineFxBoneIndex = static_cast<i32>(bones[0]);
    m_climbFxBoneIndex = static_cast<i32>(bones[1]);
    m_driverBoneIndex = static_cast<i32>(bones[2]);
    m_spareBoneIndex = static_cast<i32>(bones[3]);
    serializer->Serialize("weaponRequested", m_weaponRequested);
}

void LKF_Vehicle_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("cannonOffset", m_cannonOffset);
    serializer->Serialize("cannonBone", m_cannonBone);
    serializer->Serialize("weaponPath", m_weaponPath);
    serializer->Serialize("weaponZOffset", m_weaponZOffset);
    serializer->Serialize("shellZOffset", m_shellZOffset);
    serializer->Serialize("wheelOffsetA", m_wheelOffsetA);
    serializer->Serialize("wheelOffsetB", m_wheelOffsetB);
    serializer->Serialize("waterValue1", m_waterValue1);
    serializer->Serialize("waterValue2", m_waterValue2);
    serializer->Serialize("waterValue3", m_waterValue3);
    serializer->Serialize("engineFxBone", m_engineFxBone);
    serializer->Serialize("hitFxBone", m_hitFxBone);
    serializer->Serialize("startMoveFx", m_startMoveFx);
    serializer->Serialize("stopMoveFx", m_stopMoveFx);
    serializer->Serialize("moveAnimFx", m_moveAnimFx);
    serializer->Serialize("standAnimFx", m_standAnimFx);
    serializer->Serialize("enterFx", m_enterFx);
    serializer->Serialize("exitFx", m_exitFx);
    serializer->Serialize("hitNoDamageFx", m_hitNoDamageFx);
    serializer->Serialize("damagedFx", m_damagedFx);
    serializer->Serialize("destroyedFx", m_destroyedFx);
    serializer->Serialize("turnFx", m_turnFx);
    serializer->Serialize("turnFxThreshold", m_turnFxThreshold);
    serializer->Serialize("damageStateFx", m_damageStateFx);
    serializer->Serialize("lastHitStateFx", m_lastHitStateFx);
    serializer->Serialize("wreckStateFx", m_wreckStateFx);
    serializer->Serialize("climbFx", m_climbFx);
    serializer->Serialize("climbFxBone", m_climbFxBone);
    serializer->Serialize("climbFxAngle", m_climbFxAngle);
    serializer->Serialize("driverBone", m_driverBone);
    serializer->Serialize("driverZOffset", m_driverZOffset);
    serializer->Serialize("spareBone", m_spareBone);
    serializer->Serialize("spareValue1", m_spareValue1);
    serializer->Serialize("throttleRtpc", m_throttleRtpc);
    serializer->Serialize("speedRtpc", m_speedRtpc);
    serializer->Serialize("angleRtpc", m_angleRtpc);
    serializer->Serialize("spareValue2", m_spareValue2);
    serializer->Serialize("wallAngle", m_wallAngle);
    serializer->Serialize("unstickWhileDriven", m_unstickWhileDriven);
}

void LKF_Plane::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Vehicle");
    LKF_Vehicle::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Vehicle");
    // No field of its own.
    serializer->meetsConditionFlags(flags, 0xC3);
    serializer->endMeetsConditionFlags();
}

void LKF_Plane_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Vehicle_Template");
    LKF_Vehicle_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Vehicle_Template");
}

// ---- life

LKF_Vehicle::LKF_Vehicle()
{
    setItemType(ItemType_Vehicle);
}

LKF_Vehicle::~LKF_Vehicle()
{
    stopListening();
}

const LKF_Vehicle_Template& LKF_Vehicle::tpl() const
{
    // Without a vehicle template (a component made in code) the template's
    // defaults apply.
    static const LKF_Vehicle_Template defaults;
    const ActorComponent_Template* own = getTemplate();
    return own != nullptr && own->IsClassCRC(LKF_Vehicle_Template::GetClassCRCStatic())
               ? *static_cast<const LKF_Vehicle_Template*>(own)
               : defaults;
}

void LKF_Vehicle::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_links = m_actor->GetComponent<LinkComponent>();
    m_detector = m_actor->GetComponent<PhantomDetectorComponent>();
    m_cameraModifier = m_actor->GetComponent<CameraModifierComponent>();
    m_ik = m_actor->GetComponent<BasicIKComponent>();
    m_sound = m_actor->GetComponent<SoundComponent>();
    m_fx = m_actor->GetComponent<FXControllerComponent>();
    m_phys = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    if (m_cameraModifier != nullptr)
        m_cameraModifier->disable();
    for (const ObjectRef& ref : m_actor->getBindHandler().getChildren())
    {
        Actor* child = AIUtils::getActor(ref);
        if (child != nullptr && child->GetComponent<LKF_Weapon>() != nullptr)
        {
            m_weapon = child->getRef();
            m_weaponBound = true;
            break;
        }
    }
    m_actor->registerEvent(LKF_VehicleSettings_Evt::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventLockPlayers::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_onEnter.init(m_actor, false);
    m_onExit.init(m_actor, false);
    m_onHitNoDamage.init(m_actor, false);
    m_onDamaged.init(m_actor, false);
    m_onDestroyed.init(m_actor, false);
    Reset();
    if (m_phys != nullptr)
    {
        m_phys->setDisabled(true);
        m_phys->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
        m_phys->setKeepActorAngle(true);
    }
}

void LKF_Vehicle::onResourceReady()
{
    LKF_InteractiveGenComponent::onResourceReady();
    const LKF_Vehicle_Template& data = tpl();
    auto bone = [this](const StringID& name)
    { return m_anim != nullptr && name.isValid() ? m_anim->getBoneIndex(name) : -1; };
    m_cannonBoneIndex = bone(data.m_cannonBone);
    m_engineFxBoneIndex = bone(data.m_engineFxBone);
    m_climbFxBoneIndex = bone(data.m_climbFxBone);
    m_driverBoneIndex = bone(data.m_driverBone);
    m_spareBoneIndex = bone(data.m_spareBone);
    if (m_hasWeapon || m_weaponRequested)
    {
        if (m_weaponEnabled && !m_weapon.isValid())
            spawnWeapon();
    }
    else if (Actor* weapon = AIUtils::getActor(m_weapon))
    {
        weapon->unbindFromParent();
        weapon->requestDestruction();
        m_weapon = ActorRef();
    }
    EnabledLinkedFeedbackActors(true);
}

void LKF_Vehicle::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    if (!m_listening)
    {
        if (ZInputManager* input = vehicleInputManager())
            input->AddListener(this, ZInputManager::Category_Gameplay);
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                           TouchSurfacesManager::Environment_Gameplay);
        m_listening = true;
    }
    if (m_actor != nullptr)
    {
        if (!m_shellPath.isEmpty())
            m_shellSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_shellPath, 1, 1);
        if (!m_muzzleFxPath.isEmpty())
            m_muzzleFxSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_muzzleFxPath, 1, 1);
    }
    if (m_fx != nullptr)
    {
        m_mainFxId = StringID();
        m_mainFxHandle = -1;
        m_hitFxHandle = -1;
        m_fx->stopAllFX(false, false, true);
    }
    m_movingFxOn = false;
    PlayAnim(StringID(Anim_Stand), 1.0f);
    restoreDamageFx();
}

void LKF_Vehicle::stopListening()
{
    if (!m_listening)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
    if (ZInputManager* input = vehicleInputManager())
        input->RemoveListener(this);
    m_listening = false;
}

void LKF_Vehicle::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    stopListening();
    EnabledLinkedFeedbackActors(false);
    if (m_phys != nullptr)
        m_phys->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
}

void LKF_Vehicle::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    // A checkpoint repairs the vehicle.
    m_hitCount = m_hitPoints;
    const GameManager* manager = GameManager::s_instance;
    const Actor* checkpoint = manager != nullptr ? manager->getCurrentCheckpoint() : nullptr;
    if (checkpoint == nullptr || m_actor == nullptr)
        return;
    const LinkComponent* links = checkpoint->GetComponent<LinkComponent>();
    bool linked = false;
    if (links != nullptr)
    {
        AIUtils::LinkIterator it(links);
        while (const Actor* actor = it.getNextActor())
        {
            if (actor == m_actor)
            {
                linked = true;
                break;
            }
        }
    }
    const CheckpointComponent* point = checkpoint->GetComponent<CheckpointComponent>();
    const Event* reach = point != nullptr ? point->getReachFlags() : nullptr;
    const auto* flags =
        reach != nullptr ? reach->DynamicCast<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic()) : nullptr;
    if (linked && flags != nullptr && flags->startInVehicle)
        m_actor->set2DPos(checkpoint->get2DPos());
}

void LKF_Vehicle::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    stopListening();
    if (m_actor == nullptr)
        return;
    m_actor->unregisterEvent(LKF_VehicleSettings_Evt::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(LKF_EventLockPlayers::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(EventShow::GetClassCRCStatic(), this);
    if (Actor* weapon = AIUtils::getActor(m_weapon))
    {
        if (!weapon->hasStatus(Pickable::Status_DestructionRequested))
            weapon->requestDestruction();
    }
    m_weapon = ActorRef();
    m_weaponSpawner.clear();
    m_shellSpawner.clear();
    m_muzzleFxSpawner.clear();
    m_actor->clearChildBinds(false);
}

// ---- driver

Vec3d LKF_Vehicle::getDriverPos() const
{
    Vec3d pos(k_unsetCoordinate, k_unsetCoordinate, k_unsetCoordinate);
    if (m_anim == nullptr || m_driverBoneIndex < 0 || m_actor == nullptr)
        return pos;
    Vec2d bone;
    if (!m_anim->getBonePos(static_cast<u32>(m_driverBoneIndex), bone))
        return pos;
    return Vec3d(bone.x, bone.y, m_actor->getDepth() + getDriverZOffset());
}

bool LKF_Vehicle::isDriverPosSet() const
{
    const Vec3d pos = getDriverPos();
    return !(pos.x == k_unsetCoordinate && pos.y == k_unsetCoordinate && pos.z == k_unsetCoordinate);
}

const StringID& LKF_Vehicle::getDriverBoneName() const
{
    return tpl().m_driverBone;
}

f32 LKF_Vehicle::getDriverZOffset() const
{
    return tpl().m_driverZOffset;
}

f32 LKF_Vehicle::getWeaponZOffset() const
{
    return tpl().m_weaponZOffset;
}

f32 LKF_Vehicle::getDriverAimAngle() const
{
    const LKF_Weapon* weapon = getWeapon();
    return weapon != nullptr ? weapon->GetCannonRawAngle() : m_aimAngle;
}

bool LKF_Vehicle::mustDisplayDriver() const
{
    return getWeapon() != nullptr && m_driverBoneIndex >= 0;
}

void LKF_Vehicle::SetDriverInside(bool inside)
{
    const LKF_Vehicle_Template& data = tpl();
    if (inside != m_driverInside)
    {
        if (inside)
        {
            m_onEnter.sendEvent(m_actor, false);
            PlayFX(data.m_enterFx, -1, true, true);
            m_lastInputTime = vehicleSystemTime();
            EnabledLinkedFeedbackActors(false);
            if (m_phys != nullptr)
            {
                m_phys->setDisabled(false);
                m_phys->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, data.m_unstickWhileDriven);
            }
        }
        else
        {
            m_driverSeated = false;
            if (m_hitPoints != 0 && m_hitCount != 0)
            {
                m_onExit.sendEvent(m_actor, false);
                PlayFX(data.m_exitFx, -1, true, true);
                PlayFX(StringID(), -1, false, false);
            }
            EnabledLinkedFeedbackActors(true);
            if (m_phys != nullptr)
            {
                m_phys->setDisabled(true);
                m_phys->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
            }
        }
        m_driverInside = inside;
    }
    if (m_links != nullptr && m_actor != nullptr)
    {
        EventGeneric driver;
        driver.setSender(m_actor->getRef());
        driver.setId(StringID("VehicleDriver"));
        driver.setValue(inside);
        AIUtils::LinkIterator it(m_links);
        while (Actor* child = it.getNextActor())
            child->onEvent(&driver);
    }
    if (m_cameraModifier != nullptr)
    {
        if (inside)
            m_cameraModifier->enable();
        else
            m_cameraModifier->disable();
    }
    if (LKF_Weapon* weapon = getWeapon())
        weapon->setStatus(m_driverInside ? Status_Taken : Status_Free);
    m_steerTouch = NoTouch;
    m_secondTouch = NoTouch;
}

// ---- input

void LKF_Vehicle::Receive(u32, f32 rawValue, const StringID& rawAction)
{
    if (!m_driverInside)
        return;
    f32 value = rawValue;
    StringID action = rawAction;
    TranslateKeyboardGameplayActions(rawValue, rawAction, value, action);
    switch (action.getId())
    {
    case GameActions::Up:
        if (m_canAim)
            m_aimRate = -1.0f;
        break;
    case GameActions::Down:
        if (m_canAim)
            m_aimRate = 1.0f;
        break;
    case GameActions::Left:
        m_throttle = -1.0f;
        break;
    case GameActions::Right:
        m_throttle = 1.0f;
        break;
    case GameActions::MoveX:
        m_throttle = value;
        m_lastInputTime = vehicleSystemTime();
        break;
    case GameActions::MoveY:
        if (m_canAim)
        {
            m_aimRate = value >= 0.0f ? -1.0f : 1.0f;
            m_aimAngle += value * m_aimSpeed;
        }
        m_lastInputTime = vehicleSystemTime();
        break;
    case GameActions::CamY:
        if (m_canAim)
            m_aimAngle += value * m_aimSpeed;
        m_lastInputTime = vehicleSystemTime();
        break;
    case GameActions::PressButtonA:
    case GameActions::FireAlt:
        if (LKF_Weapon* weapon = getWeapon())
        {
            if (weapon->CanFire())
                weapon->Fire();
        }
        m_lastInputTime = vehicleSystemTime();
        break;
    default:
        break;
    }
    m_aimAngle = std::clamp(m_aimAngle, m_aimMin, m_aimMax);
}

void LKF_Vehicle::Receive(const TouchDataList& touches)
{
    if (vehicleKeyboardOpen() || !m_driverInside)
        return;
    for (const TouchData& touch : touches)
    {
        switch (touch.state)
        {
        case TouchData::State_Began:
            m_touchStart = touch.screenPos;
            if (m_steerTouch == NoTouch)
            {
                m_steerTouch = touch.touchId;
                m_steerHeld = false;
                m_steerTime = m_secondTime = 0.0f;
                m_steerPoint = touch.screenPos;
            }
            else if (m_secondTouch == NoTouch)
            {
                m_secondTouch = touch.touchId;
                m_secondHeld = false;
                m_secondTime = 0.0f;
            }
            break;
        case TouchData::State_Moved:
            if (m_steerTime > TapTime)
            {
                const bool steering = touch.touchId == m_steerTouch;
                if (steering)
                    m_steerPoint = touch.screenPos;
                if (m_secondHeld != steering)
                    m_aimRate = touch.screenDelta.y;
            }
            break;
        case TouchData::State_Ended:
            if (touch.touchId == m_steerTouch)
            {
                m_steerTouch = NoTouch;
                m_steerHeld = false;
            }
            else if (touch.touchId == m_secondTouch)
            {
                m_secondTouch = NoTouch;
                m_secondHeld = false;
            }
            if (LKF_Weapon* weapon = getWeapon())
            {
                if (m_secondTime <= TapTime && weapon->CanFire())
                    weapon->Fire();
            }
            break;
        default:
            break;
        }
    }
}

// ---- update

void LKF_Vehicle::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    const LKF_Vehicle_Template& data = tpl();
    if (m_steerTouch != NoTouch)
    {
        m_steerTime += dt;
        m_secondTime += dt;
        if (m_steerTime > TapTime)
        {
            const Vec3d world = TouchData::getWorldPos(m_steerPoint, m_actor->getDepth());
            const f32 d =
                (world.x - m_actor->get2DPos().x) + (m_actor->isFlipped() ? -m_touchTargetOffset : m_touchTargetOffset);
            if (std::fabs(d) > m_touchDeadZone)
                m_throttle = std::clamp(d, -1.0f, 1.0f);
            if (m_secondTouch != NoTouch && m_secondTime > TapTime)
                m_secondHeld = true;
        }
    }
    if (m_aimRate != 0.0f)
    {
        if (LKF_Weapon* weapon = getWeapon())
        {
            const f32 rate = std::isnan(m_aimRate) ? 0.0f : m_aimRate;
            const f32 step = vehicleSign(rate) * std::min(std::fabs(rate), weapon->m_rotationStep) * dt;
            weapon->setCannonAngle(
                std::clamp(weapon->GetCannonRawAngle() - step, weapon->m_minAngle, weapon->m_maxAngle));
            m_aimRate = 0.0f;
        }
    }
    updateWaterRegion(dt);
    // Driving needs the movement body and the camera modifier: without
    // either the vehicle stays inert.
    if (m_driverInside && !isInert())
    {
        if (!m_cameraModifier->isEnabled())
            m_cameraModifier->enable();
        UpdateRTPC();
        UpdateMove(dt);
        if (m_canAim && m_ik != nullptr && getWeapon() == nullptr && data.m_cannonBone.isValid())
        {
            const AnimLightComponent_Template* animTpl = m_anim != nullptr ? m_anim->getTemplate() : nullptr;
            const bool mirror = animTpl != nullptr && animTpl->m_mirrorDefault;
            m_ik->setBoneAngle(data.m_cannonBone,
                               (mirror ? k_vehiclePi - m_aimAngle : m_aimAngle) + m_actor->getAngle());
        }
        runOver();
    }
    bindWeapon();
    m_shellSpawner.update(m_actor->getScene());
    m_muzzleFxSpawner.update(m_actor->getScene());
    const f32 angle = m_actor->getAngle();
    const f32 turn = std::fabs(angle - m_lastAngle) * dt;
    if (std::fabs(turn - m_lastTurnRate) > data.m_turnFxThreshold)
        PlayFX(data.m_turnFx, -1, true, true);
    m_lastAngle = angle;
    m_lastTurnRate = turn;
}

void LKF_Vehicle::runOver()
{
    if (m_detector == nullptr)
        return;
    const ActorList& inside = m_detector->getActorsInside();
    if (inside.size() == m_runOverList.size())
        return;
    LKF_EventHit hit;
    hit.setSender(m_actor->getRef());
    hit.setActivator(m_actor->getRef());
    hit.setHitType(HitType::vehicle);
    hit.setDirection(m_phys != nullptr ? m_phys->getSpeed() : Vec2d(0.0f, 0.0f));
    hit.setOrigin(Vec2d(0.0f, 0.0f));
    hit.setAvoidable(true);
    hit.setSameDepthOnly(true);
    for (const ActorRef& ref : inside)
    {
        bool known = false;
        for (const ActorRef& old : m_runOverList)
            known = known || old == ref;
        if (known)
            continue;
        if (Actor* target = ref.getActor())
            target->onEvent(&hit);
    }
    m_runOverList = inside;
}

void LKF_Vehicle::bindWeapon()
{
    if (m_weaponBound || m_actor == nullptr || (m_weaponSpawner.getPendingCount() == 0 && !m_weapon.isValid()))
        return;
    m_weaponSpawner.update(m_actor->getScene());
    Actor* weapon = AIUtils::getActor(m_weapon);
    if (weapon == nullptr || weapon->hasStatus(Pickable::Status_Loading))
        return;
    // On the cannon bone, or on the actor itself while the bone is unknown.
    if (m_cannonBoneIndex >= 0)
        weapon->createParentBind(true, m_actor, Bind::Type(1), static_cast<u32>(m_cannonBoneIndex), true, false, false,
                                 false);
    else
        weapon->createParentBind(true, m_actor, Bind::Type(0), 0, true, false, false, false);
    if (Bind* bind = weapon->getParentBind())
        bind->m_localPos.z += getWeaponZOffset();
    if (LKF_Weapon* component = weapon->GetComponent<LKF_Weapon>())
    {
        if (m_driverInside)
            component->setStatus(Status_Taken);
    }
    m_weaponBound = true;
}

void LKF_Vehicle::UpdateMove(f32 dt)
{
    if (m_phys == nullptr || m_actor == nullptr)
        return;
    const LKF_Vehicle_Template& data = tpl();
    const Vec2d vb = m_phys->getSpeed();
    const f32 z = m_actor->getDepth();
    const f32 a = m_actor->getAngle();
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d pa = pos + vehicleRotated(data.m_wheelOffsetA, a);
    const Vec2d pb = pos + vehicleRotated(data.m_wheelOffsetB, a);

    const VehicleGroundProbe rayA = vehicleCastGround(pa, Vec2d(0.4f, -3.0f), z);
    const VehicleGroundProbe rayB = vehicleCastGround(pb, Vec2d(-0.4f, -3.0f), z);
    i32 material = m_lastGroundMaterial;
    if (rayA.offset > 0.0f)
        material = rayA.materialId;
    if (!rayB.hit)
        material = -1;

    // Walls ahead.
    auto wall = [&](const Vec2d& probe, f32 dir)
    {
        AIUtils::SRayCastContactInfo contact;
        if (!AIUtils::RayCast_GetClosestCollision(probe + Vec2d(0.0f, k_rayRise), Vec2d(1.5f * dir, 0.0f), z, contact,
                                                  0xFFFFFFFFu, 0, 2) ||
            contact.m_edge == nullptr)
            return;
        const f32 angle = std::atan2(contact.m_edge->m_direction.y, contact.m_edge->m_direction.x);
        const bool steep = dir > 0.0f ? angle > data.m_wallAngle : angle < -data.m_wallAngle;
        const Actor* owner =
            contact.m_polyline != nullptr ? AIUtils::getActorFromContact(contact.m_polyline->getRef()) : nullptr;
        if (!steep || (owner != nullptr && owner->GetComponent<LKF_Breakable>() != nullptr))
            return;
        const f32 k = 1.5f - contact.m_distance / 1.5f;
        m_phys->addImpulse(Vec2d(-k * dir, 0.0f));
        m_throttle = 0.0f;
    };
    if (vb.x > 0.0f)
        wall(pa, 1.0f);
    else if (vb.x < 0.0f)
        wall(pb, -1.0f);

    if (material != m_lastGroundMaterial)
    {
        m_lastGroundMaterial = material;
        if (m_fx != nullptr)
        {
            m_fx->setMaterialId(StringID(static_cast<u32>(material)));
            m_fx->setMaterialRecord(material != -1 ? rayA.material : nullptr);
        }
    }

    f32 offA = rayA.offset;
    f32 offB = rayB.offset;
    if (m_useSuspension)
    {
        const f32 c = m_suspensionRate * 0.5f / 1.5f;
        m_suspensionA += c * std::fabs(offA) * (offA * m_suspensionScale - m_suspensionA);
        m_suspensionB += c * std::fabs(offB) * (offB * m_suspensionScale - m_suspensionB);
        offA = m_suspensionA;
        offB = m_suspensionB;
    }
    f32 s = offA + offB;
    if (rayA.edgeAngle != k_noAngle && rayB.edgeAngle != k_noAngle && rayB.edgeAngle - rayA.edgeAngle > 0.5f)
        s *= std::min(k_vehiclePi / 4.0f - (rayB.edgeAngle - rayA.edgeAngle), 1.0f);

    Vec2d d(pa.x - pb.x, (pa.y + offA) - (pb.y + offB));
    const f32 length = d.norm();
    d = length > 0.00001f ? d / length : Vec2d(0.0f, 0.0f);
    f32 phi = std::atan2(d.y, d.x);
    if (std::fabs(phi) > m_maxTilt)
    {
        phi = phi > 0.0f ? m_maxTilt : -m_maxTilt;
        d = Vec2d(std::cos(phi), std::sin(phi));
    }
    if (phi > data.m_climbFxAngle && m_throttle > 0.5f)
        PlayFX(data.m_climbFx, m_climbFxBoneIndex, true, true);
    const f32 newAngle = phi + (a - phi) * 0.9f * m_angleInertia;
    if (newAngle != k_noAngle)
        m_actor->setAngle(newAngle);

    Vec2d v(0.0f, 0.0f);
    if (m_driverInside && m_canDrive && m_throttle != 0.0f)
    {
        const f32 speed = (m_throttle >= 0.0f) == m_actor->isFlipped() ? m_backwardSpeed : m_forwardSpeed;
        v = d * (m_throttle * speed);
        if (s < 0.0f)
            v.y += s * m_airDownForce;
        v = v + (m_previousSpeed - v) * m_speedInertia;
        m_phys->setGravityMultiplier(1.0f);
        m_phys->setSpeed(v);
        m_throttle = 0.0f;
    }
    else
    {
        const f32 q = -d.y;
        f32 w = 0.0f;
        if (std::fabs(q) <= m_slopeThreshold)
            m_phys->setGravityMultiplier(1.0f);
        else
        {
            m_phys->setGravityMultiplier(std::clamp(-2.0f * s, 0.0f, 1.0f));
            w = q * m_slopeSlideFactor * m_forwardSpeed;
        }
        const f32 speed = vb.norm();
        if (speed > 0.5f)
        {
            w = w + (speed * vehicleSign(vb.x) - w) * m_coastFactor;
            v = d * w;
        }
        m_phys->setSpeed(v);
    }
    (void)dt;
    UpdateAnimation(v, m_previousSpeed);
    m_previousSpeed = v;
    announceGround(rayA.owner, rayB.owner, v);
}

void LKF_Vehicle::announceGround(const ObjectRef& ownerA, const ObjectRef& ownerB, const Vec2d& newSpeed)
{
    const ObjectRef target =
        (ownerB.isValid() && AIUtils::getActor(ownerB) != nullptr && newSpeed.x > 0.0f) ? ownerB : ownerA;
    Actor* targetActor = target.isValid() ? AIUtils::getActor(target) : nullptr;
    EventStickOnPolyline stick;
    stick.setSender(m_actor->getRef());
    stick.setWeight(m_phys->getWeight());
    stick.setPos(m_actor->get2DPos());
    stick.setSpeed(m_phys->getSpeed());
    if (targetActor != nullptr)
    {
        if (ActorRef(targetActor->getRef()) == m_groundOwner)
            return;
        stick.setPolyline(targetActor->getRef());
        stick.setIsSticked(true);
        targetActor->onEvent(&stick);
        m_groundOwner = targetActor->getRef();
    }
    else if (Actor* previous = m_groundOwner.getActor())
    {
        stick.setPolyline(previous->getRef());
        stick.setIsSticked(false);
        previous->onEvent(&stick);
        m_groundOwner = ActorRef();
    }
    else
        m_groundOwner = ActorRef();
}

// ---- animations, effects and sound

bool LKF_Vehicle::PlayAnim(const StringID& anim, f32 rate)
{
    if (m_anim == nullptr || !m_anim->isLoaded() || m_anim->getNumAnims() == 0)
        return false;
    if (m_anim->getCurSubAnimIndex(anim) >= 0 && m_currentAnim == anim)
        return false;
    m_anim->setAnim(anim);
    for (AnimLightFrameInfo& entry : m_anim->getSubAnimsToPlay())
        entry.m_subAnimFrameInfo.m_playRate = rate;
    m_currentAnim = anim;
    return true;
}

void LKF_Vehicle::PlayFX(const StringID& fxId, i32 boneIndex, bool oneShot, bool alignToBone)
{
    if (m_fx == nullptr)
        return;
    if (m_mainFxHandle != -1 && !oneShot)
    {
        if (fxId == m_mainFxId)
            return;
        m_fx->stopFXFromHandle(static_cast<u32>(m_mainFxHandle), false, false);
        m_mainFxHandle = -1;
        m_mainFxId = StringID();
    }
    if (!fxId.isValid())
        return;
    const u32 handle = m_fx->playFX(fxId);
    if (handle == 0xFFFFFFFFu)
        return;
    if (boneIndex != -1)
    {
        m_fx->attachToBoneFromHandle(handle, static_cast<u32>(boneIndex));
        if (alignToBone && m_anim != nullptr)
        {
            Vec2d start;
            Vec2d end;
            if (m_anim->getBonePos(static_cast<u32>(boneIndex), start) &&
                m_anim->getBonePos(static_cast<u32>(boneIndex), end, true))
                m_fx->setFXAngleFromHandle(handle, std::atan2(end.y - start.y, end.x - start.x));
        }
    }
    if (!oneShot)
    {
        m_mainFxId = fxId;
        m_mainFxHandle = static_cast<i32>(handle);
    }
}

void LKF_Vehicle::PlayHitFX(const StringID& fxId)
{
    if (m_fx == nullptr)
        return;
    if (m_hitFxHandle != -1)
        m_fx->stopFXFromHandle(static_cast<u32>(m_hitFxHandle), false, false);
    m_hitFxHandle = -1;
    if (!fxId.isValid())
        return;
    const u32 handle = m_fx->playFX(fxId);
    if (handle == 0xFFFFFFFFu)
        return;
    m_hitFxHandle = static_cast<i32>(handle);
    if (m_anim != nullptr && tpl().m_hitFxBone.isValid())
    {
        const i32 bone = m_anim->getBoneIndex(tpl().m_hitFxBone);
        if (bone >= 0)
            m_fx->attachToBoneFromHandle(handle, static_cast<u32>(bone));
    }
}

void LKF_Vehicle::restoreDamageFx()
{
    const LKF_Vehicle_Template& data = tpl();
    if (m_hitCount >= 2 && m_hitCount < m_hitPoints)
        PlayHitFX(data.m_damageStateFx);
    else if (m_hitCount == 1)
        PlayHitFX(data.m_lastHitStateFx);
}

void LKF_Vehicle::UpdateAnimation(const Vec2d& newSpeed, const Vec2d& oldSpeed)
{
    if (!m_driverInside)
    {
        PlayAnim(StringID(Anim_Stand), 1.0f);
        return;
    }
    if (m_anim == nullptr || m_actor == nullptr)
        return;
    const LKF_Vehicle_Template& data = tpl();
    const f32 delta = newSpeed.x - oldSpeed.x;
    if (std::fabs(delta) > 0.05f)
    {
        const bool wasMoving = m_movingFxOn;
        if (vehicleSign(delta) == vehicleSign(newSpeed.x) && !m_movingFxOn)
        {
            PlayFX(data.m_startMoveFx, m_engineFxBoneIndex, true, true);
            PlayFX(data.m_climbFx, m_climbFxBoneIndex, true, false);
            m_movingFxOn = true;
        }
        if ((delta > 0.0f) == m_actor->isFlipped())
        {
            if (PlayAnim(StringID(Anim_Stop), 1.2f))
                PlayFX(data.m_standAnimFx, m_engineFxBoneIndex, false, true);
        }
        else if (PlayAnim(StringID(Anim_Start), wasMoving ? 1.2f : 1.0f))
            PlayFX(data.m_moveAnimFx, m_engineFxBoneIndex, false, true);
    }
    else if ((m_currentAnim.getId() != Anim_Start && m_currentAnim.getId() != Anim_Stop) || m_anim->isSubAnimFinished())
    {
        if (newSpeed.norm() > 0.3f)
        {
            if (PlayAnim(StringID(Anim_Move), 1.0f))
            {
                PlayFX(data.m_moveAnimFx, m_engineFxBoneIndex, false, true);
                if (!m_movingFxOn)
                {
                    PlayFX(data.m_startMoveFx, m_engineFxBoneIndex, true, true);
                    m_movingFxOn = true;
                }
            }
        }
        else if (PlayAnim(StringID(Anim_Stand), 1.0f))
        {
            PlayFX(data.m_standAnimFx, m_engineFxBoneIndex, false, true);
            if (m_movingFxOn)
            {
                PlayFX(data.m_stopMoveFx, m_engineFxBoneIndex, true, true);
                m_movingFxOn = false;
            }
        }
    }
    if (m_currentAnim.getId() == Anim_Move && m_forwardSpeed != 0.0f)
    {
        const f32 rate =
            std::clamp(m_previousSpeed.norm() * vehicleSign(m_previousSpeed.x) / m_forwardSpeed, 0.5f, 1.1f);
        for (AnimLightFrameInfo& entry : m_anim->getSubAnimsToPlay())
            entry.m_subAnimFrameInfo.m_playRate = rate;
    }
}

void LKF_Vehicle::UpdateRTPC()
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (audio == nullptr || m_actor == nullptr)
        return;
    const LKF_Vehicle_Template& data = tpl();
    const f32 k = std::clamp(data.m_rtpcSmoothing, 0.0f, 1.0f);
    const ObjectRef self = m_actor->getRef();
    if (data.m_throttleRtpc.isValid())
        audio->setRtpc(data.m_throttleRtpc.getId(), m_throttle, self);
    if (data.m_speedRtpc.isValid())
    {
        f32 n = m_previousSpeed.norm() / m_forwardSpeed;
        if (std::isnan(n))
            n = 0.0f;
        n = std::min(n, 1.0f);
        m_smoothedSpeed = vehicleSign(m_previousSpeed.x) * (n + (m_smoothedSpeed - n) * k);
        if (m_actor->isFlipped())
            m_smoothedSpeed = -m_smoothedSpeed;
        audio->setRtpc(data.m_speedRtpc.getId(), m_smoothedSpeed, self);
    }
    if (data.m_angleRtpc.isValid())
    {
        const f32 a = m_actor->getAngle();
        m_smoothedAngle = a + (m_smoothedAngle - a) * k;
        audio->setRtpc(data.m_angleRtpc.getId(), m_smoothedAngle, self);
    }
}

void LKF_Vehicle::EnabledLinkedFeedbackActors(bool enabled)
{
    for (const LinkActorFeedback& piece : m_feedbackList)
    {
        auto* pickable = static_cast<Pickable*>(piece.piece.getObject());
        if (pickable == nullptr)
            continue;
        // The pieces are actors or friezes; a frieze keeps its own enabled
        // state behind enable() / disable().
        if (auto* frieze = dynamic_cast<Frise*>(pickable))
        {
            if (enabled)
                frieze->enable();
            else
                frieze->disable();
        }
        else if (pickable->IsClassCRC(Actor::GetClassCRCStatic()))
            static_cast<Actor*>(pickable)->setEnabled(enabled);
    }
}

void LKF_Vehicle::ComputeFX()
{
    for (const LinkActorFeedback& piece : m_feedbackList)
    {
        if (auto* pickable = static_cast<Pickable*>(piece.piece.getObject()))
            SetFXColor(pickable, getCurrentColor());
    }
}

// ---- water

void LKF_Vehicle::updateWaterRegion(f32)
{
    if (m_actor == nullptr)
        return;
    const LKF_Vehicle_Template& data = tpl();
    AIUtils::PolylineRegions regions;
    AIUtils::getPolylineRegions(DepthRange(m_actor->getDepth()),
                                Vec2d(m_actor->get2DPos().x, m_actor->get2DPos().y + data.m_wheelOffsetA.y), regions);
    ObjectRef water;
    for (const AIUtils::PolylineRegionData& region : regions)
    {
        if (region.m_regionId.getId() == k_swimRegion && region.m_polyline != nullptr)
        {
            water = region.m_polyline->getRef();
            break;
        }
    }
    if (water == m_waterPolyline)
        return;
    auto tell = [&](const ObjectRef& polyline, bool inside)
    {
        Actor* frieze = AIUtils::getActorFromContact(polyline);
        if (frieze == nullptr)
            return;
        EventSwiming swim;
        swim.setSender(m_actor->getRef());
        swim.setSwimmer(m_actor->getRef());
        swim.setEntering(inside);
        swim.setFluidParamA(m_phys != nullptr ? m_phys->getSpeed().x : 0.0f);
        swim.setFluidParamB(data.m_waterValue1);
        swim.setFluidParamC(data.m_waterValue2);
        swim.setFluidParamD(data.m_waterValue3);
        swim.setFluidFlagA(false);
        swim.setFluidFlagB(true);
        frieze->onEvent(&swim);
    };
    if (m_waterPolyline.isValid())
        tell(m_waterPolyline, false);
    if (water.isValid())
        tell(water, true);
    m_waterPolyline = water;
}

// ---- events and damage

void LKF_Vehicle::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr)
        return;
    if (const auto* settings =
            event->DynamicCast<LKF_VehicleSettings_Evt>(LKF_VehicleSettings_Evt::GetClassCRCStatic()))
        onSettings(*settings);
    else if (const auto* hit = event->DynamicCast<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic()))
        onHit(*hit);
    else if (const auto* lock = event->DynamicCast<LKF_EventLockPlayers>(LKF_EventLockPlayers::GetClassCRCStatic()))
        onLockPlayers(*lock);
    else if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
        passToWeapon(event);
}

void LKF_Vehicle::passToWeapon(Event* event)
{
    if (Actor* weapon = AIUtils::getActor(m_weapon))
        weapon->onEvent(event);
}

void LKF_Vehicle::onSettings(const LKF_VehicleSettings_Evt& settings)
{
    m_canAim = settings.getAimEnabled();
    m_canDrive = settings.getMoveEnabled();
    m_savedWeaponEnabled = m_weaponEnabled;
    m_savedCanAim = m_canAim;
    if (settings.getFireEnabled() != m_weaponEnabled)
    {
        m_weaponEnabled = settings.getFireEnabled();
        if (m_weaponEnabled && !m_weapon.isValid() && !m_weaponBound && !tpl().m_weaponPath.isEmpty())
        {
            m_weaponRequested = true;
            spawnWeapon();
        }
    }
    if (settings.getSetSpeeds())
    {
        m_forwardSpeed = settings.getForwardSpeed();
        m_backwardSpeed = settings.getBackwardSpeed();
    }
    passToWeapon(const_cast<LKF_VehicleSettings_Evt*>(&settings));
}

void LKF_Vehicle::onLockPlayers(const LKF_EventLockPlayers& lock)
{
    m_canDrive = !lock.getLock();
    EventShow show(lock.getHide() ? 0.0f : 1.0f);
    m_actor->onEvent(&show);
    if (lock.getFacing() == LKF_EventLockPlayers::faceLeft)
        m_actor->setIsFlipped(true);
    else if (lock.getFacing() == LKF_EventLockPlayers::faceRight)
        m_actor->setIsFlipped(false);
    passToWeapon(const_cast<LKF_EventLockPlayers*>(&lock));
    if (lock.getLock())
    {
        m_savedWeaponEnabled = m_weaponEnabled;
        m_savedCanAim = m_canAim;
        return;
    }
    m_weaponEnabled = m_savedWeaponEnabled;
    m_canAim = m_savedCanAim;
    CameraControllerManager::registerSubject(1, m_actor->getRef(), 0.0f, true, true, false, true);
    if (mustDisplayDriver())
    {
        for (const ObjectRef& ref : m_actor->getBindHandler().getChildren())
        {
            Actor* child = AIUtils::getActor(ref);
            if (child == nullptr || child->GetComponent<LKF_Tavish>() == nullptr)
                continue;
            child->setPos(getDriverPos());
            child->setBoundLocalPos(Vec3d(0.0f, 0.0f, 0.0f));
            EventShow visible(1.0f);
            child->onEvent(&visible);
        }
    }
}

void LKF_Vehicle::onHit(const LKF_EventHit& hit)
{
    if (!m_driverInside)
        return;
    for (const ActorRef& shell : m_ownShells)
    {
        if (shell == hit.getSender())
            return;
    }
    const LKF_Vehicle_Template& data = tpl();
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (m_hitPoints == 0 || (static_cast<u32>(hit.getHitType()) & m_hitMask) == 0)
    {
        if (manager != nullptr)
            manager->padRumble(1u);
        m_onHitNoDamage.sendEvent(m_actor, false);
        PlayFX(data.m_hitNoDamageFx, -1, true, true);
        return;
    }
    // A wreck takes no further damage: the count never wraps below 0.
    if (m_hitCount == 0)
        return;
    --m_hitCount;
    if (m_hitCount == 0)
    {
        if (manager != nullptr)
        {
            manager->padRumble(9u);
            manager->triggerRestoreDeath(m_actor->getRef());
        }
        m_canDrive = false;
        m_canAim = false;
        m_weaponEnabled = false;
        m_onDestroyed.sendEvent(m_actor, false);
        PlayFX(data.m_destroyedFx, -1, true, true);
        PlayHitFX(data.m_wreckStateFx);
        return;
    }
    if (manager != nullptr)
        manager->padRumble(8u);
    m_onDamaged.sendEvent(m_actor, false);
    PlayFX(data.m_damagedFx, -1, true, true);
    PlayHitFX(m_hitCount >= 2 ? data.m_damageStateFx : data.m_lastHitStateFx);
}

// ---- weapons

LKF_Weapon* LKF_Vehicle::getWeapon() const
{
    Actor* weapon = AIUtils::getActor(m_weapon);
    return weapon != nullptr ? weapon->GetComponent<LKF_Weapon>() : nullptr;
}

void LKF_Vehicle::spawnWeapon()
{
    const LKF_Vehicle_Template& data = tpl();
    if (m_actor == nullptr || m_weapon.isValid() || (!m_hasWeapon && !m_weaponRequested) || data.m_weaponPath.isEmpty())
        return;
    Vec3d pos = m_actor->getPos();
    Vec2d bone;
    if (m_anim != nullptr && m_cannonBoneIndex >= 0 && m_anim->getBonePos(static_cast<u32>(m_cannonBoneIndex), bone) &&
        !std::isnan(bone.x) && !std::isnan(bone.y))
        pos = Vec3d(bone.x, bone.y, m_actor->getDepth() + data.m_weaponZOffset);
    m_weaponSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), data.m_weaponPath, 1, 1);
    ActorSpawner::Spawn& spawn = m_weaponSpawner.spawnActor(pos, 0.0f, false, nullptr);
    m_weapon = spawn.m_actorRef;
}

Vec2d LKF_Vehicle::GetCannonPos() const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    Vec2d bone;
    if (m_anim != nullptr && m_cannonBoneIndex >= 0 && m_anim->getBonePos(static_cast<u32>(m_cannonBoneIndex), bone))
        return bone;
    Vec2d turned = vehicleRotated(tpl().m_cannonOffset, m_actor->getAngle());
    if (m_actor->isFlipped())
        turned.x = -turned.x;
    return m_actor->get2DPos() + turned;
}

bool LKF_Vehicle::CanFire() const
{
    if (m_shellPath.isEmpty())
        return false;
    return vehicleSystemTime() - m_lastFireTime > m_fireCooldown && m_weaponEnabled;
}

void LKF_Vehicle::Fire()
{
    if (m_actor == nullptr || m_weapon.isValid())
        return;
    const f32 a = m_actor->getAngle();
    const f32 theta = m_actor->isFlipped() ? a + k_vehiclePi - m_aimAngle : a + m_aimAngle;
    const Vec2d muzzle = GetCannonPos();
    const Vec3d pos(muzzle.x + std::cos(theta) + m_previousSpeed.x, muzzle.y + std::sin(theta) + m_previousSpeed.y,
                    m_actor->getDepth() + tpl().m_shellZOffset);
    ActorSpawner::Spawn& shellSpawn = m_shellSpawner.spawnActor(pos, theta, false, nullptr);
    const ActorRef shellRef = shellSpawn.m_actorRef;
    m_ownShells.push_back(shellRef);
    ActorSpawner::Spawn& effect = m_muzzleFxSpawner.spawnActor(pos, theta, false, nullptr);
    effect.m_scale = Vec2d(m_muzzleFxScale, m_muzzleFxScale);
    Actor* shellActor = AIUtils::getActor(shellRef);
    if (LKF_Obus* shell = shellActor != nullptr ? shellActor->GetComponent<LKF_Obus>() : nullptr)
    {
        shell->launch(theta, FLT_MAX);
        if (LKF_GameManager* manager = LKF_GameManager::getInstance())
            manager->camShake(m_fireShake);
        if (m_sound != nullptr)
            m_sound->playSound(StringID("MRK_FX_Explosion"));
    }
    m_lastFireTime = vehicleSystemTime();
}
} // namespace ZOR
