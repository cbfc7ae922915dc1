#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Letter.h"
#include "LKF/Player/NestedObjectSerialize.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WwiseEvents.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_tagVanishingPoint = 0x50C5F333u;
constexpr u32 k_tagDecorPointA = 0xB2A0FF4Cu;
constexpr u32 k_tagDecorPointB = 0x731FAF8Cu;
// Linked meshes with this tag take the road's texture-scroll pair.
constexpr u32 k_tagRoad = 0x53657D2Bu;

constexpr u32 k_animIdle = 0x6158A88Au;
constexpr u32 k_animHit = 0xAA483873u;
constexpr u32 k_animCrash = 0xD5312D4Fu;
constexpr u32 k_animFarLeft = 0x7B79C507u;
constexpr u32 k_animFarRight = 0x8144A3D7u;
constexpr u32 k_animRight = 0x113DF22Bu;
constexpr u32 k_animLeft = 0x898E1EC5u;
// Turns played when the steering changes side.
constexpr u32 k_animTurnToLeft = 0xF465D4FFu;
constexpr u32 k_animTurnToRight = 0xEF837E82u;
// Below this distance to the target the pose stays.
constexpr f32 k_steerAnimDistance = 0.2f;
// The texture banks of the player element: the default one, then after
// the first and the second hit.
constexpr u32 k_bankDefault = 0x08F0D275u;
constexpr u32 k_bankFirstHit = 0x0B92D60Bu;
constexpr u32 k_bankSecondHit = 0x48283267u;

// The camera that follows the sequence, and the one the player leaves.
constexpr u32 k_sequenceCamera = 3;
constexpr u32 k_playerCamera = 1;
// The weapon sits just in front of the player element.
constexpr f32 k_weaponDepthOffset = 0.1f;

// Shares per second of the blend toward the shadow colour and back.
constexpr f32 k_shadowBlendIn = 8.0f;
constexpr f32 k_shadowBlendOut = 4.0f;

// Steering runs faster with a game pad than by touch.
constexpr f32 k_padSpeedFactor = 1.25f;

constexpr u32 k_rumbleHit = 8;
constexpr u32 k_rumbleCrash = 9;
// Free-mode steps shrink by this share per second.
constexpr f32 k_freeStepDamping = 5.0f;

// The events taken on the component's actor while it is active.
const u32 k_gameAndWatchActorEvents[] = {
    LKF_EventAchievement::GetClassCRCStatic(),
    LKF_EventHit::GetClassCRCStatic(),
    EventMusicCustomCue::GetClassCRCStatic(),
    LKF_EventGameAndWatchPattern::GetClassCRCStatic(),
    LKF_EventGameAndWatchSpawn::GetClassCRCStatic(),
    LKF_EventGameAndWatchEventToSpawn::GetClassCRCStatic(),
    LKF_EventGameAndWatchEventDepth::GetClassCRCStatic(),
    LKF_EventLockPlayers::GetClassCRCStatic(),
    LKF_EventGeneric::GetClassCRCStatic(),
};

EventManager* gameAndWatchEventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

template <typename T>
T* as(Event* event)
{
    return event->DynamicCast<T>(T::GetClassCRCStatic());
}

void serializeEnumRange(CSerializerObject* serializer, const char* name, i32& value, i32 first, i32 last)
{
    serializer->SerializeEnumBegin(name, value);
    for (i32 v = first; v <= last; ++v)
        serializer->SerializeEnumVar(v, nullptr);
    serializer->SerializeEnumEnd();
}
} // namespace

// ---- cooked data

void GAWSpawnElement::Serialize(CSerializerObject* serializer, u32)
{
    serializeEnumRange(serializer, "flipType", m_flipType, Flip_Never, Flip_LeftOfVanish);
    serializer->Serialize("path", m_path);
}

GAWPattern::GAWPattern()
{
    m_values.resize(4, 0);
}

void GAWPattern::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeEnumRange(serializer, "kind", m_kind, Kind_Sequential, Kind_Random);
    if (serializer->IamDescriptor())
        serializer->SerializeContainerDesc("values", 0, nullptr, "ushort", false);
    else
        serializer->Serialize("values", m_values, flags);
    serializer->Serialize("sameOnBothSides", m_sameOnBothSides);
}

void GameAndWatchComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializeEnumRange(serializer, "moveMode", m_moveMode, Move_Steer, Move_Still);
        serializer->Serialize("padSteerFactor", m_padSteerFactor);
        serializer->Serialize("moveSpeed", m_moveSpeed);
        serializer->Serialize("farLeanDistance", m_farLeanDistance);
        serializer->Serialize("maxSideOffset", m_maxSideOffset);
        serializer->Serialize("maxHits", m_maxHits);
        serializer->Serialize("hitCooldown", m_hitCooldown);
        serializer->Serialize("gameplayElements", m_gameplayElements, flags);
        serializer->Serialize("decorElements", m_decorElements, flags);
        serializer->Serialize("patterns", m_patterns, flags);
        serializeEnumRange(serializer, "scrollMode", m_scrollMode, 0, 1);
        serializer->Serialize("progressFactor", m_progressFactor);
        serializer->Serialize("spawnRate", m_spawnRate);
        serializer->Serialize("minScrollSpeed", m_minScrollSpeed);
        serializer->Serialize("maxScrollSpeed", m_maxScrollSpeed);
        serializer->Serialize("roadUVScale", m_roadUVScale);
        serializer->Serialize("otherUVScale", m_otherUVScale);
        serializer->Serialize("sideOffsetFactor", m_sideOffsetFactor);
        serializer->Serialize("depthRate", m_depthRate);
        serializer->Serialize("endScale", m_endScale);
        serializer->Serialize("startScale", m_startScale);
        serializer->Serialize("convergeHalfWidth", m_convergeHalfWidth);
        serializer->Serialize("fireElement", m_fireElement);
        if (m_fireElement != NoFireElement)
        {
            serializer->Serialize("fireOffset", m_fireOffset);
            serializer->Serialize("fireSpeed", m_fireSpeed);
            serializer->Serialize("fireCooldown", m_fireCooldown);
        }
        serializer->Serialize("weaponPath", m_weaponPath);
        if (!m_weaponPath.isEmpty())
        {
            serializer->Serialize("weaponBone", m_weaponBone);
            serializer->Serialize("weaponFireAnim", m_weaponFireAnim);
        }
        serializer->Serialize("vanishYOffset", m_vanishYOffset);
        serializer->Serialize("swipeRatio", m_swipeRatio);
        serializer->Serialize("swipeMaxStep", m_swipeMaxStep);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
}

void GameAndWatchComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("hitsTaken", m_hitsTaken);
}

void GameAndWatchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializeNestedObject(serializer, "scrollCurve", "Curve2D", m_scrollCurve, flags);
    serializeNestedObject(serializer, "throwHeightCurve", "Curve2D", m_throwHeightCurve, flags);
    serializer->Serialize("throwHeightScale", m_throwHeightScale);
    serializer->Serialize("shadowColor", m_shadowColor);
    serializer->Serialize("unusedFloat", m_unusedFloat);
    serializer->Serialize("unusedCount", m_unusedCount);
}

// ---- life cycle

GameAndWatchComponent::~GameAndWatchComponent()
{
    registerEvents(false);
    listenToInput(false);
    // Actors are never destroyed here: onStartDestroy does that.
    for (GAWSpawner* spawner : m_gameplaySpawners)
        delete spawner;
    for (GAWSpawner* spawner : m_decorSpawners)
        delete spawner;
}

void GameAndWatchComponent::onFinalizeLoad()
{
    buildPools();
    if (m_patterns.empty())
        m_patterns.push_back(GAWPattern());
    if (m_actor == nullptr)
        return;
    m_referencePos = m_actor->getPos();
    m_referenceScale = m_actor->getScale().x;
    WorldManager* world = WorldManager::getptr();
    if (m_weaponPath.isEmpty() || world == nullptr)
        return;
    m_weaponBound = false;
    SpawnActorInfo info;
    info.path = m_weaponPath;
    info.position = m_actor->getPos();
    if (m_actor->getScene() != nullptr)
        info.scene = m_actor->getScene()->getRef();
    if (Actor* weapon = world->spawnActor(info))
        m_weaponActor = weapon->getRef();
}

