#pragma once

#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"

// Runs a damped spring towards the pressed end while anything stands on or
// hangs from the actor's polylines, and towards the released end otherwise;
// the blend tree reads the result as "AnimPos" and the elapsed time as
// "Time" (a plank that bends under a character, a pressure plate).

namespace ZOR
{
class AnimatedComponent;
class PolylineComponent;

class PlayAnimOnTouchPolylineComponent : public ActorComponent, public IUpdateAnimInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnimOnTouchPolylineComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    ~PlayAnimOnTouchPolylineComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { ok = true; }
    void updateAnimInput() override;

    f32 getTime() const { return m_time; }
    f32 getAnimPos() const { return m_animPos; }
    f32 getSpeed() const { return m_speed; }

private:
    AnimatedComponent* m_animatedComponent = nullptr;
    PolylineComponent* m_polylineComponent = nullptr;
    f32 m_time = 0.0f;
    f32 m_animPos = 0.0f;
    f32 m_speed = 0.0f;
};

class PlayAnimOnTouchPolylineComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnimOnTouchPolylineComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimOnTouchPolylineComponent)

public:
    f32 m_targetSpeed = 1.0f;
    f32 m_stiffness = 5.0f;
    f32 m_damping = 1.0f;
};
} // namespace ZOR
