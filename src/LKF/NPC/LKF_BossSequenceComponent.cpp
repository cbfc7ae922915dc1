#include "LKF/NPC/LKF_BossSequenceComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/NPC/LKF_BossSpawns.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
constexpr f32 k_bossSequencePi = 3.14159265f;
const StringID BossSequence_GeneralTag("GENERAL");
const StringID BossSequence_NeutralTag("NEUTRAL");
const StringID BossSequence_TargetTag("TARGET");
const StringID BossSequence_CineTag("CINE");
const StringID BossSequence_AnimTag("ANIM");
// The bone whose angle tilts the general's seat, and the general's throwing
// hand.
constexpr u32 k_bossSequenceSeatBone = 0xFC459B9Bu;
constexpr u32 k_bossSequenceHandBone = 0xF52EBC33u;

Actor* bossSequenceActorOf(Pickable* object)
{
    return object != nullptr && object->IsClassCRC(ActorRef::ActorClassCRC) ? static_cast<Actor*>(object) : nullptr;
}
} // namespace

void LKF_BossSequenceComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("startEnabled", m_startEnabled);
    serializer->Serialize("grenadePath", m_grenadePath);
    serializer->Serialize("heavyGrenadePath", m_heavyGrenadePath);
    serializer->Serialize("secondPath", m_secondPath);
    serializer->Serialize("hitsPerState", m_hitsPerState);
    serializer->Serialize("reserved0", m_reserved[0]);
    serializer->Serialize("reserved1", m_reserved[1]);
    serializer->Serialize("reserved2", m_reserved[2]);
    serializer->Serialize("reserved3", m_reserved[3]);
    serializer->Serialize("reserved4", m_reserved[4]);
    serializer->Serialize("introDuration", m_introDuration);
    serializer->Serialize("windPushDuration", m_windPushDuration);
    serializer->Serialize("windCooldown", m_windCooldownTime);
    serializer->Serialize("windMoveTime", m_windMoveTime);
    serializer->Serialize("returnTime", m_returnTime);
    serializer->Serialize("variant", m_variant);
    serializer->Serialize("throwKind", m_throwKind);
    serializer->Serialize("firstThrowLead", m_firstThrowLead);
    static const char* const burstNames[3][6] = {
        {"burst0FirstDelay", "burst0Interval", "burst0Count", "state1DelayA", "state1DelayB", "state0WindPush"},
        {"burst4FirstDelay", "burst4Interval", "burst4Count", "state5DelayA", "state5DelayB", "state4WindPush"},
        {"burst7FirstDelay", "burst7Interval", "burst7Count", "state8DelayA", "state8DelayB", "state7WindPush"},
    };
    for (u32 i = 0; i < 3; ++i)
    {
        serializer->Serialize(burstNames[i][0], m_burstFirstDelay[i]);
        serializer->Serialize(burstNames[i][1], m_burstInterval[i]);
        serializer->Serialize(burstNames[i][2], m_burstCount[i]);
        serializer->Serialize(burstNames[i][3], m_delayA[i]);
        serializer->Serialize(burstNames[i][4], m_delayB[i]);
        serializer->Serialize(burstNames[i][5], m_burstWindPush[i]);
    }
    serializer->Serialize("spawnInRootScene", m_spawnInRootScene);
}

// ---- helpers

u32 LKF_BossSequenceComponent::burstIndex(u32 state)
{
    switch (state)
    {
    case 0:
    case 1:
        return 0;
    case 4:
    case 5:
        return 1;
    default:
        return 2;
    }
}

Scene* LKF_BossSequenceComponent::getSpawnScene() const
{
    if (m_actor == nullptr)
        return nullptr;
    if (m_spawnInRootScene)
        if (World* world = m_actor->getWorld())
            return world->getRootScene();
    return m_actor->getScene();
}

Actor* LKF_BossSequenceComponent::getGeneral() const
{
    return m_general.getActor();
}

AnimLightComponent* LKF_BossSequenceComponent::getGeneralAnim() const
{
    Actor* general = getGeneral();
    return general != nullptr ? general->GetComponent<AnimLightComponent>() : nullptr;
}

