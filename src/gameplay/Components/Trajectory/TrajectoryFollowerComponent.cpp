#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_pi = 3.1415927f;
constexpr f32 k_twoPi = 6.2831855f;
constexpr u32 k_uTurnMarker = 0x2B571786u;
constexpr u32 k_inputRatio = 0x99057A36u;
constexpr u32 k_inputOrient = 0xE61DA77Bu;
constexpr u32 k_inputVertical = 0xF897F1FBu;
constexpr u32 k_inputHorizontal = 0x764B7B75u;
constexpr u32 k_inputSpeedMax = 0xCEC2FEF1u;
constexpr u32 k_inputPlayRate = 0x141129AFu;
constexpr u32 k_inputUTurn = 0xC2FA619Du;

// Moves value toward target by rate * dt of the gap.
// The main view camera's position (x, y); zero without one.
Vec2d cameraPosition()
{
    const View* view = View::m_mainView;
    if (view == nullptr || view->getCamera() == nullptr)
        return Vec2d(0.f, 0.f);
    const Vec3d& pos = view->getCamera()->getPosition();
    return Vec2d(pos.x, pos.y);
}

void approach(f32& value, f32 target, f32 rate, f32 dt)
{
    value += rate * dt * (target - value);
}

// The speed component mapped into [0, 1] by its bounds; false when the
// bounds are equal (no range to map into).
bool mapToBounds(f32 value, f32 low, f32 high, f32& out)
{
    if (high == low)
        return false;
    out = (std::clamp(value, std::min(low, high), std::max(low, high)) - low) / (high - low);
    return true;
}
} // namespace

void TrajectoryFollowerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("speed", m_speed);
    serializer->Serialize("speedSmoothing", m_speedSmoothing);
    serializer->Serialize("cameraRelative", m_cameraRelative);
    serializer->Serialize("ignoreTriggerWhenActive", m_ignoreTriggerWhenActive);
    serializer->Serialize("destroyAtEnd", m_destroyAtEnd);
    serializer->Serialize("feedAnimInputs", m_feedAnimInputs);
    serializer->Serialize("startOnLoad", m_startOnLoad);
    serializer->Serialize("applyAngle", m_applyAngle);
    serializer->Serialize("applyDepth", m_applyDepth);
    serializer->Serialize("triggerNodeChildren", m_triggerNodeChildren);
    serializer->Serialize("pursuerRange", m_pursuerRange);
    serializer->Serialize("pursuerFromPlayer", m_pursuerFromPlayer);
    serializer->Serialize("pursuerSpeedNear", m_pursuerSpeedNear);
    serializer->Serialize("pursuerSpeedFar", m_pursuerSpeedFar);
    serializer->Serialize("orientInput", m_orientInput);
    serializer->Serialize("inputSmoothing", m_inputSmoothing);
    serializer->Serialize("restartAtCheckpoint", m_restartAtCheckpoint);
    serializer->Serialize("verticalInput", m_verticalInput);
    serializer->Serialize("verticalMin", m_verticalMin);
    serializer->Serialize("verticalMax", m_verticalMax);
    serializer->Serialize("horizontalInput", m_horizontalInput);
    serializer->Serialize("horizontalMin", m_horizontalMin);
    serializer->Serialize("horizontalMax", m_horizontalMax);
    serializer->Serialize("speedMaxInput", m_speedMaxInput);
    serializer->Serialize("speedMaxHold", m_speedMaxHold);
    serializer->Serialize("speedMaxRef", m_speedMaxRef);
    serializer->Serialize("playRateInput", m_playRateInput);
    serializer->Serialize("playRateMin", m_playRateMin);
    serializer->Serialize("playRateMax", m_playRateMax);
    serializer->Serialize("uTurnInput", m_uTurnInput);
}

const TrajectoryFollowerComponent_Template* TrajectoryFollowerComponent::tpl() const
{
    static const TrajectoryFollowerComponent_Template s_defaults;
    const auto* own = getTemplateAs<TrajectoryFollowerComponent_Template>();
    return own != nullptr ? own : &s_defaults;
}

void TrajectoryFollowerComponent::onActorLoaded(Pickable::HotReloadType)
{
    Actor* actor = GetActor();
    if (actor == nullptr)
        return;
    actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
    m_linkComponent = actor->GetComponent<LinkComponent>();
    m_animComponent = actor->GetComponent<AnimatedComponent>();
    if (tpl()->m_feedAnimInputs && m_animComponent != nullptr)
        m_animComponent->setInputUpdater(this);
    m_initialPos = actor->getPos();
    m_initialAngle = actor->getAngle();
    m_initialFlip = actor->isFlipped();
    m_currentSpeed = 0.f;
    m_targetSpeed = tpl()->m_speed;
    m_activateNextUpdate = tpl()->m_startOnLoad;
}

void TrajectoryFollowerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (auto* trigger = IRTTIObject::SafeDynamicCast<EventTrigger>(event, EventTrigger::GetClassCRCStatic()))
    {
        if (trigger->getActivated() && !(m_active && tpl()->m_ignoreTriggerWhenActive))
            activate();
    }
    else if (auto* marker =
                 IRTTIObject::SafeDynamicCast<AnimGameplayEvent>(event, AnimGameplayEvent::GetClassCRCStatic()))
    {
        if (marker->m_name.getId() == k_uTurnMarker && tpl()->m_uTurnInput)
            m_uTurn = false;
    }
}

void TrajectoryFollowerComponent::onCheckpointLoaded()
{
    if (!tpl()->m_restartAtCheckpoint || GameManager::s_instance == nullptr || GetActor() == nullptr)
        return;
    Actor* checkpoint = GameManager::s_instance->getCurrentCheckpoint();
    const LinkComponent* links = checkpoint != nullptr ? checkpoint->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : links->getChildren())
    {
        Pickable* object = links->getChildObject(entry.m_path);
        if (object == nullptr || !object->IsClassCRC(ActorRef::ActorClassCRC))
            continue;
        auto* node = static_cast<Actor*>(object)->GetComponent<TrajectoryNodeComponent>();
        if (node == nullptr || !nodeIsInMyNetwork(node))
            continue;
        m_startNode = node;
        GetActor()->forceMoveSkipComponent(node->GetActor()->getPos(), GetActor()->getAngle(), nullptr);
    }
}

TrajectoryNodeComponent* TrajectoryFollowerComponent::linkedNode(bool last) const
{
    if (m_linkComponent == nullptr)
        return nullptr;
    TrajectoryNodeComponent* found = nullptr;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        Pickable* object = m_linkComponent->getChildObject(entry.m_path);
        if (object == nullptr || !object->IsClassCRC(ActorRef::ActorClassCRC))
            continue;
        if (auto* node = static_cast<Actor*>(object)->GetComponent<TrajectoryNodeComponent>())
        {
            found = node;
            if (!last)
                break;
        }
    }
    return found;
}

void TrajectoryFollowerComponent::activate()
{
    TrajectoryNodeComponent* start = m_startNode != nullptr ? m_startNode : linkedNode(false);
    if (start != nullptr)
        activate(start);
}

void TrajectoryFollowerComponent::activate(TrajectoryNodeComponent* node)
{
    TrajectoryNodeComponent* next = selectNextNode(node);
    m_trajectory.init(nullptr, node, next, selectNextNode(next));
    initFlip();
    m_cameraPrev = cameraPosition();
    m_cameraOffset = Vec2d(0.f, 0.f);
    m_reachedEnd = false;
    m_active = true;
}

void TrajectoryFollowerComponent::activate(const NodeList& nodes)
{
    if (nodes.empty())
        return;
    m_path = nodes;
    activate(TrajectoryData::nodeOf(m_path[0]));
}

void TrajectoryFollowerComponent::initFlip()
{
    Actor* actor = GetActor();
    if (actor == nullptr)
        return;
    if (!m_path.empty())
        actor->setIsFlipped(m_trajectory.m_currentLink.m_toLeft);
    m_initialFlip = actor->isFlipped();
    m_flip = m_initialFlip;
}

void TrajectoryFollowerComponent::deactivate()
{
    m_active = false;
    m_path.clear();
    m_trajectory.reset();
    m_currentSpeed = 0.f;
    m_targetSpeed = 0.f;
    m_speedOverride = false;
    m_cameraPrev = Vec2d(0.f, 0.f);
    m_cameraOffset = Vec2d(0.f, 0.f);
    m_activateNextUpdate = false;
    m_reachedEnd = false;
}

void TrajectoryFollowerComponent::reverse()
{
    if (m_path.size() < 2)
        return;
    std::reverse(m_path.begin(), m_path.end());
    m_trajectory.reverse();
    m_currentSpeed = 0.f;
    m_targetSpeed = 0.f;
    initFlip();
}

void TrajectoryFollowerComponent::setRuntimeSpeed(f32 speed, bool alsoCurrent)
{
    m_targetSpeed = speed;
    if (alsoCurrent)
        m_currentSpeed = speed;
    m_speedOverride = true;
}