ActorRef GameAndWatchComponent::mainPlayer()
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? manager->getMainActivePlayer() : ActorRef();
}

void GameAndWatchComponent::registerEvents(bool on)
{
    if (on == m_eventsRegistered)
        return;
    m_eventsRegistered = on;
    EventManager* events = gameAndWatchEventManager();
    const u32 cue = EventMusicCustomCue::GetClassCRCStatic();
    if (events != nullptr)
    {
        if (on)
            events->registerEvent(cue, this);
        else
            events->unregisterEvent(cue, this);
    }
    if (m_actor == nullptr)
        return;
    for (u32 classId : k_gameAndWatchActorEvents)
    {
        if (on)
            m_actor->registerEvent(classId, this);
        else
            m_actor->unregisterEvent(classId, this);
    }
}

void GameAndWatchComponent::listenToInput(bool on)
{
    if (on == m_listening)
        return;
    m_listening = on;
    InputAdapter* adapter = InputAdapter::getptr();
    ZInputManager* input = ZInputManager::getptr();
    if (on)
    {
        if (adapter != nullptr)
            adapter->getTouchSurfacesManager().addListener(this, m_actor != nullptr ? m_actor->getRef() : ObjectRef(),
                                                           0, TouchSurfacesManager::Environment_Gameplay);
        if (input != nullptr)
            input->AddListener(this, ZInputManager::Category_Gameplay);
        return;
    }
    if (adapter != nullptr)
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
    if (input != nullptr)
        input->RemoveListener(this);
}

void GameAndWatchComponent::onBecomeActive()
{
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setDiariesOpenWhileLocked(m_moveMode == Move_Steer);
    m_moving = false;
    m_depthDistance = 0.0f;
    m_dead = false;
    m_pendingTarget = false;
    m_pendingTargetPos = Vec2d(0.0f, 0.0f);
    if (m_actor == nullptr)
        return;
    // Triggers reach it on its actor for the base component's handling; it
    // stays registered when the component goes inactive.
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    registerEvents(true);
    listenToInput(true);
    if (const ActorRef player = mainPlayer(); player.isValid())
        CameraControllerManager::unregisterSubject(k_playerCamera, player);
    CameraControllerManager::registerSubject(k_sequenceCamera, m_actor->getRef(), 0.0f, true, true, false, true);
    m_target = m_actor->get2DPos();
    m_lastAnim = StringID();
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        for (const LinkComponent::ChildEntry& child : link->getChildren())
        {
            Pickable* object = link->getChildObject(child.m_path);
            if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
                continue;
            if (child.hasTag(StringID(k_tagVanishingPoint)))
            {
                m_vanishingPoint = object->getRef();
                m_vanishX = object->getPos().x;
            }
            else if (child.hasTag(StringID(k_tagDecorPointB)))
                m_decorPointB = object->getPos();
            else if (child.hasTag(StringID(k_tagDecorPointA)))
                m_decorPointA = object->getPos();
            const bool road = child.hasTag(StringID(k_tagRoad));
            setTextureScrollPair(*static_cast<Actor*>(object), road ? m_roadUVScale : m_otherUVScale);
        }
    }
    m_shadowCount = 0;
    AIUtils::setTexturePack(animation(), StringID(k_bankDefault));
}

