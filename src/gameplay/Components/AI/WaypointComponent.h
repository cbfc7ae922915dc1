#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Marks its actor as a named waypoint: while the actor is active it is in
// the waypoints manager under the template's id and the depth it had when it
// became active.
//
// Readable form: {"class": "WaypointComponent_Template", "waypointId": "..."}

namespace ZOR
{
class WaypointComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WaypointComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    WaypointComponent() = default;
    ~WaypointComponent() override;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onBecomeActive() override;
    void onBecomeInactive() override;

    bool isRegistered() const { return m_registered; }

private:
    // Leaves the manager when the actor is still active.
    void clear();

    bool m_registered = false;
};

class WaypointComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WaypointComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WaypointComponent)

public:
    StringID m_waypointId = StringID(StringID::InvalidId);
};
} // namespace ZOR
