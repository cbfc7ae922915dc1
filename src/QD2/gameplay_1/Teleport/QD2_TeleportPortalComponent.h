#pragma once

#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"

// The entrance of a teleport: an actor that triggers it is handed to the
// game's page sequence, which moves the player to the destination portal
// (the portal's first untagged link). The portal opens and closes the door
// actors linked with its door tags, answers the page sequence's questions
// about where the travellers come out and whether its door lets them
// through, and activates a linked checkpoint when a teleport starts. A
// portal linked to teleport targets moves the triggering actor at once.

namespace ZOR
{
class Actor;
class EventTrigger;
class LinkComponent;
class QD2_EventOpenDoor;
class QD2_EventPageTeleportProcess;
class QD2_EventQueryDoorData;
class QD2_EventQueryDoorState;
class ObjectRef;
class ShapeDetectorComponent;
class VirtualLinkComponent;

class QD2_TeleportPortalComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_TeleportPortalComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Link tags: the doors, the doors that only open and close, the
    // teleport targets.
    static constexpr u32 sDoorTag = 0x8173AC75u;
    static constexpr u32 sDoorAltTag = 0x8E29F354u;
    static constexpr u32 sTeleportTargetTag = 0xC1D6CB0Eu;
    // How far below the portal its exit is looked for.
    static constexpr f32 ExitSearchDistance = 4.0f;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Takes the link component and the shape detector, notes whether
    // teleport targets are linked and listens to the portal protocol's
    // events.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // While the doors are open, every actor the shape detector holds
    // enters.
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    void openPortal();
    void closePortal();
    // The destination portal's position; false, end untouched, without one.
    virtual bool getEndPosition(Vec3d& end) const;
    // The exit on the ground below the portal (at the requested depth when
    // asked), the door one unit above the portal and the portal's flip.
    virtual void processQueryDoorData(QD2_EventQueryDoorData* query) const;
    virtual void processOpenDoor(QD2_EventOpenDoor* event);
    // Begin: the destination portal opens its doors on the destination
    // side. End: this portal closes its doors and the destination closes
    // its own.
    virtual void processPageTeleport(QD2_EventPageTeleportProcess* event);
    // Entries need a destination portal.
    virtual bool processPortalEnterValidation(Actor* actor) const;
    // The first door that answers, else the state as the asker left it.
    void processQueryDoorState(QD2_EventQueryDoorState* query) const;

    // True without door links; otherwise as soon as one door answers open.
    bool areDoorsOpened() const;
    // True when an object linked with the door tag is the given object.
    bool isDoorRef(const ObjectRef& ref) const;
    // Sends every door (both tags) the break event with the two flags.
    void openDoors(bool open, bool destinationSide);
    // Hands the actor to the page sequence and activates the linked
    // checkpoint, unless the actor is already in a sequence or another
    // portal's page sequence runs.
    void processPortalEnter(Actor* actor);
    void triggerCheckpoint();
    void processTriggerEvent(EventTrigger* trigger);
    // (s cos a, s sin a, 0): a the actor's angle plus the template's
    // direction angle, s -1 for a flipped actor.
    Vec3d getPortalDirection() const;

    bool isOneWay() const { return m_oneWay; }
    void setOneWay(bool oneWay) { m_oneWay = oneWay; }
    bool hasTeleportTargets() const { return m_hasTeleportTargets; }

protected:
    bool m_oneWay = false;
    LinkComponent* m_linkComponent = nullptr;
    VirtualLinkComponent* m_virtualLinkComponent = nullptr;
    ShapeDetectorComponent* m_shapeDetector = nullptr;
    bool m_hasTeleportTargets = false;
    Vec3d m_teleportTarget{0.0f, 0.0f, 0.0f};
};

class QD2_TeleportPortalComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_TeleportPortalComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_TeleportPortalComponent)

public:
    f32 m_directionAngle = 0.0f;
};
} // namespace ZOR