AnimLightComponent* GameAndWatchComponent::animation() const
{
    return m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

void GameAndWatchComponent::onBecomeInactive()
{
    if (m_actor == nullptr)
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setDiariesOpenWhileLocked(false);
    registerEvents(false);
    listenToInput(false);
    CameraControllerManager::unregisterSubject(k_sequenceCamera, m_actor->getRef());
    if (const ActorRef player = mainPlayer(); player.isValid())
        CameraControllerManager::registerSubject(k_sequenceCamera, player, 0.0f, true, true, false, true);
}

void GameAndWatchComponent::onCheckpointLoaded()
{
    m_moving = false;
    m_bumped = false;
    m_beat = 0;
    m_lastSpawnBeat = 0;
    m_pendingTarget = false;
    m_pendingTargetPos = Vec2d(0.0f, 0.0f);
}

void GameAndWatchComponent::Update(f32 dt)
{
    Actor* weapon = AIUtils::getActor(m_weaponActor);
    if (!m_weaponBound && weapon != nullptr && m_actor != nullptr && !weapon->hasStatus(Pickable::Status_Loading))
    {
        weapon->createParentBind(false, m_actor, Bind::Type_AnimBone, m_weaponBone.getId(), true, true, false, true);
        if (Bind* bind = weapon->getParentBind())
            bind->m_localPos = Vec3d(0.0f, 0.0f, k_weaponDepthOffset);
        m_weaponBound = true;
    }
    m_fireTimer = std::max(0.0f, m_fireTimer - dt);
    m_touchTime += dt;
    if (m_pendingTarget && m_touchTime > TouchSettleTime)
    {
        m_target.x = m_pendingTargetPos.x;
        if (m_scrollMode != 0)
            m_target.y = m_pendingTargetPos.y;
        m_moving = true;
        clampTarget();
    }
    if (m_dead)
    {
        m_sinceHit += dt;
        LKF_GameManager* manager = LKF_GameManager::getInstance();
        if (m_sinceHit > CrashRestoreDelay && manager != nullptr)
            manager->triggerRestoreDeath(mainPlayer());
    }
    else
    {
        UpdateMove(dt);
        Detect();
    }
    UpdateScroll(dt);
    UpdateMetronome();
    UpdateFire();
    placeSoundListener();
    updateTint(dt);
}

void GameAndWatchComponent::placeSoundListener() const
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    const Camera* camera = View::m_currentView != nullptr ? View::m_currentView->getCamera() : nullptr;
    if (audio == nullptr || camera == nullptr || m_actor == nullptr)
        return;
    const Vec3d& eye = camera->getPosition();
    audio->setListenerPosition(Vec3d(eye.x, eye.y, m_actor->getDepth()), 0);
}

void GameAndWatchComponent::updateTint(f32 dt)
{
    const auto* tpl = getTemplateAs<GameAndWatchComponent_Template>();
    const bool shadowed = m_shadowCount != 0;
    const Color target = shadowed && tpl != nullptr ? tpl->m_shadowColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
    const f32 k = (shadowed ? k_shadowBlendIn : k_shadowBlendOut) * dt;
    if (k >= 0.98f)
        m_tint = target;
    else if (k > 0.02f)
        m_tint = Color((1.0f - k) * m_tint.m_r + k * target.m_r, (1.0f - k) * m_tint.m_g + k * target.m_g,
                       (1.0f - k) * m_tint.m_b + k * target.m_b, (1.0f - k) * m_tint.m_a + k * target.m_a);
    AnimLightComponent* anim = animation();
    if (anim == nullptr)
        return;
    GFXPrimitiveParam param = anim->getGFXPrimitiveParam();
    param.m_colorFactor = m_tint;
    anim->setGFXPrimitiveParam(param);
}

// ---- input

void GameAndWatchComponent::clampTarget()
{
    m_target.x = std::clamp(m_target.x, m_vanishX - m_maxSideOffset, m_vanishX + m_maxSideOffset);
}

void GameAndWatchComponent::steer(f32 direction)
{
    if (!(m_sinceHit > m_hitCooldown) || m_actor == nullptr)
        return;
    m_target.x += m_padSteerFactor * (direction + m_actor->get2DPos().x - m_target.x);
    clampTarget();
}

void GameAndWatchComponent::Receive(u32, f32 value, const StringID& action)
{
    switch (action.getId())
    {
    case GameActions::Left:
        steer(-1.0f);
        break;
    case GameActions::Right:
        steer(1.0f);
        break;
    case GameActions::MoveX:
        m_moving = true;
        steer(value);
        break;
    case GameActions::PressButtonA:
        m_fireRequested = true;
        break;
    default:
        break;
    }
}

