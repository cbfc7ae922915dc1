#include "QD2/gameplay_4/Chest/QD2_AIChest2Behavior.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace chest2
{
// Link types.
constexpr u32 k_typeWalk = TrajectoryType::Walk;
constexpr u32 k_typeSwim = TrajectoryType::Swim;
constexpr u32 k_typeEaseJump = 0x8D84424Bu;
constexpr u32 k_typeEaseIn = 0x13BD362Du;
constexpr u32 k_typeEaseOut = 0xCF91754Bu;
constexpr u32 k_typeLink4 = 0x033946B4u;
constexpr u32 k_typeFly = 0x562C0D7Du;
constexpr u32 k_typeLand = 0xFF151929u;
constexpr u32 k_typeDive = 0xCC7648CCu;
constexpr u32 k_typeWaitTrigger = 0x45761407u;
constexpr u32 k_typeWaitPlayer = 0x88214080u;
// Link tags.
constexpr u32 k_tagNoCamera = 0x8938AAD6u;
constexpr u32 k_tagForceCamera = 0xFB2C253Eu;
constexpr u32 k_tagScale = 0xBCB30EDDu;
constexpr u32 k_tagThink = 0x8CEBDD28u;
constexpr u32 k_tagInvincible = 0xC96A4FCFu;
constexpr u32 k_tagSafeDistance = 0x1868CDD1u;
constexpr u32 k_tagMinSpeed = 0x83AFE6CAu;
constexpr u32 k_tagMaxSpeed = 0x4C65CD85u;
constexpr u32 k_tagAutoStart = 0x7905093Eu;
// Think node names.
constexpr u32 k_nodeDetectInvincible = 0xE430B2D7u;
constexpr u32 k_nodeExtern = 0x23BA64EFu;
constexpr u32 k_nodeExternInvincible = 0xDCAD82DBu;
constexpr u32 k_nodeHideInvincible = 0xB1593A94u;
// Animation markers and inputs.
constexpr u32 k_markerHitEnd = 0x8B4C0733u;
constexpr u32 k_markerReward = 0xD916144Eu;
constexpr u32 k_markerBreak = 0xBC597FCFu;
constexpr u32 k_inputCanDrop = 0xE43C4A38u;
constexpr u32 k_inputTouched = 0x78E284EFu;
constexpr u32 k_inputHit = 0x0E72918Fu;
constexpr u32 k_inputSpeed = 0x3A42CC55u;
// Camera manager of the chest's subject.
constexpr u32 k_cameraMask = 3u;
// The deepest level of the escape search.
constexpr u32 k_maxDepth = 15u;

// Names of the state actions in the cooked template, in state order.
const char* const k_actionNames[QD2_AIChest2Behavior_Template::k_actionCount] = {
    "idleAction",  "walkAction",       "easeAction",   "link4Action",   "flyAction",  "landAction",
    "brakeAction", "waitPlayerAction", "waitTrigger",  "diveAction",    "swimAction", "watchAction",
    "hideAction",  "breakAction",      "brokenAction", "stunnedAction",
};

template <typename T>
T linkTag(const LinkComponent::ChildEntry& entry, u32 tag, T fallback)
{
    T value = fallback;
    entry.getTagValue(StringID(tag), value);
    return value;
}

Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= 0.00001f ? Vec2d(0.0f, 0.0f) : Vec2d(v.x / length, v.y / length);
}

void sortByScore(QD2_AIChest2Behavior::SortedNode* nodes, i32 first, i32 last)
{
    // Quicksort, highest score first.
    while (first < last)
    {
        const f32 pivot = nodes[(first + last) / 2].score;
        i32 i = first;
        i32 j = last;
        while (i <= j)
        {
            while (nodes[i].score > pivot)
                ++i;
            while (nodes[j].score < pivot)
                --j;
            if (i <= j)
            {
                std::swap(nodes[i], nodes[j]);
                ++i;
                --j;
            }
        }
        if (j - first < last - i)
        {
            sortByScore(nodes, first, j);
            first = i;
        }
        else
        {
            sortByScore(nodes, i, last);
            last = j;
        }
    }
}
} // namespace chest2

using namespace chest2;

// The follower's current link, with the values of the chest's own tags.
struct QD2_AIChest2Behavior::LinkInfo
{
    TrajectoryLinkInfo link;
    bool noCamera = false;
    bool forceCamera = false;
    bool scale = false;
    bool think = false;
    bool invincible = false;
    f32 safeDistance = -1.0f;
    f32 minSpeed = -1.0f;
    f32 maxSpeed = -1.0f;
};

// ---- lists of the search

bool QD2_AIChest2Behavior::NodeArray::push(TrajectoryNodeComponent* node)
{
    if (full())
        return false;
    nodes[count++] = node;
    return true;
}

bool QD2_AIChest2Behavior::NodeArray::insertFront(TrajectoryNodeComponent* node)
{
    if (full())
        return false;
    for (u32 i = count; i > 0; --i)
        nodes[i] = nodes[i - 1];
    nodes[0] = node;
    ++count;
    return true;
}

bool QD2_AIChest2Behavior::NodeArray::contains(const TrajectoryNodeComponent* node) const
{
    for (u32 i = 0; i < count; ++i)
        if (nodes[i] == node)
            return true;
    return false;
}

