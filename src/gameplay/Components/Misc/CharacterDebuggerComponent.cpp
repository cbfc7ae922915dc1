#include "gameplay/Components/Misc/CharacterDebuggerComponent.h"

#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Coordinates closer than this count as the same position.
constexpr f32 k_debuggerSamePosition = 1e-5f;
constexpr u32 k_debuggerMarkerButtonA = 4;
constexpr u32 k_debuggerMarkerButtonB = 5;

const CheatManager* debuggerCheats()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_cheatManager : nullptr;
}

u32 readPadMarker()
{
    const InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    if (input == nullptr)
        return 0;
    InputAdapter::PressStatus states[k_debuggerMarkerButtonB + 1] = {};
    input->getGamePadButtons(0, 0, states, k_debuggerMarkerButtonB + 1);
    if (states[k_debuggerMarkerButtonA] == InputAdapter::JustPressed)
        return 1;
    if (states[k_debuggerMarkerButtonB] == InputAdapter::JustPressed)
        return 2;
    return 0;
}
} // namespace

void CharacterDebuggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("displayTrajectory", m_displaySwitches[0]);
    serializer->Serialize("displayUp", m_displaySwitches[1]);
    serializer->Serialize("displayContacts", m_displaySwitches[2]);
    serializer->Serialize("displayRadius", m_displaySwitches[3]);
    serializer->Serialize("displayFrames", m_displaySwitches[4]);
    serializer->Serialize("displayMarkers", m_displaySwitches[5]);
    serializer->Serialize("maxPoints", m_maxPoints);
    serializer->Serialize("displayExtraA", m_displayExtras[0]);
    serializer->Serialize("displayExtraB", m_displayExtras[1]);
}

void CharacterDebuggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("displayFlags", m_displayFlags);
    serializer->Serialize("maxPoints", m_maxPoints);
    serializer->Serialize("displaySettingA", m_displaySettingA);
    serializer->Serialize("displaySettingB", m_displaySettingB);
    serializer->Serialize("colorA", m_colors[0]);
    serializer->Serialize("colorB", m_colors[1]);
    serializer->Serialize("colorC", m_colors[2]);
    serializer->Serialize("colorD", m_colors[3]);
    serializer->Serialize("colorE", m_colors[4]);
    serializer->Serialize("queryAnimState", m_queryAnimState);
    serializer->Serialize("displayOption", m_displayOption);
}

void CharacterDebuggerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_maxPoints == MaxPointsFromTemplate && m_template != nullptr)
        m_maxPoints = getTemplateAs<CharacterDebuggerComponent_Template>()->m_maxPoints;
    m_maxPoints = boundDataCount(m_maxPoints, MaxTrailPoints,
                                 m_actor != nullptr ? m_actor->getUserFriendly().cStr() : "", "maxPoints");
    if (m_actor != nullptr)
        m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
}

void CharacterDebuggerComponent::onCheckpointLoaded()
{
    ActorComponent::onCheckpointLoaded();
    m_markerReceived = false;
}

void CharacterDebuggerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return;
    if (static_cast<const EventGeneric*>(event)->getId() != StringID(MarkerId))
        return;
    m_markerReceived = true;
    m_markerFrame = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
}

void CharacterDebuggerComponent::queryAnimState()
{
    // The blend-tree component keeps no debug text of its current rule:
    // the names of the played animations are all there is to record. With
    // nothing playing, the names last recorded stay on display.
    const AnimatedComponent* animated = m_actor->GetComponent<AnimatedComponent>();
    const u32 count = animated != nullptr ? animated->getNumAnimsPlaying() : 0;
    if (count == 0)
        return;
    m_playingAnims.clear();
    for (u32 i = 0; i < count; ++i)
        m_playingAnims.push_back(animated->getAnimsPlayingName(i));
}

void CharacterDebuggerComponent::takeSnapshot()
{
    const StickToPolylinePhysComponent* movement = m_actor->GetComponent<StickToPolylinePhysComponent>();
    if (movement == nullptr)
    {
        m_snapshot.previousPos = m_snapshot.currentPos;
        m_snapshot.currentPos = m_actor->getPos();
        m_snapshot.radius = 1.0f;
        return;
    }
    m_snapshot.radius = movement->getRadius();
    if (const PolyLineEdge* edge = movement->getStickedEdge())
    {
        m_snapshot.edgePos = edge->m_pos;
        m_snapshot.edgeDirection = edge->m_direction;
        m_snapshot.edgeLength = edge->m_length;
    }
    else
    {
        m_snapshot.edgePos = Vec2d::Zero();
        m_snapshot.edgeDirection = Vec2d::Zero();
        m_snapshot.edgeLength = 0.0f;
    }
    m_snapshot.speed = movement->getSpeed();
    m_snapshot.averageSpeed = movement->getAverageSpeed();
    m_snapshot.previousPos = m_snapshot.currentPos;
    m_snapshot.currentPos = m_actor->getPos();
    m_contactPoints.clear();
    for (const SCollidableContact& contact : movement->getContacts())
        m_contactPoints.push_back(contact.m_contactPoint);
}

void CharacterDebuggerComponent::recordPoint()
{
    const Vec3d position = m_actor->getPos();
    if (!m_trajectory.empty())
    {
        const Vec3d& newest = m_trajectory.front().pos;
        if (std::fabs(position.x - newest.x) <= k_debuggerSamePosition &&
            std::fabs(position.y - newest.y) <= k_debuggerSamePosition &&
            std::fabs(position.z - newest.z) <= k_debuggerSamePosition)
            return;
    }
    STrajectoryPoint point;
    const StickToPolylinePhysComponent* movement = m_actor->GetComponent<StickToPolylinePhysComponent>();
    point.onEdge = movement != nullptr && movement->isSticked();
    point.pos = position;
    const f32 upAngle = m_actor->getAngle() + 1.5707964f;
    point.up = Vec2d(std::cos(upAngle), std::sin(upAngle));
    point.frame = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
    point.padMarker = readPadMarker();
    m_trajectory.insert(m_trajectory.begin(), point);
    while (m_trajectory.size() > m_maxPoints)
        m_trajectory.pop_back();
}

void CharacterDebuggerComponent::growBoundingBox()
{
    AABB box(m_actor->get2DPos());
    for (const STrajectoryPoint& point : m_trajectory)
        box.grow(point.pos.truncateTo2D());
    m_actor->growAABB(box);
}

void CharacterDebuggerComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    if (m_queryAnimState && (m_displayFlags & DisplayFlag_AnimState) != 0)
        queryAnimState();
    takeSnapshot();
    const CheatManager* cheats = debuggerCheats();
    if (cheats != nullptr && cheats->getDebugMode() != 0)
        m_trajectory.clear();
    recordPoint();
    if (m_growBoundingBox)
        growBoundingBox();
    // Applies from the next update.
    m_growBoundingBox = cheats != nullptr && cheats->isCharacterDebugDisplay();
}
} // namespace ZOR