void GameAndWatchComponent::Receive(const TouchDataList& touches)
{
    const InputAdapter* input = InputAdapter::getptr();
    if (m_actor == nullptr || (input != nullptr && !input->isInputEnabled()))
        return;
    const Vec2d pos = m_actor->get2DPos();
    for (const TouchData& touch : touches)
    {
        const Vec3d world = TouchData::getWorldPos(touch.screenPos, m_actor->getDepth());
        const Vec2d point(world.x, world.y);
        TouchSlot* slot = nullptr;
        for (TouchSlot& s : m_touchSlots)
            if (s.m_id == static_cast<i32>(touch.touchId))
                slot = &s;
        switch (touch.state)
        {
        case TouchData::State_Began:
            m_moving = false;
            m_touchTime = 0.0f;
            m_pendingTarget = true;
            m_pendingTargetPos = point;
            m_fireRequested = false;
            for (TouchSlot& s : m_touchSlots)
            {
                if (s.m_id == -1)
                {
                    s.m_id = static_cast<i32>(touch.touchId);
                    s.m_swipe = Vec2d(0.0f, 0.0f);
                    break;
                }
            }
            break;
        case TouchData::State_Moved:
            if (slot != nullptr)
                slot->m_swipe += touch.screenDelta;
            m_pendingTarget = m_weaponPath.isEmpty() ||
                              (m_touchTime > TouchSettleTime && std::fabs(touch.screenDelta.y) < m_swipeMaxStep);
            if (m_pendingTarget)
                m_pendingTargetPos = point;
            break;
        case TouchData::State_Ended:
        {
            m_pendingTarget = false;
            m_pendingTargetPos = Vec2d(0.0f, 0.0f);
            Vec2d swipe(0.0f, 0.0f);
            if (slot != nullptr)
            {
                swipe = slot->m_swipe;
                slot->m_id = -1;
                slot->m_swipe = Vec2d(0.0f, 0.0f);
            }
            const f32 length = std::sqrt(swipe.x * swipe.x + swipe.y * swipe.y);
            m_fireRequested =
                length > MinFireSwipe && std::fabs(swipe.x) * m_swipeRatio < std::fabs(swipe.y) && swipe.y < 0.0f;
            if (m_touchTime > TouchSettleTime)
                m_target.x = std::clamp(m_target.x, pos.x - 1.0f, pos.x + 1.0f);
            m_moving = false;
            break;
        }
        default:
            break;
        }
    }
    clampTarget();
}

// ---- movement

Vec3d GameAndWatchComponent::getVanishPoint() const
{
    const Actor* vanish = AIUtils::getActor(m_vanishingPoint);
    return vanish != nullptr ? vanish->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
}

Actor* GameAndWatchComponent::getLinkedActorByTag(const StringID& tag) const
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link == nullptr)
        return nullptr;
    for (const LinkComponent::ChildEntry& child : link->getChildren())
    {
        if (!child.hasTag(tag))
            continue;
        Pickable* object = link->getChildObject(child.m_path);
        if (object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
            return static_cast<Actor*>(object);
    }
    return nullptr;
}

void GameAndWatchComponent::Detect()
{
    const PhantomDetectorComponent* detector =
        m_actor != nullptr ? m_actor->GetComponent<PhantomDetectorComponent>() : nullptr;
    if (detector == nullptr)
        return;
    for (const ActorRef& ref : detector->getActorsInside())
    {
        Actor* other = AIUtils::getActor(ref);
        if (other == nullptr || other->GetComponent<LKF_Letter>() == nullptr)
            continue;
        EventInteractionQuery query;
        query.setInteraction(4);
        query.setInteractor(m_actor);
        other->onEvent(&query);
    }
}