TrajectoryNodeComponent* TrajectoryFollowerComponent::selectNextNode(TrajectoryNodeComponent* node) const
{
    if (node == nullptr)
        return nullptr;
    if (m_path.empty())
    {
        TrajectoryNodeComponent::NodeList children;
        node->getChildNodes(children, true);
        return children.empty() ? nullptr : children[0];
    }
    for (u32 i = 0; i + 1 < m_path.size(); ++i)
        if (m_path[i].getActor() == node->GetActor())
            return TrajectoryData::nodeOf(m_path[i + 1]);
    return nullptr;
}

bool TrajectoryFollowerComponent::nodeIsInMyNetwork(const TrajectoryNodeComponent* node) const
{
    if (node == nullptr || node->GetActor() == nullptr)
        return false;
    // The walk remembers the nodes it has seen: a looping network ends it.
    vector<const TrajectoryNodeComponent*> visited;
    for (TrajectoryNodeComponent* at = linkedNode(true); at != nullptr; at = selectNextNode(at))
    {
        if (at->GetActor() == node->GetActor())
            return true;
        if (std::find(visited.begin(), visited.end(), at) != visited.end())
            return false;
        visited.push_back(at);
    }
    return false;
}

void TrajectoryFollowerComponent::Update(f32 dt)
{
    if (m_activateNextUpdate)
    {
        m_activateNextUpdate = false;
        activate();
    }
    Actor* actor = GetActor();
    if (!m_active || actor == nullptr)
        return;
    if (tpl()->m_cameraRelative)
    {
        const Vec2d camera = cameraPosition();
        m_cameraOffset += camera - m_cameraPrev;
        m_cameraPrev = camera;
    }
    if (!m_paused)
        updatePosAndAngle(dt, Vec3d(m_cameraOffset.x, m_cameraOffset.y, 0.f));
    Vec3d pos = m_trajectory.m_pos;
    if (!tpl()->m_applyDepth)
        pos.z = actor->getPos().z;
    actor->forceMoveSkipComponent(pos, tpl()->m_applyAngle ? m_trajectory.m_angle : actor->getAngle(), nullptr);
    if (tpl()->m_uTurnInput && m_trajectory.m_flipResult != actor->isFlipped())
        m_uTurn = true;
    actor->setIsFlipped(m_trajectory.m_flipResult);
    updateAnimValues(dt);
}

void TrajectoryFollowerComponent::updatePosAndAngle(f32 dt, const Vec3d& offset)
{
    TrajectoryNodeComponent* current = m_trajectory.getCurrentNode();
    TrajectoryNodeComponent* next = m_trajectory.getNextNode();
    if (current == nullptr)
        return;
    if (next == nullptr)
    {
        m_trajectory.m_pos = current->GetActor()->getPos();
        m_trajectory.m_angle = current->GetActor()->getAngle();
        return;
    }
    const TrajectoryFollowerComponent_Template* t = tpl();
    if (!m_speedOverride)
    {
        if (m_trajectory.m_currentLink.m_speed != -1.f)
            m_targetSpeed = m_trajectory.m_currentLink.m_speed;
        else if (t->m_pursuerRange > 0.f)
            m_targetSpeed = pursuerSpeed();
        else
            m_targetSpeed = t->m_speed;
    }
    m_currentSpeed += t->m_speedSmoothing * (m_targetSpeed - m_currentSpeed);
    m_trajectory.m_progress.m_distance += m_currentSpeed * dt;

    bool flip = GetActor()->isFlipped();
    Vec3d outPos = m_trajectory.m_pos;
    Vec3d outDir = Vec3d::Zero();
    // Nodes reached in this update: a network that brings the follower back
    // to one of them (a ring of teleports) waits there for the next update.
    vector<const Actor*> reached;
    while (current->move(m_trajectory, m_clampToEnd, outPos, outDir, flip))
    {
        m_flip = flip;
        TrajectoryNodeComponent* nextNext = selectNextNode(next);
        if (std::find(reached.begin(), reached.end(), next->GetActor()) != reached.end())
        {
            outPos = next->GetActor()->getPos();
            break;
        }
        reached.push_back(next->GetActor());
        m_trajectory.init(current, next, nextNext, selectNextNode(nextNext));
        if (t->m_triggerNodeChildren)
            next->triggerChildren();
        if (m_animComponent != nullptr && m_trajectory.m_currentLink.m_anim != StringID::InvalidId)
            m_animComponent->setAnim(StringID(m_trajectory.m_currentLink.m_anim), 0xFFFFFFFFu, false, 0);
        else
            m_skipAnimInputs = true;
        if (nextNext == nullptr)
        {
            m_reachedEnd = true;
            if (t->m_destroyAtEnd)
                GetActor()->requestDestruction();
            return;
        }
        current = next;
        next = nextNext;
    }

    const f32 length = std::sqrt(outDir.x * outDir.x + outDir.y * outDir.y);
    f32 angle = length < 0.00001f ? 0.f : std::atan2(outDir.y / length, outDir.x / length);
    if (m_flip)
        angle += k_pi;
    if (angle < 0.f)
        angle += k_twoPi;
    else if (angle >= k_twoPi)
        angle -= k_twoPi;
    m_trajectory.m_pos = outPos + offset;
    m_trajectory.m_angle = angle;
    m_trajectory.m_flipResult = flip;
}

