#pragma once

#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Common/TimedSpawner.h"

// Changes the timetable of the timed spawners linked to its actor: on every
// EventTrigger it gets (with listenToTrigger), it sends its linked children
// an EventTimedSpawnerDataSet holding the instance's timetable
// (useInstanceData) or the template's.

namespace ZOR
{
class Event;
class TimedSpawnerModifierComponent_Template;

class TimedSpawnerModifierComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerModifierComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    TimedSpawnerModifierComponent() = default;
    ~TimedSpawnerModifierComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;

    // ---- added virtual operation
    // Nothing without a link component.
    virtual void sendEventToChildren();

    TimedSpawnerData& getInstanceData() { return m_data; }

private:
    TimedSpawnerData m_data;
};

class TimedSpawnerModifierComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TimedSpawnerModifierComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TimedSpawnerModifierComponent)

public:
    TimedSpawnerModifierComponent_Template() = default;
    ~TimedSpawnerModifierComponent_Template() override = default;

    TimedSpawnerData m_data;
    bool m_useInstanceData = true;
    bool m_listenToTrigger = false;
};
} // namespace ZOR