void GameAndWatchComponent::UpdateMove(f32 dt)
{
    if (!m_inputEnabled || m_actor == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>();

    if (m_moveMode == Move_Steer)
    {
        bool contact = false;
        const PhantomDetectorComponent* detector = m_actor->GetComponent<PhantomDetectorComponent>();
        const GAWSpawnedData* weaponShot = getSpawnedElement(StringID("taxiWeapon"), true);
        if (detector != nullptr)
        {
            AABB own;
            detector->getLocalAABB(own);
            for (const ActorRef& ref : detector->getActorsInside())
            {
                Actor* other = AIUtils::getActor(ref);
                if (other == nullptr || (weaponShot != nullptr && weaponShot->m_actor == ref))
                    continue;
                const PhantomComponent* phantom = other->GetComponent<PhantomComponent>();
                if (phantom == nullptr)
                    continue;
                AABB box;
                phantom->getLocalAABB(box);
                if (other->get2DPos().x < pos.x)
                    m_target.x = pos.x + (box.m_max.x - own.m_min.x);
                else
                    m_target.x = pos.x + (box.m_min.x - own.m_max.x);
                m_bumped = true;
                contact = true;
                LKF_EventHit bump;
                bump.setHitType(HitType::impact);
                bump.setActivator(other->getRef());
                bump.setAvoidable(true);
                bump.setSameDepthOnly(true);
                bump.setOrigin(pos);
                onEvent(&bump);
            }
        }
        clampTarget();
        m_sinceHit += dt;
        if (m_sinceHit < m_hitCooldown)
        {
            if (!m_bumped)
                return;
        }
        else if (!contact)
            m_bumped = false;

        StringID pose(k_animIdle);
        if (!m_bumped && std::fabs(pos.x - m_vanishX) > m_farLeanDistance)
            pose = StringID(pos.x < m_vanishX ? k_animFarLeft : k_animFarRight);
        const f32 d = m_target.x - pos.x;
        if (anim != nullptr && anim->getAnimsPlayingName(0) == StringID(k_animHit) && anim->isAnimToPlayFinished())
            anim->setAnim(StringID(k_animIdle));
        const f32 c = std::clamp(d, -1.0f, 1.0f);
        InputAdapter* adapter = InputAdapter::getptr();
        const f32 padFactor = adapter != nullptr && adapter->isGamePadConnected() ? k_padSpeedFactor : 1.0f;
        m_step = Vec2d(m_moveSpeed * c * dt * padFactor, 0.0f);
        if (d != 0.0f && !m_bumped && anim != nullptr)
        {
            StringID chosen = pose;
            if (std::fabs(d) >= k_steerAnimDistance)
            {
                const bool right = c >= 0.0f;
                chosen = StringID(right ? k_animRight : k_animLeft);
                const StringID turn(right ? k_animTurnToRight : k_animTurnToLeft);
                const StringID opposite(right ? k_animLeft : k_animRight);
                if (m_lastAnim == opposite || (anim->getAnimsPlayingName(0) == turn && anim->isAnimToPlayFinished()))
                    chosen = turn;
            }
            anim->setAnim(chosen);
            m_lastAnim = chosen;
        }

        // Perspective: the element's place between its reference position
        // and the vanishing point.
        const f32 rate = m_depthRateOverride > 0.0f ? m_depthRateOverride : m_depthRate;
        const Vec3d vanish = getVanishPoint();
        Vec3d span = vanish - m_referencePos;
        span.y += m_vanishYOffset;
        const f32 length = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
        // Without a distance to the vanishing point the element keeps its
        // reference place and scale.
        const f32 share = length > 0.0f ? m_depthDistance / length : 0.0f;
        // At most the whole way in one update: a fast rate over a long frame
        // would overshoot the place and swing ever wider round it.
        const f32 k = std::min(1.0f, rate * dt);
        const f32 targetScale = m_referenceScale + (m_referenceScale * m_endScale - m_referenceScale) * share;
        const f32 scale = m_actor->getScale().x;
        const f32 newScale = scale + (targetScale - scale) * k;
        m_actor->setScale(Vec2d(newScale, newScale));
        const f32 uy = length > 0.0f ? span.y / length : 0.0f;
        const f32 uz = length > 0.0f ? span.z / length : 0.0f;
        const f32 targetY = m_referencePos.y + m_depthDistance * uy;
        const f32 targetZ = m_referencePos.z + m_depthDistance * uz;
        const f32 depth = m_actor->getDepth();
        m_actor->setDepth(depth + (targetZ - depth) * k);
        const f32 newY = pos.y + (targetY - pos.y) * k;
        m_step.y = newY - pos.y;
    }
    else if (m_moveMode == Move_Free)
    {
        if (m_moving)
        {
            const Vec2d to = m_target - pos;
            const f32 distance = std::sqrt(to.x * to.x + to.y * to.y);
            m_step = distance < 1e-5f ? Vec2d(0.0f, 0.0f) : to * (m_moveSpeed * dt / distance);
        }
        m_step += m_step * (-k_freeStepDamping * dt);
    }
    m_actor->set2DPos(pos + m_step);
}

// ---- hits and events

void GameAndWatchComponent::onHit(const LKF_EventHit& hit)
{
    if (m_dead || hit.getHitType() == HitType::harmless)
        return;
    if (!(m_sinceHit > m_hitCooldown))
        return;
    m_hitCount = hit.getHitType() == HitType::vehicle ? m_maxHits : m_hitCount + 1;
    ++m_hitsTaken;
    m_sinceHit = 0.0f;
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    AnimLightComponent* anim = animation();
    if (m_hitCount < m_maxHits)
    {
        if (manager != nullptr)
            manager->padRumble(k_rumbleHit);
        if (m_hitCount == 1)
            AIUtils::setTexturePack(anim, StringID(k_bankFirstHit));
        else if (m_hitCount == 2)
            AIUtils::setTexturePack(anim, StringID(k_bankSecondHit));
        if (anim != nullptr)
            anim->setAnim(StringID(k_animHit));
        return;
    }
    if (anim != nullptr)
        anim->setAnim(StringID(k_animCrash));
    m_dead = true;
    LKF_EventGameAndWatchIsDead dead;
    if (m_actor != nullptr)
        dead.setSender(m_actor->getRef());
    dead.setActivator(hit.getActivator());
    dead.setFromRetriggerOnCheckpoint(hit.getFromRetriggerOnCheckpoint());
    if (EventManager* events = gameAndWatchEventManager())
        events->broadcastEvent(&dead);
    if (Actor* activator = AIUtils::getActor(hit.getActivator()))
        activator->onEvent(&dead);
    if (manager != nullptr)
        manager->padRumble(k_rumbleCrash);
}

void GameAndWatchComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
        onHit(*static_cast<LKF_EventHit*>(event));
    else if (event->IsClassCRC(EventMusicCustomCue::GetClassCRCStatic()))
    {
        m_beat = 0;
        m_lastSpawnBeat = 0;
    }
    else if (auto* pattern = as<LKF_EventGameAndWatchPattern>(event))
    {
        if (pattern->getPatternIndex() < m_patterns.size())
            m_currentPattern = pattern->getPatternIndex();
        if (pattern->getSpawnRate() != 0.0f)
            m_spawnRate = pattern->getSpawnRate();
    }
    else if (auto* spawnEvent = as<LKF_EventGameAndWatchSpawn>(event))
    {
        if (const Actor* at = getLinkedActorByTag(spawnEvent->getLinkTag()))
            spawn(at->getPos(), static_cast<SpawnType>(spawnEvent->getSpawnType()), spawnEvent->getElementIndex(),
                  spawnEvent->getName(), spawnEvent->getSpeed(), spawnEvent->getWaitTime(), spawnEvent->getStopPoint());
    }
    else if (auto* elementEvent = as<LKF_EventGameAndWatchEventToSpawn>(event))
        onElementEvent(*elementEvent);
    else if (auto* depth = as<LKF_EventGameAndWatchEventDepth>(event))
    {
        m_depthDistance = depth->getVanishDistance();
        m_depthRateOverride = depth->getMoveSpeed();
    }
    else if (auto* lock = as<LKF_EventLockPlayers>(event))
    {
        m_inputEnabled = !lock->getLock();
        if (AnimLightComponent* anim = animation())
            anim->setAlpha(lock->getHide() ? 0.0f : 1.0f);
        if (m_actor != nullptr && lock->getFacing() != LKF_EventLockPlayers::keep)
            m_actor->setIsFlipped(lock->getFacing() == LKF_EventLockPlayers::faceLeft);
    }
    else if (auto* achievement = as<LKF_EventAchievement>(event))
    {
        if (achievement->getAchievementId() == StringID("Event_TaxiCompleted"))
        {
            LKF_EventTaxiMissionDone done;
            done.setHitCount(m_hitsTaken);
            if (EventManager* events = gameAndWatchEventManager())
                events->broadcastEvent(&done);
        }
    }
    else if (auto* generic = as<LKF_EventGeneric>(event))
    {
        if (generic->getId() == StringID("Shadow"))
            m_shadowCount += generic->getValue() ? 1 : -1;
    }
}
} // namespace ZOR