f32 TrajectoryFollowerComponent::pursuerSpeed() const
{
    const TrajectoryFollowerComponent_Template* t = tpl();
    // The closest pursuing player's distance along the camera direction,
    // from the player to the follower with m_pursuerFromPlayer.
    f32 distance = 0.f;
    AIUtils::getClosestPursuer(GetActor(), distance, true, !t->m_pursuerFromPlayer);
    const f32 share = distance / t->m_pursuerRange;
    const f32 ratio = std::clamp(t->m_pursuerFromPlayer ? share : 1.f - share, 0.f, 1.f);
    return t->m_pursuerSpeedNear + (t->m_pursuerSpeedFar - t->m_pursuerSpeedNear) * ratio;
}

void TrajectoryFollowerComponent::updateAnimValues(f32 dt)
{
    const TrajectoryFollowerComponent_Template* t = tpl();
    const TrajectoryNodeComponent* current = m_trajectory.getCurrentNode();
    const TrajectoryNodeComponent* next = m_trajectory.getNextNode();
    const Vec3d from = current != nullptr ? current->GetActor()->getPos() : GetActor()->getPos();
    const Vec3d to = next != nullptr ? next->GetActor()->getPos() : from + Vec3d(1.f, 0.f, 0.f);
    Vec3d n = to - from;
    const f32 length = n.norm();
    n = length > 0.f ? n / length : Vec3d::Zero();
    if (t->m_orientInput)
        approach(m_orient, std::fabs(n.x - 1.f) / 2.f, t->m_inputSmoothing, dt);
    if (t->m_horizontalInput)
    {
        f32 target = 0.f;
        // Equal bounds map nothing: the value is left as it is.
        if (mapToBounds(n.x * m_currentSpeed, t->m_horizontalMin, t->m_horizontalMax, target))
            approach(m_horizontal, target, t->m_inputSmoothing, dt);
        if (mapToBounds(n.y * m_currentSpeed, t->m_verticalMin, t->m_verticalMax, target))
            approach(m_vertical, target, t->m_inputSmoothing, dt);
    }
    const auto playRate = [t, this]
    {
        const f32 rate =
            t->m_speedMaxRef != 0.f ? m_currentSpeed / t->m_speedMaxRef * t->m_playRateMax : t->m_playRateMax;
        return std::clamp(rate, t->m_playRateMin, std::max(t->m_playRateMin, t->m_playRateMax));
    };
    if (t->m_speedMaxInput)
    {
        if (m_currentSpeed >= t->m_speedMaxRef)
            m_speedMaxTimer = t->m_speedMaxHold;
        else
            m_speedMaxTimer -= dt;
        m_speedMax = m_speedMaxTimer >= 0.f;
        if (!m_speedMax)
            m_playRate = playRate();
    }
    if (t->m_playRateInput && !m_speedMax)
        m_playRate = playRate();
}

void TrajectoryFollowerComponent::updateAnimInput()
{
    if (m_animComponent == nullptr)
        return;
    if (m_skipAnimInputs)
    {
        m_skipAnimInputs = false;
        return;
    }
    const TrajectoryFollowerComponent_Template* t = tpl();
    m_animComponent->setInput(StringID(k_inputRatio), m_trajectory.m_progress.m_ratio);
    if (t->m_orientInput)
        m_animComponent->setInput(StringID(k_inputOrient), m_orient);
    if (t->m_verticalInput)
        m_animComponent->setInput(StringID(k_inputVertical), m_vertical);
    if (t->m_horizontalInput)
        m_animComponent->setInput(StringID(k_inputHorizontal), m_horizontal);
    if (t->m_speedMaxInput)
        m_animComponent->setInput(StringID(k_inputSpeedMax), m_speedMax ? 1u : 0u);
    if (t->m_playRateInput)
        m_animComponent->setInput(StringID(k_inputPlayRate), m_playRate);
    if (t->m_uTurnInput)
        m_animComponent->setInput(StringID(k_inputUTurn), m_uTurn ? 1u : 0u);
}
} // namespace ZOR