Actor* LKF_BossSequenceComponent::getLinkedActorWithTag(const StringID& tag) const
{
    if (m_linkComponent == nullptr)
        return nullptr;
    AIUtils::LinkIterator links(m_linkComponent);
    return links.getNextActorWithTag(tag);
}

void LKF_BossSequenceComponent::playAnimOn(AnimLightComponent* anim, const StringID& id)
{
    if (anim == nullptr || !id.isValid())
        return;
    anim->setAnim(id, 0xFFFFFFFFu, false, 0);
    anim->resetCurTime(false);
}

void LKF_BossSequenceComponent::playBossAnim(u32 anim)
{
    playAnimOn(m_animComponent, StringID(anim));
}

void LKF_BossSequenceComponent::sendTrigger(Actor* receiver, bool activate)
{
    if (receiver == nullptr)
        return;
    EventTrigger trigger;
    trigger.setActivated(activate);
    trigger.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
    receiver->onEvent(&trigger);
}

// ---- life cycle

void LKF_BossSequenceComponent::onFinalizeLoad()
{
    if (!bossSpawns::listenAtLoad(m_poolRegistered, m_actor, this))
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_linkComponent != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
            if (entry.hasTag(StringID(ListenedChildTag)))
                if (Actor* child = bossSequenceActorOf(m_linkComponent->getChildObject(entry.m_path)))
                    child->registerEvent(LKF_EventGeneric::GetClassCRCStatic(), this);
    }
    Actor* general = getLinkedActorWithTag(BossSequence_GeneralTag);
    m_general = general != nullptr ? ActorRef(general->getRef()) : ActorRef();
    const Actor* neutral = getLinkedActorWithTag(BossSequence_NeutralTag);
    m_neutralPos = neutral != nullptr ? neutral->getPos() : m_actor->getPos();
    m_startPos = m_actor->getPos();
    m_moveMode = Move_Intro;
    m_allowedWindMask = 2;
    m_grenadeReady = false;
}

void LKF_BossSequenceComponent::onBecomeActive()
{
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (!m_startEnabled)
        m_actor->setEnabled(false);
    if (Actor* general = getGeneral())
        general->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
    if (m_variant)
    {
        m_state = 11;
        m_previousState = NoState;
    }
    m_throwKind = 0;
    for (u32 i = 0; i < 5; ++i)
    {
        const Path& path = i < 4 ? m_grenadePath : m_heavyGrenadePath;
        if (m_poolRegistered[i] || path.isEmpty())
            continue;
        m_spawners[i].registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), path, 5, 5);
        m_poolRegistered[i] = true;
    }
}

void LKF_BossSequenceComponent::onCheckpointLoaded()
{
    if (m_variant)
        m_state = 11;
    else
    {
        m_state = 0;
        m_throwKind = 0;
    }
    m_previousState = NoState;
    if (Actor* general = getGeneral())
        if (m_actor != nullptr)
            general->setPos(m_actor->getPos());
}

void LKF_BossSequenceComponent::onBecomeInactive()
{
    playAnimOn(getGeneralAnim(), m_generalIdleAnim);
    m_generalState = General_Idle;
}

void LKF_BossSequenceComponent::onStartDestroy(bool)
{
    bossSpawns::destroyAll(m_spawners, m_spawned);
}

// ---- spawning

u32 LKF_BossSequenceComponent::spawn(const Vec3d& pos, u32 type, const ActorRef& target)
{
    const Path* path = type == Spawn_Grenade        ? &m_grenadePath
                       : type == Spawn_Second       ? &m_secondPath
                       : type == Spawn_HeavyGrenade ? &m_heavyGrenadePath
                                                    : nullptr;
    if (path == nullptr || path->isEmpty() || m_actor == nullptr)
        return 0;
    ActorSpawner& spawner = m_spawners[type - 1];
    if (!m_poolRegistered[type - 1])
    {
        spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), *path, 10, 10);
        m_poolRegistered[type - 1] = true;
    }
    const f32 angle = 0.0f;
    ActorSpawner::Spawn& request = spawner.spawnActor(pos, angle, false, getSpawnScene());
    // Without an actor from the pools there is nothing to place.
    if (request.m_actorRef.isValid())
    {
        SpawnedData item;
        item.m_actor = request.m_actorRef;
        item.m_type = type;
        item.m_pos = pos;
        item.m_target = target;
        m_spawned.push_back(item);
    }
    return type;
}

