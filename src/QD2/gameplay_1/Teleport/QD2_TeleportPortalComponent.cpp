#include "QD2/gameplay_1/Teleport/QD2_TeleportPortalComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

#include <cmath>
#include <initializer_list>

namespace ZOR
{
namespace
{
// Cooked data only.
constexpr u32 CookedDataMask = 195;

Actor* actorOfLink(const LinkComponent& links, const LinkComponent::ChildEntry& entry)
{
    return IRTTIObject::SafeDynamicCast<Actor>(links.getChildObject(entry.m_path), Actor::GetClassCRCStatic());
}

// Calls visit with each linked door actor (the door tag, and the alternate
// one when asked), in link order, until it answers false.
template <typename Visit>
void forEachDoor(const LinkComponent* links, bool withAltTag, Visit visit)
{
    if (links == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : links->getChildren())
    {
        const bool door = entry.hasTag(StringID(QD2_TeleportPortalComponent::sDoorTag)) ||
                          (withAltTag && entry.hasTag(StringID(QD2_TeleportPortalComponent::sDoorAltTag)));
        if (!door)
            continue;
        if (Actor* actor = actorOfLink(*links, entry))
        {
            if (!visit(actor))
                return;
        }
    }
}
} // namespace

void QD2_TeleportPortalComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, CookedDataMask))
        serializer->Serialize("oneWay", m_oneWay);
    serializer->endMeetsConditionFlags();
}

void QD2_TeleportPortalComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("directionAngle", m_directionAngle);
}

void QD2_TeleportPortalComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_shapeDetector = m_actor->GetComponent<ShapeDetectorComponent>();
    m_virtualLinkComponent = m_actor->GetComponent<VirtualLinkComponent>();
    m_hasTeleportTargets = false;
    if (m_linkComponent != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        {
            if (entry.hasTag(StringID(sTeleportTargetTag)) && actorOfLink(*m_linkComponent, entry) != nullptr)
            {
                m_hasTeleportTargets = true;
                break;
            }
        }
    }
    for (u32 classId : {EventTrigger::GetClassCRCStatic(), QD2_EventQueryDoorData::GetClassCRCStatic(),
                        QD2_EventOpenDoor::GetClassCRCStatic(), QD2_EventPageTeleportProcess::GetClassCRCStatic(),
                        QD2_EventQueryDoorState::GetClassCRCStatic()})
        m_actor->registerEvent(classId, this);
}

void QD2_TeleportPortalComponent::Update(f32 dt)
{
    (void)dt;
    if (m_shapeDetector == nullptr || !areDoorsOpened())
        return;
    // An entry may change what the detector holds: its count is read again
    // each time.
    for (u32 i = 0; i < m_shapeDetector->getActorsInsideCount(); ++i)
        processPortalEnter(m_shapeDetector->getActorsInside()[i].getActor());
}

void QD2_TeleportPortalComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        processTriggerEvent(static_cast<EventTrigger*>(event));
    else if (event->IsClassCRC(QD2_EventQueryDoorData::GetClassCRCStatic()))
        processQueryDoorData(static_cast<QD2_EventQueryDoorData*>(event));
    else if (event->IsClassCRC(QD2_EventOpenDoor::GetClassCRCStatic()))
        processOpenDoor(static_cast<QD2_EventOpenDoor*>(event));
    else if (event->IsClassCRC(QD2_EventPageTeleportProcess::GetClassCRCStatic()))
        processPageTeleport(static_cast<QD2_EventPageTeleportProcess*>(event));
    else if (event->IsClassCRC(QD2_EventQueryDoorState::GetClassCRCStatic()))
        processQueryDoorState(static_cast<QD2_EventQueryDoorState*>(event));
}

Vec3d QD2_TeleportPortalComponent::getPortalDirection() const
{
    if (m_actor == nullptr)
        return Vec3d(1.0f, 0.0f, 0.0f);
    const auto* tpl = getTemplateAs<QD2_TeleportPortalComponent_Template>();
    const f32 angle = m_actor->getAngle() + (tpl != nullptr ? tpl->m_directionAngle : 0.0f);
    const f32 side = m_actor->isFlipped() ? -1.0f : 1.0f;
    return Vec3d(side * std::cos(angle), side * std::sin(angle), 0.0f);
}

bool QD2_TeleportPortalComponent::getEndPosition(Vec3d& end) const
{
    const Actor* destination = AIUtils::findDestinationPortalActor(m_actor);
    if (destination == nullptr)
        return false;
    end = destination->getPos();
    return true;
}

bool QD2_TeleportPortalComponent::processPortalEnterValidation(Actor* actor) const
{
    (void)actor;
    return AIUtils::findDestinationPortalActor(m_actor) != nullptr;
}

