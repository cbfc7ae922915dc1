#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// The base of the movement controllers AI code drives: it finds the actor's
// physics component, holds the move wish of the frame and of the last update,
// and stops its controller while a cinematic sequence holds the actor
// (EventSequenceActorActivate).

namespace ZOR
{
class PhysComponent;

class BaseAIControllerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseAIControllerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    BaseAIControllerComponent() = default;
    ~BaseAIControllerComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Finds the actor's first physics component and listens for
    // EventSequenceActorActivate.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // EventSequenceActorActivate: the controller stops while its flag is set.
    void onEvent(Event* event) override;

    PhysComponent* getPhysComponent() const { return m_physComponent; }
    bool isSequenceDisabled() const { return m_sequenceDisabled; }

    // The move wish of the current frame (a unit vector or zero), written
    // by AI code together with m_prevMoveDir and consumed by the update.
    Vec2d m_moveDir = Vec2d(0.0f, 0.0f);
    // The move wish of the last update.
    Vec2d m_prevMoveDir = Vec2d(0.0f, 0.0f);

protected:
    PhysComponent* m_physComponent = nullptr;
    bool m_sequenceDisabled = false;
};

class BaseAIControllerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseAIControllerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BaseAIControllerComponent)
};
} // namespace ZOR