// ---- the general

void LKF_BossSequenceComponent::setGeneralState(u32 state)
{
    if (m_generalState == General_Turning)
        if (Actor* general = getGeneral())
            general->setIsFlipped(!general->isFlipped());
    m_generalState = state;
}

void LKF_BossSequenceComponent::getGrenadeReady()
{
    m_grenadeReady = true;
    AnimLightComponent* anim = getGeneralAnim();
    if (anim == nullptr)
        return;
    m_generalIdleAnim = StringID(m_throwKind == 2 ? 0xBF8E06F7u : m_variant ? 0xAA902B8Eu : 0x3F49B9D4u);
    playAnimOn(anim, m_generalIdleAnim);
    setGeneralState(General_Idle);
}

void LKF_BossSequenceComponent::sendGrenade()
{
    if (!m_grenadeReady)
        return;
    m_grenadeReady = false;
    AnimLightComponent* anim = getGeneralAnim();
    if (anim == nullptr)
        return;
    playAnimOn(anim, StringID(m_throwKind == 1 ? 0x97EBF6EEu : m_variant ? 0xD684D8B4u : 0x9A865530u));
    setGeneralState(General_Throwing);
}

void LKF_BossSequenceComponent::ChangeSequence()
{
    m_sequenceChanged = true;
    EventTrigger trigger;
    trigger.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
    trigger.setActivated(false);
    if (m_linkComponent != nullptr)
        m_linkComponent->sendEventToChildren(&trigger, false);
    ++m_sequence;
    char tag[16];
    std::snprintf(tag, sizeof(tag), "SEQUENCE%u", u32(m_sequence));
    trigger.setActivated(true);
    if (m_linkComponent != nullptr)
        m_linkComponent->sendEventToChildren(&trigger, StringID(tag));
}

void LKF_BossSequenceComponent::StartFinished()
{
    m_moveMode = Move_Finished;
    m_moveClock = 0.0f;
    ChangeSequence();
    if (Actor* cine = getLinkedActorWithTag(BossSequence_CineTag))
    {
        sendTrigger(cine, true);
        AIUtils::setAlwaysActive(cine, true);
    }
}

void LKF_BossSequenceComponent::UpdateGeneral()
{
    Actor* general = getGeneral();
    if (general == nullptr || m_actor == nullptr)
        return;
    general->setEnabled(true);
    Vec3d target = m_actor->getPos();
    if (m_linkComponent != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        {
            u32 state = 0;
            if (!entry.getTagValue(StringID(GeneralPositionTag), state) || state != m_state)
                continue;
            if (const Actor* marker = bossSequenceActorOf(m_linkComponent->getChildObject(entry.m_path)))
                target =
                    Vec3d(marker->getPos().x, marker->getPos().y, marker->getPos().z + m_actor->getLocalInitialZ());
        }
    }
    f32 seat = 0.0f;
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID(k_bossSequenceSeatBone));
        if (bone >= 0)
            m_animComponent->getBoneAngle(u32(bone), seat);
    }
    if (m_variant)
        general->setPos(target);
    else
    {
        const Vec3d boss = m_actor->getPos();
        const Vec3d offset = target - boss;
        const f32 turn = -(k_bossSequencePi / 2.0f - seat);
        const Vec3d rotated(offset.x * std::cos(turn) - offset.y * std::sin(turn),
                            offset.x * std::sin(turn) + offset.y * std::cos(turn), offset.z);
        const Vec3d destination = boss + rotated;
        const Vec3d current = general->getPos();
        general->setPos(current + (destination - current) * std::min(m_stateTimer, 1.0f));
        general->setAngle(k_bossSequencePi / 2.0f - seat);
    }
    AnimLightComponent* anim = getGeneralAnim();
    switch (m_generalState)
    {
    case General_Turning:
        if (anim != nullptr && anim->isAnimToPlayFinished())
        {
            playAnimOn(anim, m_generalIdleAnim);
            setGeneralState(General_Idle);
        }
        break;
    case General_Throwing:
        if (anim != nullptr && anim->isAnimToPlayFinished())
            getGrenadeReady();
        break;
    default:
    {
        Vec3d aim = general->getPos();
        if (GameManager::s_instance != nullptr)
            if (const Actor* player = GameManager::s_instance->getMainActivePlayer().getActor())
                aim = player->getPos();
        if (const Actor* aimed = getLinkedActorWithTag(BossSequence_TargetTag))
            aim = aimed->getPos();
        const f32 x = general->getPos().x;
        if ((!general->isFlipped() && aim.x < x) || (general->isFlipped() && aim.x > x))
        {
            setGeneralState(General_Turning);
            playAnimOn(anim, StringID(m_variant ? 0xF0FE04C1u : 0x71F15C1Eu));
        }
        break;
    }
    }
}