void QD2_TeleportPortalComponent::processQueryDoorData(QD2_EventQueryDoorData* query) const
{
    if (query == nullptr || m_actor == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    Vec3d exit = pos;
    if (query->m_useDepth)
        exit.z = query->m_depth;
    AIUtils::adjustPosToCollision(exit, ExitSearchDistance);
    query->m_exitPosition = exit;
    query->m_walkOutPosition = exit;
    query->m_hasExitPositions = true;
    query->m_doorPosition = Vec3d(pos.x, pos.y + 1.0f, pos.z);
    query->m_hasDoorPosition = true;
    query->m_flipped = m_actor->isFlipped();
    query->m_hasFlip = true;
}

void QD2_TeleportPortalComponent::processQueryDoorState(QD2_EventQueryDoorState* query) const
{
    if (query == nullptr)
        return;
    forEachDoor(m_linkComponent, false,
                [query](Actor* door)
                {
                    QD2_EventBreakableQuery doorQuery;
                    door->onEvent(&doorQuery);
                    query->setDoorFlag(doorQuery.getBroken());
                    query->setCanProceed(doorQuery.getSettled());
                    return false;
                });
}

bool QD2_TeleportPortalComponent::areDoorsOpened() const
{
    if (m_linkComponent == nullptr || m_linkComponent->getChildren().empty())
        return true;
    bool doorFound = false;
    bool opened = false;
    forEachDoor(m_linkComponent, false,
                [&](Actor* door)
                {
                    doorFound = true;
                    QD2_EventBreakableQuery query;
                    door->onEvent(&query);
                    opened = query.getAnswered() && query.getBroken();
                    return !opened;
                });
    return opened || !doorFound;
}

bool QD2_TeleportPortalComponent::isDoorRef(const ObjectRef& ref) const
{
    if (m_linkComponent == nullptr || !ref.isValid())
        return false;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        if (!entry.hasTag(StringID(sDoorTag)))
            continue;
        const Pickable* object = m_linkComponent->getChildObject(entry.m_path);
        if (object != nullptr && object->getRef() == ref)
            return true;
    }
    return false;
}

void QD2_TeleportPortalComponent::openDoors(bool open, bool destinationSide)
{
    const ObjectRef sender = m_actor != nullptr ? m_actor->getRef() : ObjectRef();
    forEachDoor(m_linkComponent, true,
                [&](Actor* door)
                {
                    QD2_EventBreakableBreak doorBreak;
                    doorBreak.setSender(sender);
                    doorBreak.setBreakOpen(open);
                    doorBreak.setImmediate(destinationSide);
                    door->onEvent(&doorBreak);
                    return true;
                });
}

void QD2_TeleportPortalComponent::processOpenDoor(QD2_EventOpenDoor* event)
{
    if (event != nullptr)
        openDoors(event->getOpen(), event->getDoorFlag());
}

void QD2_TeleportPortalComponent::openPortal()
{
    openDoors(true, false);
    QD2_EventTeleportPortalOpen opened;
    opened.setOpen(true);
    if (m_actor != nullptr)
        m_actor->onEvent(&opened);
}

void QD2_TeleportPortalComponent::closePortal()
{
    openDoors(false, false);
    QD2_EventTeleportPortalOpen closed;
    closed.setOpen(false);
    if (m_actor != nullptr)
        m_actor->onEvent(&closed);
}

void QD2_TeleportPortalComponent::processPageTeleport(QD2_EventPageTeleportProcess* event)
{
    if (event == nullptr)
        return;
    if (!event->getBegin())
        openDoors(false, false);
    Actor* destination = AIUtils::findDestinationPortalActor(m_actor);
    if (destination == nullptr)
        return;
    QD2_EventOpenDoor open;
    open.setOpen(event->getBegin());
    open.setDoorFlag(true);
    destination->onEvent(&open);
}

void QD2_TeleportPortalComponent::processPortalEnter(Actor* actor)
{
    if (actor == nullptr || !processPortalEnterValidation(actor))
        return;
    LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game == nullptr || game->isPlayerInSequence(actor->getRef()))
        return;
    const ActorRef running = game->getPlayingPageSequenceInitPortal();
    if (running.isValid() && (m_actor == nullptr || running != m_actor->getRef()))
        return;
    game->triggerPageSequence(actor->getRef(), m_actor != nullptr ? m_actor->getRef() : ActorRef());
    triggerCheckpoint();
}

void QD2_TeleportPortalComponent::triggerCheckpoint()
{
    if (m_linkComponent == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        Actor* actor = actorOfLink(*m_linkComponent, entry);
        if (actor == nullptr || actor->GetComponent<CheckpointComponent>() == nullptr)
            continue;
        EventActivateCheckpoint activate;
        activate.setActivate(true);
        actor->onEvent(&activate);
        return;
    }
}

void QD2_TeleportPortalComponent::processTriggerEvent(EventTrigger* trigger)
{
    if (trigger == nullptr || !trigger->getActivated() || m_actor == nullptr)
        return;
    Actor* activator =
        IRTTIObject::SafeDynamicCast<Actor>(trigger->getActivator().getObject(), Actor::GetClassCRCStatic());
    if (activator == nullptr)
        return;
    if (m_hasTeleportTargets && m_linkComponent != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        {
            if (!entry.hasTag(StringID(sTeleportTargetTag)))
                continue;
            if (const Actor* target = actorOfLink(*m_linkComponent, entry))
            {
                m_teleportTarget = target->getPos();
                activator->teleportTo(m_teleportTarget);
            }
        }
        return;
    }
    if (m_oneWay)
    {
        const Vec3d toPortal = m_actor->getPos() - activator->getPos();
        const Vec3d direction = getPortalDirection();
        if (toPortal.x * direction.x + toPortal.y * direction.y + toPortal.z * direction.z <= 0.0f)
            return;
    }
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr && game->isPlayerInSequence(activator->getRef()))
        return;
    if (!areDoorsOpened())
        return;
    processPortalEnter(activator);
}
} // namespace ZOR