// ---- template

QD2_AIChest2Behavior_Template::~QD2_AIChest2Behavior_Template()
{
    for (AIAction_Template*& action : m_actions)
    {
        delete action;
        action = nullptr;
    }
    for (Event* event : m_breakEvents)
        delete event;
    m_breakEvents.clear();
}

void QD2_AIChest2Behavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateAIBehavior");
    TemplateAIBehavior::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateAIBehavior");
    serializer->Serialize("safeDistance", m_safeDistance);
    serializer->Serialize("walkMinSpeed", m_walkMinSpeed);
    serializer->Serialize("walkMaxSpeed", m_walkMaxSpeed);
    serializer->Serialize("swimMinSpeed", m_swimMinSpeed);
    serializer->Serialize("swimMaxSpeed", m_swimMaxSpeed);
    serializer->Serialize("waitSpeed", m_waitSpeed);
    serializer->Serialize("easeLowSpeed", m_easeLowSpeed);
    serializer->Serialize("easeHighSpeed", m_easeHighSpeed);
    serializer->Serialize("thinkSpeed", m_thinkSpeed);
    serializer->Serialize("changedScale", m_changedScale);
    serializer->Serialize("maxTapQuibs", m_maxTapQuibs);
    serializer->Serialize("quibPath", m_quibPath);
    serializer->Serialize("quibsPerBurst", m_quibsPerBurst);
    serializer->Serialize("burstCooldown", m_burstCooldown);
    serializer->Serialize("quibInsensitiveTime", m_quibInsensitiveTime);
    serializer->Serialize("dropQuibsOnTap", m_dropQuibsOnTap);
    serializer->Serialize("breakEventsOnHit", m_breakEventsOnHit);
    serializer->Serialize("freezeAfterBreak", m_freezeAfterBreak);
    serializer->Serialize("breakOption", m_breakOption);
    serializer->Serialize("breakEvents", m_breakEvents, getEventFactory(), flags);
    serializer->Serialize("detectDelay", m_detectDelay);
    serializer->Serialize("hideTime", m_hideTime);
    serializer->Serialize("reverseOnDetection", m_reverseOnDetection);
    serializer->Serialize("reverseCooldown", m_reverseCooldown);
    for (u32 i = 0; i < k_actionCount; ++i)
        serializer->SerializeObject(k_actionNames[i], m_actions[i], getAIActionTemplateFactory(), flags);
    serializer->Serialize("useCamera", m_useCamera);
    serializer->Serialize("alwaysBreakable", m_alwaysBreakable);
    serializer->Serialize("reservedFlag1", m_reservedFlag1);
    serializer->Serialize("crushable", m_crushable);
    serializer->Serialize("reservedFlag2", m_reservedFlag2);
    serializer->Serialize("rewardQuibCount", m_rewardQuibCount);
    serializer->Serialize("minSwipeLength", m_minSwipeLength);
    serializer->Serialize("stunOnTouch", m_stunOnTouch);
    serializer->Serialize("stunTime", m_stunTime);
    serializer->Serialize("useForceShield", m_useForceShield);
    serializer->Serialize("forceShieldPath", m_forceShieldPath);
    serializer->Serialize("forceShieldBone", m_forceShieldBone);
}

// ---- behaviour

QD2_AIChest2Behavior::~QD2_AIChest2Behavior()
{
    for (Event* event : m_breakEventClones)
        delete event;
    m_breakEventClones.clear();
}

const QD2_AIChest2Behavior_Template* QD2_AIChest2Behavior::tpl() const
{
    static const QD2_AIChest2Behavior_Template s_defaults;
    const auto* own = getTemplateAs<QD2_AIChest2Behavior_Template>();
    return own != nullptr ? own : &s_defaults;
}

AIAction* QD2_AIChest2Behavior::actionOf(State_t state) const
{
    return state >= Idle && state <= Stunned ? m_stateActions[state - 1] : nullptr;
}

void QD2_AIChest2Behavior::onActorLoaded(Pickable::HotReloadType)
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    for (u32 i = 0; i < 15; ++i)
        m_stateActions[i] = createAiAction(t->m_actions[i]);
    if (t->m_stunOnTouch)
        m_stateActions[15] = createAiAction(t->m_actions[15]);
    for (Event* event : m_breakEventClones)
        delete event;
    m_breakEventClones.clear();
    for (Event* prototype : t->m_breakEvents)
        if (Event* copy = cloneEvent(prototype))
            m_breakEventClones.push_back(copy);
    if (m_actor == nullptr)
        return;
    m_follower = m_actor->GetComponent<TrajectoryFollowerComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_aiComponent != nullptr)
    {
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(HitStim::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(EventInteractionQuery::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(EventCrushed::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(RehitStim::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(EventDRCTapped::GetClassCRCStatic(), m_aiComponent);
        m_actor->registerEvent(EventDRCSwiped::GetClassCRCStatic(), m_aiComponent);
    }
}

void QD2_AIChest2Behavior::onFinalizeLoad()
{
    AIBehavior::onFinalizeLoad();
    cleanUpQuibs();
    if (m_actor == nullptr)
        return;
    const QD2_AIChest2Behavior_Template* t = tpl();
    if (!t->m_quibPath.isEmpty())
        m_quibSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_quibPath, 1, 1);
    if (t->m_useForceShield && !t->m_forceShieldPath.isEmpty())
    {
        m_shieldSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_forceShieldPath, 1, 1);
        spawnForceShield();
    }
}

bool QD2_AIChest2Behavior::checkAutoStart() const
{
    if (m_linkComponent == nullptr)
        return false;
    bool found = false;
    bool value = false;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        bool v = false;
        if (entry.hasTag(StringID(k_tagAutoStart)))
        {
            found = true;
            // A tag without a readable value still asks for the start.
            v = true;
            entry.getTagValue(StringID(k_tagAutoStart), v);
            value = v;
        }
    }
    return found && value;
}