// ---- wind

void LKF_BossSequenceComponent::UpdateWind(f32 dt)
{
    Actor* source = AIUtils::getActor(m_windSource);
    if (source == nullptr)
        m_windSource = ObjectRef::InvalidRef;
    LinkComponent* sourceLinks = source != nullptr ? source->GetComponent<LinkComponent>() : nullptr;
    if (sourceLinks != nullptr && m_windCooldown > 0.0f && m_actor != nullptr)
    {
        f32 longest = -1.0f;
        for (const LinkComponent::ChildEntry& entry : sourceLinks->getChildren())
        {
            StringID kind;
            if (!entry.getTagValue(StringID(WindTag), kind))
                continue;
            if (kind == StringID("up"))
                m_windKind = 0;
            else if (kind == StringID("down"))
                m_windKind = 1;
            else if (kind == StringID("left") || kind == StringID(0x108C926Du) || kind == StringID(0x6B463B41u))
                m_windKind = 2;
            else if (kind == StringID("right"))
                m_windKind = 3;
            else if (kind == StringID(0xB7B03A2Au))
                m_windKind = 4;
            Actor* child = bossSequenceActorOf(sourceLinks->getChildObject(entry.m_path));
            if (child == nullptr)
                continue;
            LinkComponent* childLinks = child->GetComponent<LinkComponent>();
            const Actor* end = nullptr;
            if (childLinks != nullptr)
            {
                AIUtils::LinkIterator links(childLinks);
                end = links.getNextActor();
            }
            const Vec2d start = child->get2DPos();
            const Vec2d segment = end != nullptr ? end->get2DPos() - start : Vec2d(0.0f, 0.0f);
            AIUtils::SRayCastContactInfo info;
            if (!AIUtils::RayCast_GetClosestCollision(start, segment, m_actor->getDepth(), info, 0xFFFFFFFFu, 0, 514))
                continue;
            const f32 length = std::sqrt(segment.x * segment.x + segment.y * segment.y);
            if (length <= 0.0f || std::fabs(segment.x * info.m_normal.x + segment.y * info.m_normal.y) / length <= 0.3f)
                continue;
            m_windCooldown = 0.0f;
            bool goOn = true;
            if (childLinks != nullptr && !childLinks->getChildren().empty())
                goOn = childLinks->getChildren().back().hasTag(BossSequence_AnimTag);
            if (goOn)
            {
                if (m_windKind == 4 && (m_allowedWindMask & 4) != 0 && m_state == 7)
                {
                    m_state = 8;
                    m_grenadeReady = false;
                }
                else if (m_windKind == 3 && (m_allowedWindMask & 1) != 0 && m_state == 4)
                {
                    m_state = 5;
                    m_grenadeReady = false;
                }
                else if (m_windKind == 2 && (m_allowedWindMask & 2) != 0 && m_state == 0)
                {
                    m_state = 1;
                    m_grenadeReady = false;
                }
            }
            if (length > longest)
            {
                longest = length;
                const f32 push = length - info.m_distance;
                Vec3d target = m_actor->getPos();
                if (std::fabs(segment.x) > std::fabs(segment.y))
                    target.x += (segment.x >= 0.0f ? 1.0f : -1.0f) * push;
                else
                    target.y += (segment.y >= 0.0f ? 1.0f : -1.0f) * push;
                m_windTarget = target;
                m_moveMode = Move_WindPush;
                m_moveClock = 0.0f;
                m_startPos = m_actor->getPos();
            }
        }
    }
    m_windCooldown -= dt;
}

