#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"

// A trigger that also sends, whenever its actor's animation passes a
// gameplay marker, the event the template pairs with that marker (at once,
// whatever the delay, the mode or the disabled state).

namespace ZOR
{
struct MarkerEvent
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MarkerEvent)

public:
    StringID m_marker;
    Event* m_event = nullptr; // owned by the template
};

class AnimMarkerTriggerComponent : public TriggerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimMarkerTriggerComponent, TriggerComponent)

public:
    AnimMarkerTriggerComponent() = default;
    // Deletes the marker event copies.
    ~AnimMarkerTriggerComponent() override;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

private:
    // One copy per template entry with a valid marker and an event, in
    // template order.
    SafeArray<Event*, 8> m_markerEvents;
};

class AnimMarkerTriggerComponent_Template : public TriggerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimMarkerTriggerComponent_Template, TriggerComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimMarkerTriggerComponent)

public:
    AnimMarkerTriggerComponent_Template() = default;
    // Deletes the entries' events.
    ~AnimMarkerTriggerComponent_Template() override;

    vector<MarkerEvent, MemoryId::mId_Vector> m_markerEvents;
};
} // namespace ZOR