void QD2_AIChest2Behavior::onActivate()
{
    if (checkAutoStart())
        m_autoStart = true;
    m_triggered = false;
    changeState(Idle);
}

void QD2_AIChest2Behavior::onDeactivate()
{
    AIBehavior::onDeactivate();
    setCameraRegistered(false);
}

void QD2_AIChest2Behavior::onActorBecomeInactive()
{
    AIBehavior::onActorBecomeInactive();
    setCameraRegistered(false);
}

void QD2_AIChest2Behavior::onStartDestroy()
{
    setCameraRegistered(false);
    for (Event* event : m_breakEventClones)
        delete event;
    m_breakEventClones.clear();
    cleanUpQuibs();
    m_quibSpawner.clear();
    if (!tpl()->m_forceShieldPath.isEmpty())
        m_shieldSpawner.clear();
    AIBehavior::onStartDestroy();
}

void QD2_AIChest2Behavior::onActionFinished()
{
    if (m_state == Break)
        changeState(Broken);
}

bool QD2_AIChest2Behavior::isBreakable() const
{
    return (m_thinkMode && !m_invincible) || tpl()->m_alwaysBreakable;
}

void QD2_AIChest2Behavior::onEvent(Event* event)
{
    AIBehavior::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (!m_triggered)
            m_triggered = true;
        else
            ++m_pendingTriggers;
    }
    else if (auto* hit = IRTTIObject::SafeDynamicCast<HitStim>(event, HitStim::GetClassCRCStatic()))
        processHit(hit);
    else if (auto* query =
                 IRTTIObject::SafeDynamicCast<EventInteractionQuery>(event, EventInteractionQuery::GetClassCRCStatic()))
    {
        if (isBreakable() && m_state != Break && m_state != Broken && tpl()->m_crushable)
            query->setInteraction(1u);
    }
    else if (event->IsClassCRC(EventCrushed::GetClassCRCStatic()))
    {
        if (isBreakable() && m_state != Break && m_state != Broken && tpl()->m_crushable)
            changeState(Break);
    }
    else if (auto* marker =
                 IRTTIObject::SafeDynamicCast<AnimGameplayEvent>(event, AnimGameplayEvent::GetClassCRCStatic()))
        processAnimEvent(marker->m_name.getId());
    else if (auto* tap = IRTTIObject::SafeDynamicCast<EventDRCTapped>(event, EventDRCTapped::GetClassCRCStatic()))
        processDrcTapEvent(tap);
    else if (auto* swipe = IRTTIObject::SafeDynamicCast<EventDRCSwiped>(event, EventDRCSwiped::GetClassCRCStatic()))
        processDrcSwiped(swipe);
}

void QD2_AIChest2Behavior::readLink(LinkInfo& info) const
{
    if (m_follower == nullptr)
        return;
    info.link = m_follower->m_trajectory.m_currentLink;
    const LinkComponent::ChildEntry& entry = info.link.m_entry;
    info.noCamera = linkTag(entry, k_tagNoCamera, false);
    info.forceCamera = linkTag(entry, k_tagForceCamera, false);
    info.scale = linkTag(entry, k_tagScale, false);
    info.think = linkTag(entry, k_tagThink, false);
    info.invincible = linkTag(entry, k_tagInvincible, false);
    info.safeDistance = linkTag(entry, k_tagSafeDistance, -1.0f);
    info.minSpeed = linkTag(entry, k_tagMinSpeed, -1.0f);
    info.maxSpeed = linkTag(entry, k_tagMaxSpeed, -1.0f);
}

void QD2_AIChest2Behavior::update(f32 dt)
{
    AIBehavior::update(dt);
    LinkInfo link;
    readLink(link);
    const f32 t = m_follower != nullptr ? m_follower->m_trajectory.m_progress.m_ratio : 0.0f;
    updateClosestPlayerRef();
    updateCamera(link);
    m_currentSafeDistance = link.safeDistance != -1.0f ? link.safeDistance : tpl()->m_safeDistance;
    updateScale(link, t);
    updateState(link, t, dt);
    updateDrcBehavior(dt);
    if (!m_triggered && m_autoStart && m_actor != nullptr)
    {
        EventTrigger trigger;
        trigger.setActivated(true);
        trigger.setSender(m_actor->getRef());
        m_actor->onEvent(&trigger);
    }
    if (tpl()->m_useForceShield)
        updateForceShield();
}