// ---- the frame

void LKF_BossSequenceComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    m_clock += dt;
    Scene* scene = getSpawnScene();
    for (ActorSpawner& spawner : m_spawners)
        spawner.update(scene);

    // A placed item hears what it is: the second stage is activated, a
    // grenade gets its signal.
    const auto onPlaced = [](SpawnedData& item, Actor* actor)
    {
        if (item.m_type == Spawn_Second)
        {
            EventActivate activate;
            activate.setSender(item.m_target);
            actor->onEvent(&activate);
        }
        else
        {
            EventGeneric signal;
            signal.setId(StringID(GrenadeSignal));
            signal.setValue(item.m_type == Spawn_Grenade);
            signal.setSender(item.m_target);
            actor->onEvent(&signal);
            if (item.m_type == Spawn_HeavyGrenade)
                if (LKF_Grenade* grenade = actor->GetComponent<LKF_Grenade>())
                    grenade->setStartArmed(false);
        }
    };
    bossSpawns::update(m_spawned, onPlaced);

    UpdateWind(dt);

    if (m_state != m_previousState)
    {
        m_stateTimer = 0.0f;
        switch (m_state)
        {
        case 0:
            m_burstCounter = 0;
            m_allowedWindMask = 2;
            m_windPushDuration = m_burstWindPush[0];
            m_stateTimer = std::max(m_burstFirstDelay[0] - m_firstThrowLead, 0.0f);
            getGrenadeReady();
            ChangeSequence();
            break;
        case 1:
            playBossAnim(0x7B0D8B06u);
            break;
        case 4:
            m_allowedWindMask = 1;
            m_windPushDuration = m_burstWindPush[1];
            m_burstCounter = 0;
            getGrenadeReady();
            break;
        case 5:
            playBossAnim(0x731FD6F8u);
            break;
        case 7:
            m_allowedWindMask = 4;
            m_windPushDuration = m_burstWindPush[2];
            m_burstCounter = 0;
            getGrenadeReady();
            break;
        case 8:
            playBossAnim(0xDEAD41F4u);
            AIUtils::setAlwaysActive(getLinkedActorWithTag(BossSequence_CineTag), true);
            break;
        case 11:
        case 12:
            m_burstCounter = 0;
            getGrenadeReady();
            break;
        default:
            break;
        }
        m_previousState = m_state;
        m_sequenceChanged = false;
    }

    UpdateGeneral();

    f32 t = m_stateTimer;
    switch (m_state)
    {
    case 0:
    case 4:
    case 7:
    {
        const u32 b = burstIndex(m_state);
        const f32 first = m_burstFirstDelay[b];
        if (t > first + m_burstInterval[b])
        {
            t = 0.0f;
            if (m_burstCounter < m_burstCount[b])
            {
                sendGrenade();
                ++m_burstCounter;
                t = first;
            }
            else
            {
                m_burstCounter = 0;
                getGrenadeReady();
            }
        }
        else if (m_burstCounter == 0)
        {
            if (t > first)
            {
                sendGrenade();
                ++m_burstCounter;
            }
            else if (t > first - 1.0f)
            {
                if (AnimLightComponent* anim = getGeneralAnim())
                {
                    const StringID ready(0xB4A71138u);
                    const bool changed = m_generalIdleAnim != ready;
                    m_generalIdleAnim = ready;
                    if (m_state == 0 && changed)
                        playAnimOn(anim, ready);
                }
            }
        }
        break;
    }
    case 1:
    case 5:
    case 8:
    {
        const u32 b = burstIndex(m_state);
        if (t > m_delayA[b] + m_delayB[b])
        {
            playBossAnim(m_state == 1 ? 0xCF104C75u : m_state == 5 ? 0x9AE029DCu : 0x1F247F4Cu);
            m_state = m_state == 1 ? 3 : m_state == 5 ? 6 : 9;
        }
        else if (t > m_delayA[b] && !m_sequenceChanged)
            ChangeSequence();
        break;
    }
    case 3:
        if (t > 2.0f)
            m_state = 4;
        break;
    case 6:
        if (t > 2.0f)
        {
            playBossAnim(0x70EE0FBDu);
            m_state = 7;
        }
        break;
    case 9:
        if (t > 2.0f && !m_sequenceChanged)
            m_state = 10;
        break;
    case 10:
        break;
    case 11:
    case 12:
        if (!m_grenadeReady)
            if (AnimLightComponent* anim = getGeneralAnim())
                if (anim->isSubAnimFinished())
                    getGrenadeReady();
        break;
    default:
        t = 0.0f;
        break;
    }
    m_stateTimer = t + dt;

    const Vec3d pos = m_actor->getPos();
    switch (m_moveMode)
    {
    case Move_Intro:
        m_actor->setPos(m_startPos + (m_neutralPos - m_startPos) * std::min(m_moveClock / m_returnTime, 1.0f));
        if (m_moveClock >= m_introDuration)
        {
            m_moveMode = Move_Neutral;
            m_moveClock = 0.0f;
        }
        break;
    case Move_Neutral:
        m_actor->setPos(pos + (m_neutralPos - pos) * (dt * 4.0f));
        break;
    case Move_WindPush:
        m_actor->setPos(m_startPos + (m_windTarget - m_startPos) * std::min(m_moveClock / m_windMoveTime, 1.0f));
        if (m_moveClock >= m_windPushDuration)
        {
            m_moveMode = Move_Return;
            m_moveClock = 0.0f;
            m_startPos = m_actor->getPos();
        }
        else if (m_moveClock > 0.5f && m_state == 10)
            StartFinished();
        break;
    case Move_Return:
        m_actor->setPos(m_startPos + (m_neutralPos - m_startPos) * std::min(m_moveClock / m_returnTime, 1.0f));
        if (m_moveClock > m_returnTime)
        {
            m_moveMode = Move_Neutral;
            m_moveClock = 0.0f;
        }
        break;
    default:
        break;
    }
    m_moveClock += dt;
}

