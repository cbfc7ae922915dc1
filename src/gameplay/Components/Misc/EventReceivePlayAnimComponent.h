#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Treats the actor's animation as a position between 0 and 1 that pushes
// move forward: each push (a stim reaching the component's own phantom, or
// any event of the configured class) adds speed; friction, speed bounds, a
// pause at the top, a bounce at the ends and a timed return to rest shape
// the motion (a swinging sign, a door pushed open, a struck bell). It plays
// the "start" effect when the motion leaves rest and feeds the normalised
// speed to the sound input "speed".

namespace ZOR
{
class AnimLightComponent;
class FXControllerComponent;
class PhysPhantom;
class PhysShape;
class SoundComponent;

class EventReceivePlayAnimComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventReceivePlayAnimComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 StartFxId = 0x400B680Eu;
    static constexpr u32 SpeedSoundInputId = 0xFB6E8B46u;

    EventReceivePlayAnimComponent() = default;
    ~EventReceivePlayAnimComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    void updateSpeed(f32 dt);
    void updatePos(f32 dt);
    void setResetTime();
    // Takes the phantom out of the world and gives it back.
    void clear();

    f32 getCursor() const { return m_cursor; }
    f32 getSpeed() const { return m_speed; }
    f32 getMinCursor() const { return m_minCursor; }
    void setMinCursor(f32 value) { m_minCursor = value; }
    u32 getPushCount() const { return m_pushCount; }
    bool isFrozen() const { return m_frozen; }
    f32 getPauseRemaining() const { return m_pauseRemaining; }
    f32 getResetDuration() const { return m_resetDuration; }
    i32 getStartFxHandle() const { return m_startFxHandle; }
    const PhysPhantom* getPhantom() const { return m_phantom; }

private:
    f32 m_minCursor = 0.0f;
    AnimLightComponent* m_animComponent = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    PhysPhantom* m_phantom = nullptr;
    bool m_phantomInserted = false;
    f32 m_speed = 0.0f;
    f32 m_cursor = 0.0f;
    u32 m_pushCount = 0;
    f32 m_pauseRemaining = 0.0f;
    f32 m_resetDuration = 0.0f;
    f32 m_resetElapsed = 0.0f;
    f32 m_resetStartCursor = 0.0f;
    bool m_frozen = false;
    i32 m_startFxHandle = -1;
};

class EventReceivePlayAnimComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventReceivePlayAnimComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(EventReceivePlayAnimComponent)

public:
    EventReceivePlayAnimComponent_Template() = default;
    ~EventReceivePlayAnimComponent_Template() override;

    // Owned; the phantom's shape (none: no phantom).
    PhysShape* m_shape = nullptr;
    // Owned; events of their classes push or lower the floor to 0.
    Event* m_pushEvent = nullptr;
    Event* m_releaseEvent = nullptr;
    Vec2d m_shapeOffset = Vec2d(0.0f, 0.0f);
    f32 m_pushSpeed = 0.1f;
    f32 m_friction = 0.2f;
    f32 m_maxSpeed = 1.0f;
    f32 m_minSpeed = -3.0f;
    f32 m_resetTimeMin = 0.0f;
    f32 m_resetTimeMax = 0.0f;
    f32 m_pauseTime = 0.0f;
    bool m_freezeAtEnd = false;
    bool m_singlePush = false;
    f32 m_bounce = 0.0f;
};
} // namespace ZOR