void QD2_AIChest2Behavior::updateClosestPlayerRef()
{
    m_pursuerDistance = FLT_MAX;
    Actor* pursuer =
        m_actor != nullptr ? AIUtils::getClosestPursuer(m_actor, m_pursuerDistance, false, false) : nullptr;
    m_closestPursuer = pursuer != nullptr ? ActorRef(pursuer->getRef()) : ActorRef();
}

void QD2_AIChest2Behavior::setCameraRegistered(bool registered)
{
    if (registered == m_cameraRegistered || m_actor == nullptr)
        return;
    if (registered)
        CameraControllerManager::registerSubject(k_cameraMask, m_actor->getRef(), 2.0f, false, false, true, true);
    else
        CameraControllerManager::unregisterSubject(k_cameraMask, m_actor->getRef());
    // The broadcast names no sender: the bullet platforms that hear it only
    // take the status.
    QD2_EventUpdateRegisteredSubjectStatus status;
    status.setSubjectStatus(!registered);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&status);
    m_cameraRegistered = registered;
}

void QD2_AIChest2Behavior::updateCamera(const LinkInfo& link)
{
    if (!tpl()->m_useCamera)
        return;
    bool moving = false;
    switch (m_state)
    {
    case Walk:
    case Ease:
    case Link4:
    case Fly:
    case Land:
    case Dive:
    case Swim:
        moving = true;
        break;
    default:
        break;
    }
    const bool wants = !link.noCamera && !m_thinkMode && (moving || link.forceCamera);
    setCameraRegistered(wants);
}

void QD2_AIChest2Behavior::updateScale(const LinkInfo& link, f32 t)
{
    if (m_actor == nullptr)
        return;
    const f32 s0 = m_actor->getWorldInitialScale().x;
    const f32 s = tpl()->m_changedScale;
    f32 scale = s0;
    if (link.scale)
    {
        m_onScaleLink = true;
        scale = m_scaleToggled ? s + (s0 - s) * t : s0 + (s - s0) * t;
    }
    else
    {
        if (m_onScaleLink)
        {
            m_onScaleLink = false;
            m_scaleToggled = !m_scaleToggled;
        }
        scale = m_scaleToggled ? s : s0;
    }
    m_actor->setScale(Vec2d(scale, scale));
}

void QD2_AIChest2Behavior::computeTargetSpeed(const LinkInfo& link)
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    const f32 f = m_currentSafeDistance != 0.0f
                      ? std::clamp(1.0f - m_pursuerDistance / m_currentSafeDistance, 0.0f, 1.0f)
                      : (m_pursuerDistance <= 0.0f ? 1.0f : 0.0f);
    const bool swim = link.link.m_type == k_typeSwim;
    f32 low = swim ? t->m_swimMinSpeed : t->m_walkMinSpeed;
    f32 high = swim ? t->m_swimMaxSpeed : t->m_walkMaxSpeed;
    if (m_thinkMode)
        low = high = t->m_thinkSpeed;
    if (link.minSpeed >= 0.0f)
        low = link.minSpeed;
    if (link.maxSpeed >= 0.0f)
        high = link.maxSpeed;
    m_targetSpeed = low + f * (high - low);
}

void QD2_AIChest2Behavior::changeState(State_t state)
{
    if (state == m_state)
        return;
    if (m_state == Ease && m_restoreSpeedOnExit)
    {
        m_targetSpeed = tpl()->m_walkMinSpeed;
        m_restoreSpeedOnExit = false;
    }
    else if (m_state == Brake)
        m_brakeStartSpeed = 0.0f;
    m_state = state;
    if (state == Brake)
        m_brakeStartSpeed = m_follower != nullptr ? m_follower->m_currentSpeed : 0.0f;
    setAction(actionOf(state), false);
    if (m_follower != nullptr && state != Watch && state != Hide)
    {
        switch (state)
        {
        case Idle:
        case WaitPlayer:
        case WaitTrigger:
        case Break:
        case Broken:
        case Stunned:
            m_follower->m_clampToEnd = true;
            break;
        default:
            m_follower->m_clampToEnd = false;
            break;
        }
    }
    if (state == Break && (tpl()->m_breakEventsOnHit || tpl()->m_alwaysBreakable))
        sendBreakEvents();
}