void LKF_BossSequenceComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
    {
        if (hit->getHitType() == HitType::harmless)
            return;
        ++m_hitCounter;
        if (m_hitCounter >= m_hitsPerState && m_actor != nullptr)
        {
            EventGeneric advance;
            advance.setId(StringID(HitAdvanceSignal));
            advance.setSender(m_actor->getRef());
            m_actor->onEvent(&advance);
        }
        return;
    }
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        const StringID& id = generic->getId();
        if (id == StringID("ON") || id == StringID("OFF"))
        {
            m_windSource = generic->getSender();
            m_windCooldown = m_windCooldownTime;
        }
        else if (id == StringID(ThrowKind0Signal))
        {
            m_throwKind = 0;
            sendGrenade();
        }
        else if (id == StringID(ThrowKind2Signal))
        {
            m_throwKind = 2;
            sendGrenade();
        }
        else if (id == StringID(ThrowKind1Signal))
        {
            m_throwKind = 1;
            sendGrenade();
        }
        else if (id == StringID(HitAdvanceSignal))
            ++m_state;
        return;
    }
    if (const auto* marker =
            IRTTIObject::SafeDynamicCast<AnimGameplayEvent>(event, AnimGameplayEvent::GetClassCRCStatic()))
    {
        if (marker->m_name != StringID(ThrowFrameMarker))
            return;
        Actor* general = getGeneral();
        AnimLightComponent* anim = getGeneralAnim();
        if (general == nullptr || anim == nullptr || !anim->isLoaded())
            return;
        ActorRef target;
        if (GameManager::s_instance != nullptr)
            target = GameManager::s_instance->getMainActivePlayer();
        if (const Actor* aimed = getLinkedActorWithTag(BossSequence_TargetTag))
            target = ActorRef(aimed->getRef());
        Vec3d pos(0.0f, 0.0f, 0.0f);
        const i32 hand = anim->getBoneIndex(StringID(k_bossSequenceHandBone));
        if (hand >= 0)
            anim->getBonePos(u32(hand), pos, false);
        spawn(pos, m_variant && m_throwKind == 1 ? Spawn_HeavyGrenade : Spawn_Grenade, target);
    }
}
} // namespace ZOR
