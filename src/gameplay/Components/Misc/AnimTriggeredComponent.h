#pragma once

#include "engine/actors/ActorComponent.h"

// Plays one animation while the actor's detector holds at least one actor
// and another while it is empty; it waits out the blend tree's transitions.

namespace ZOR
{
class AnimatedComponent;
class DetectorComponent;

class AnimTriggeredComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimTriggeredComponent, ActorComponent, 0x0E547111u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;

    bool wasOccupied() const { return m_wasOccupied; }

private:
    AnimatedComponent* m_animatedComponent = nullptr;
    DetectorComponent* m_detector = nullptr;
    bool m_wasOccupied = false;
};

class AnimTriggeredComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimTriggeredComponent_Template, ActorComponent_Template, 0x542821A5u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimTriggeredComponent)

public:
    StringID m_occupiedAnim;
    StringID m_emptyAnim;
};
} // namespace ZOR