void QD2_AIChest2Behavior::updateState(const LinkInfo& link, f32 t, f32 dt)
{
    const QD2_AIChest2Behavior_Template* tp = tpl();
    if (m_stunned)
    {
        m_stunTimer -= dt;
        if (m_stunTimer <= 0.0f)
            m_stunned = false;
    }
    const u32 type = link.link.m_type;
    if (m_triggered && m_state != Break && m_state != Broken)
    {
        if (m_stunned)
        {
            if (m_state != Stunned)
            {
                m_stateBeforeStun = m_state;
                changeState(Stunned);
            }
        }
        else if (m_state == Stunned)
            changeState(m_stateBeforeStun);
        else if (m_follower != nullptr && m_follower->m_trajectory.getNextNode() != nullptr)
        {
            if (link.think && !m_thinkMode)
            {
                m_thinkMode = true;
                const ActorRef current = m_follower->m_trajectory.m_current;
                if (getThinkNodeType(current) != ThinkNode_None)
                {
                    m_thinkEntryNode = m_follower->m_trajectory.m_previous;
                    startThink();
                }
            }
            else
            {
                switch (type)
                {
                case k_typeWalk:
                    changeState(Walk);
                    break;
                case k_typeEaseJump:
                case k_typeEaseIn:
                case k_typeEaseOut:
                    changeState(Ease);
                    break;
                case k_typeLink4:
                    changeState(Link4);
                    break;
                case k_typeFly:
                    changeState(Fly);
                    break;
                case k_typeLand:
                    changeState(Land);
                    break;
                case k_typeDive:
                    changeState(Dive);
                    break;
                case k_typeSwim:
                    changeState(Swim);
                    break;
                case k_typeWaitTrigger:
                    changeState(m_pendingTriggers != 0 ? Walk : Brake);
                    break;
                case k_typeWaitPlayer:
                    changeState(m_pursuerDistance > m_currentSafeDistance ? Brake : Walk);
                    break;
                default:
                    break;
                }
            }
        }
        else if (m_state != Watch && m_state != Hide)
        {
            if (m_thinkStarted)
                startThink();
            else
            {
                changeState(WaitPlayer);
                m_thinkMode = true;
            }
        }
    }

    bool immediate = true;
    switch (m_state)
    {
    case Idle:
    case Break:
    case Broken:
        m_targetSpeed = 0.0f;
        break;
    case Walk:
        computeTargetSpeed(link);
        checkReverse(dt);
        break;
    case Ease:
        if (type == k_typeEaseIn)
        {
            m_targetSpeed = tp->m_easeLowSpeed + t * t * (tp->m_easeHighSpeed - tp->m_easeLowSpeed);
            m_restoreSpeedOnExit = true;
            immediate = false;
        }
        else if (type == k_typeEaseOut)
        {
            m_targetSpeed = tp->m_easeLowSpeed + (1.0f - t) * (1.0f - t) * (tp->m_easeHighSpeed - tp->m_easeLowSpeed);
            m_restoreSpeedOnExit = true;
            immediate = false;
        }
        else if (type == k_typeEaseJump)
            computeTargetSpeed(link);
        break;
    case Link4:
    case Fly:
    case Land:
    case Swim:
        computeTargetSpeed(link);
        break;
    case Brake:
        m_targetSpeed = m_brakeStartSpeed * (1.0f - t * t * t);
        immediate = false;
        if (m_targetSpeed < tp->m_waitSpeed)
        {
            m_targetSpeed = tp->m_waitSpeed;
            changeState(type == k_typeWaitPlayer ? WaitPlayer : WaitTrigger);
        }
        break;
    case WaitPlayer:
        if (!m_thinkMode && m_pursuerDistance <= m_currentSafeDistance)
            changeState(Walk);
        else
            m_targetSpeed = tp->m_waitSpeed;
        break;
    case WaitTrigger:
        if (m_pendingTriggers != 0)
            changeState(Walk);
        else
            m_targetSpeed = tp->m_waitSpeed;
        break;
    case Dive:
        m_targetSpeed = tp->m_walkMinSpeed;
        break;
    case Watch:
    {
        m_targetSpeed = 0.0f;
        const PlayerDetectorComponent* detector = getPlayerDetector(m_thinkNode, m_thinkNodeType);
        if (detector == nullptr || detector->getActorsInsideCount() == 0)
            m_detectTimer = tp->m_detectDelay;
        else
            m_detectTimer = std::max(m_detectTimer - dt, 0.0f);
        if (m_detectTimer == 0.0f)
            stopThink(false);
        break;
    }
    case Hide:
        m_targetSpeed = 0.0f;
        m_hideTimer = std::max(m_hideTimer - dt, 0.0f);
        stopThink(m_hideTimer > 0.0f);
        break;
    case Stunned:
        m_targetSpeed += (0.0f - m_targetSpeed) * t;
        immediate = false;
        break;
    default:
        break;
    }

    if (!m_thinkMode)
        m_invincible = false;
    else if (m_thinkNode.isValid())
        m_invincible = isInvincibleThinkNode(m_thinkNode);
    else
        m_invincible = link.invincible;

    const bool onWaitLink = type == k_typeWaitTrigger;
    // Leaving a waiting link uses one stored trigger; the count stops at 0
    // so that a link left without one never reads as a stored trigger.
    if (m_onWaitLink && !onWaitLink && m_pendingTriggers != 0)
        --m_pendingTriggers;
    m_onWaitLink = onWaitLink;

    if (m_follower != nullptr)
        m_follower->setRuntimeSpeed(m_targetSpeed, immediate);
}

// ---- think mode

QD2_AIChest2Behavior::EThinkNode QD2_AIChest2Behavior::getThinkNodeType(const ActorRef& node)
{
    const Actor* actor = node.getActor();
    const TrajectoryNodeComponent* component =
        actor != nullptr ? actor->GetComponent<TrajectoryNodeComponent>() : nullptr;
    if (component == nullptr)
        return ThinkNode_None;
    const u32 name = component->getName().getId();
    if (name == StringID("Detect").getId() || name == k_nodeDetectInvincible)
        return Detect;
    if (name == k_nodeExtern || name == k_nodeExternInvincible)
        return Extern;
    if (name == StringID("hide").getId() || name == k_nodeHideInvincible)
        return ThinkHide;
    return ThinkNode_None;
}

bool QD2_AIChest2Behavior::isInvincibleThinkNode(const ActorRef& node)
{
    const Actor* actor = node.getActor();
    const TrajectoryNodeComponent* component =
        actor != nullptr ? actor->GetComponent<TrajectoryNodeComponent>() : nullptr;
    if (component == nullptr)
        return false;
    const u32 name = component->getName().getId();
    return name == k_nodeDetectInvincible || name == k_nodeExternInvincible || name == k_nodeHideInvincible;
}

PlayerDetectorComponent* QD2_AIChest2Behavior::getPlayerDetector(const ActorRef& node, EThinkNode type)
{
    Actor* actor = node.getActor();
    if (actor == nullptr)
        return nullptr;
    if (type == Detect)
        return actor->GetComponent<PlayerDetectorComponent>();
    if (type != Extern)
        return nullptr;
    AIUtils::LinkIterator it(actor->GetComponent<LinkComponent>());
    while (Actor* linked = it.getNextActor())
        if (auto* detector = linked->GetComponent<PlayerDetectorComponent>())
            return detector;
    return nullptr;
}

void QD2_AIChest2Behavior::startThink()
{
    const bool alreadyStarted = m_thinkStarted;
    m_thinkStarted = true;
    if (m_follower == nullptr)
        return;
    m_thinkPreviousNode = m_follower->m_trajectory.m_previous;
    m_thinkNode = m_follower->m_trajectory.m_current;
    m_thinkNodeType = getThinkNodeType(m_thinkNode);
    m_follower->m_clampToEnd = true;
    m_follower->deactivate();
    if (m_thinkNodeType == Detect || m_thinkNodeType == Extern)
    {
        if (!alreadyStarted)
            stopThink(false);
        if (m_follower->m_active)
            return;
        m_detectTimer = tpl()->m_detectDelay;
        changeState(Watch);
        return;
    }
    stopThink(true);
    if (m_follower->m_active)
        return;
    m_hideTimer = tpl()->m_hideTime;
    changeState(Hide);
}

void QD2_AIChest2Behavior::stopThink(bool onlyBest)
{
    const Actor* nodeActor = m_thinkNode.getActor();
    const Actor* fromActor = m_thinkPreviousNode.getActor();
    TrajectoryNodeComponent* node = nodeActor != nullptr ? nodeActor->GetComponent<TrajectoryNodeComponent>() : nullptr;
    TrajectoryNodeComponent* from = fromActor != nullptr ? fromActor->GetComponent<TrajectoryNodeComponent>() : nullptr;
    if (node == nullptr || from == nullptr || m_follower == nullptr)
        return;
    NodeArray visited;
    NodeArray path;
    visited.push(node);
    if (!findPath(from, node, path, visited, 0, onlyBest))
        return;
    TrajectoryFollowerComponent::NodeList nodes;
    nodes.push_back(m_thinkNode);
    for (u32 i = 0; i < path.count; ++i)
        nodes.push_back(ActorRef(path.nodes[i]->GetActor()->getRef()));
    m_follower->activate(nodes);
    // The path is handed over as a whole and runs to its end: the hold set
    // when the chest stopped is released here, since a chest that keeps its
    // state (walking on into a walking link) would never reset it and would
    // stop for good at the end of the path's first link.
    m_follower->m_clampToEnd = false;
    m_thinkPreviousNode = ActorRef();
    m_thinkNode = ActorRef();
    m_thinkNodeType = ThinkNode_None;
    if (tpl()->m_reverseOnDetection)
        m_reverseTimer = tpl()->m_reverseCooldown;
}

bool QD2_AIChest2Behavior::findPath(TrajectoryNodeComponent* from, TrajectoryNodeComponent* node, NodeArray& path,
                                    NodeArray& visited, u32 depth, bool onlyBest)
{
    if (from == nullptr || node == nullptr || depth > k_maxDepth || from->GetActor() == nullptr ||
        node->GetActor() == nullptr)
        return false;
    TrajectoryNodeComponent::NodeList neighbours;
    node->getChildNodes(neighbours, false);
    node->getParentNodes(neighbours, false);

    // The node queries keep at most a list's worth of neighbours; a full
    // list is searched like any other. The bound keeps the candidates
    // inside their array whatever the queries hand back.
    SortedNode candidates[k_maxNodes];
    u32 count = 0;
    const Vec2d a = unitOrZero(node->GetActor()->get2DPos() - from->GetActor()->get2DPos());
    const size_t listed = std::min<size_t>(neighbours.size(), k_maxNodes);
    for (size_t i = 0; i < listed; ++i)
    {
        TrajectoryNodeComponent* c = neighbours[i];
        if (c == nullptr || c->GetActor() == nullptr)
            continue;
        if (c->GetActor()->getRef() == m_thinkEntryNode)
            continue;
        if (visited.contains(c))
            continue;
        const Vec2d b = unitOrZero(c->GetActor()->get2DPos() - node->GetActor()->get2DPos());
        candidates[count].node = c;
        candidates[count].score = a.x * b.x + a.y * b.y;
        ++count;
    }
    if (count == 0)
        return false;
    sortByScore(candidates, 0, i32(count) - 1);
    const u32 n = depth == 0 && onlyBest ? 1u : count;
    for (u32 i = 0; i < n; ++i)
    {
        TrajectoryNodeComponent* c = candidates[i].node;
        // A full visited list ends the search: nothing is written past it.
        if (!visited.push(c))
            return false;
        const EThinkNode kind = getThinkNodeType(ActorRef(c->GetActor()->getRef()));
        bool found = false;
        bool searchOn = false;
        if (kind == ThinkHide)
            found = true;
        else if (kind == Detect || kind == Extern)
        {
            const PlayerDetectorComponent* detector = getPlayerDetector(ActorRef(c->GetActor()->getRef()), kind);
            if (detector == nullptr)
                searchOn = true;
            else if (detector->getActorsInsideCount() == 0)
                found = true;
        }
        else
            searchOn = true;
        if (searchOn)
        {
            ++depth;
            found = findPath(node, c, path, visited, depth, onlyBest);
        }
        if (found)
            return path.insertFront(c);
    }
    return false;
}

void QD2_AIChest2Behavior::checkReverse(f32 dt)
{
    if (!m_thinkMode || !tpl()->m_reverseOnDetection || m_follower == nullptr)
        return;
    m_reverseTimer = std::max(m_reverseTimer - dt, 0.0f);
    if (m_reverseTimer > 0.0f || m_follower->m_path.empty())
        return;
    const ActorRef last = m_follower->m_path.back();
    const PlayerDetectorComponent* detector = getPlayerDetector(last, getThinkNodeType(last));
    if (detector == nullptr || detector->getActorsInsideCount() == 0)
        return;
    m_follower->reverse();
    if (m_onScaleLink)
        m_scaleToggled = !m_scaleToggled;
    m_reverseTimer = tpl()->m_reverseCooldown;
}

// ---- hits and touches

void QD2_AIChest2Behavior::processHit(HitStim* stim)
{
    m_hitAnim = true;
    if (!isBreakable() || m_state == Break || m_state == Broken || m_actor == nullptr)
        return;
    if (!AIUtils::isDamageHit(stim, AIUtils::getFaction(m_actor)))
        return;
    if (Actor* sender = ActorRef(stim->getSender()).getActor())
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        sender->onEvent(&success);
    }
    changeState(Break);
}

void QD2_AIChest2Behavior::processDrcTapEvent(EventDRCTapped* tap)
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    m_hitAnim = true;
    if (t->m_stunOnTouch)
    {
        tap->setResult(5u);
        m_stunTimer = t->m_stunTime;
        m_stunned = true;
    }
    else if (t->m_dropQuibsOnTap && m_dropCooldown <= 0.0f && m_tapDropCount < t->m_maxTapQuibs)
        dropAQuib();
    m_touched = true;
}

void QD2_AIChest2Behavior::processDrcSwiped(EventDRCSwiped* swipe)
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    m_hitAnim = true;
    if (t->m_stunOnTouch)
    {
        if (swipe->getStartedInside() && swipe->getSwipeLength() >= t->m_minSwipeLength)
        {
            m_stunTimer = t->m_stunTime;
            m_stunned = true;
        }
        swipe->setResult(m_stunned ? 5u : 1u);
    }
    m_touched = true;
}

void QD2_AIChest2Behavior::processAnimEvent(u32 marker)
{
    if (marker == k_markerHitEnd)
        m_hitAnim = false;
    else if (marker == k_markerReward && tpl()->m_rewardQuibCount != 0 && m_actor != nullptr)
    {
        // The reward is prepared for the player who opened the chest; this
        // game has no receiver for it, so it goes to nobody.
        QD2_EventSpawnRewardQuib reward;
        reward.setSender(m_actor->getRef());
        reward.setQuibFlag(m_touched);
        (void)reward;
    }
    else if (marker == k_markerBreak && m_state == Break)
        sendBreakEvents();
}

// ---- Quibs

void QD2_AIChest2Behavior::dropAQuib()
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    spawnQuib();
    ++m_tapDropCount;
    if ((t->m_quibsPerBurst != 0 && m_tapDropCount % t->m_quibsPerBurst == 0) || m_tapDropCount >= t->m_maxTapQuibs)
        m_dropCooldown = t->m_burstCooldown;
}

void QD2_AIChest2Behavior::spawnQuib()
{
    ++m_quibsRequested;
    if (m_actor == nullptr || !m_quibSpawner.isRegistered())
        return;
    ActorSpawner::Spawn& spawn = m_quibSpawner.spawnActor();
    spawn.m_position = m_actor->getPos();
    spawn.m_angle = m_actor->getAngle();
    if (spawn.m_actor != nullptr)
        m_loadingQuibs.push_back(ActorRef(spawn.m_actor->getRef()));
}

void QD2_AIChest2Behavior::checkLoadingQuibs()
{
    for (u32 i = 0; i < m_loadingQuibs.size();)
    {
        Actor* quib = m_loadingQuibs[i].getActor();
        if (quib == nullptr || quib->hasStatus(Pickable::Status_Loading))
        {
            ++i;
            continue;
        }
        m_readyQuibs.push_back(m_loadingQuibs[i]);
        m_loadingQuibs[i] = m_loadingQuibs.back();
        m_loadingQuibs.pop_back();
        QD2_EventDrcInsensitive insensitive;
        insensitive.setValue(tpl()->m_quibInsensitiveTime);
        if (m_actor != nullptr)
            insensitive.setSender(m_actor->getRef());
        quib->onEvent(&insensitive);
    }
}

void QD2_AIChest2Behavior::cleanUpQuibs()
{
    for (const ActorRef& ref : m_loadingQuibs)
        if (Actor* quib = ref.getActor())
            quib->requestDestruction();
    for (const ActorRef& ref : m_readyQuibs)
        if (Actor* quib = ref.getActor())
            quib->requestDestruction();
    m_loadingQuibs.clear();
    m_readyQuibs.clear();
}

void QD2_AIChest2Behavior::updateDrcBehavior(f32 dt)
{
    const QD2_AIChest2Behavior_Template* t = tpl();
    if (m_animatedComponent != nullptr)
    {
        const StringID input(k_inputCanDrop);
        if (m_animatedComponent->findInputIndex(input) != AnimatedComponent::NoInput)
            m_animatedComponent->setInput(input, m_dropCooldown <= 0.0f && m_tapDropCount < t->m_maxTapQuibs ? 1u : 0u);
    }
    if (m_tapDropCount < t->m_maxTapQuibs)
        m_dropCooldown -= dt;
    checkLoadingQuibs();
    if (m_actor != nullptr && m_quibSpawner.isRegistered())
        m_quibSpawner.update(m_actor->getScene());
}

void QD2_AIChest2Behavior::updateAnimInputs()
{
    AIBehavior::updateAnimInputs();
    if (m_animatedComponent != nullptr)
    {
        const auto set = [this](u32 id, f32 value)
        {
            const StringID input(id);
            if (m_animatedComponent->findInputIndex(input) != AnimatedComponent::NoInput)
                m_animatedComponent->setInput(input, value);
        };
        set(k_inputTouched, m_touched ? 1.0f : 0.0f);
        set(k_inputHit, m_hitAnim ? 1.0f : 0.0f);
        set(k_inputSpeed, m_targetSpeed);
    }
    if (m_follower != nullptr)
        m_follower->updateAnimInput();
}

// ---- break events

void QD2_AIChest2Behavior::sendBreakEvents()
{
    for (Event* event : m_breakEventClones)
    {
        if (m_actor != nullptr)
            event->setSender(m_actor->getRef());
        if (event->IsClassCRC(EventSequenceControl::GetClassCRCStatic()))
        {
            Actor* target = nullptr;
            const auto findPlayer = [&target](const LinkComponent* links)
            {
                AIUtils::LinkIterator it(links);
                while (target == nullptr)
                {
                    Actor* linked = it.getNextActor();
                    if (linked == nullptr)
                        break;
                    if (linked->GetComponent<SequencePlayerComponent>() != nullptr)
                        target = linked;
                }
            };
            if (m_linkComponent != nullptr)
                findPlayer(m_linkComponent);
            if (target == nullptr && m_follower != nullptr)
                if (const TrajectoryNodeComponent* current = m_follower->m_trajectory.getCurrentNode())
                    if (current->m_linkComponent != nullptr)
                        findPlayer(current->m_linkComponent);
            if (target != nullptr)
                target->onEvent(event);
        }
        else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()) && m_linkComponent != nullptr)
        {
            AIUtils::LinkIterator it(m_linkComponent);
            while (Actor* linked = it.getNextActor())
                linked->onEvent(event);
        }
    }
    ++m_breakEventsSent;
    if (tpl()->m_freezeAfterBreak && m_actor != nullptr)
        m_actor->setIsRunning(false);
}

// ---- force shield

void QD2_AIChest2Behavior::spawnForceShield()
{
    if (tpl()->m_forceShieldPath.isEmpty() || m_actor == nullptr)
        return;
    ActorSpawner::Spawn& spawn = m_shieldSpawner.spawnActor(m_actor->getPos(), 0.0f, false, nullptr);
    if (spawn.m_actor != nullptr)
        m_forceShield = ActorRef(spawn.m_actor->getRef());
}

void QD2_AIChest2Behavior::updateForceShield()
{
    if (m_actor == nullptr)
        return;
    Actor* shield = m_forceShield.getActor();
    if (!m_shieldPlaced)
    {
        if (shield != nullptr && !shield->hasStatus(Pickable::Status_Loading))
        {
            shield->setPos(m_actor->getPos());
            m_shieldPlaced = true;
        }
    }
    else if (shield != nullptr && m_animatedComponent != nullptr)
    {
        const i32 bone = m_animatedComponent->getBoneIndex(tpl()->m_forceShieldBone);
        Vec2d pos;
        f32 angle = 0.0f;
        Vec2d scale;
        if (bone >= 0 && m_animatedComponent->getBonePos(u32(bone), pos) &&
            m_animatedComponent->getBoneAngle(u32(bone), angle) && m_animatedComponent->getBoneScale(u32(bone), scale))
        {
            shield->setPos(Vec3d(pos.x, pos.y, m_actor->getPos().z + 0.00001f));
            shield->setAngle(angle);
            shield->setScale(scale);
        }
    }
    if (m_shieldSpawner.isRegistered())
        m_shieldSpawner.update(m_actor->getScene());
}
} // namespace ZOR
