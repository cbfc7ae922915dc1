#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// Flares light the scene for a while. The generator, placed in a level,
// spawns flare actors at its position at a fixed interval while activated
// (or on request), drives the scene's after-effect and its light actor from
// what its flares report, tells its linked actors when the light goes on and
// off, and, while it is on and the player is not hidden, that the player has
// been seen. A flare rises along a decelerating path, bursts (growing and
// reporting a rising light level), drifts and fades (reporting a falling
// level) and finally goes away.

namespace ZOR
{
class Actor;
class AFXPostProcessComponent;
class Event;
class LinkComponent;

class LKF_FlareGenerator : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_FlareGenerator, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 k_lightActorTag = 0x84CB7D57u;
    static constexpr u32 k_lightLevelInput = 0x96DF6750u;

    LKF_FlareGenerator() = default;
    LKF_FlareGenerator(const LKF_FlareGenerator&) = delete;
    LKF_FlareGenerator& operator=(const LKF_FlareGenerator&) = delete;
    ~LKF_FlareGenerator() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    // Spawns one flare at the generator (nothing without a flare path).
    void generateSpawn();
    // Sends the light-on (or light-off) events to the linked actors, then
    // broadcasts them.
    void SendEventLight(bool on);

    bool isActive() const { return m_active; }
    bool isLightOff() const { return m_lightOff; }
    f32 getFlaresSpawned() const { return m_flaresSpawned; }
    const vector<ActorRef>& getFlares() const { return m_flares; }
    const Actor* getLightActor() const;

    f32 m_spawnInterval = 0.0f;
    i32 m_maxFlares = 0;
    Path m_flarePath;
    Event* m_playerSeenEvent = nullptr;
    vector<Event*> m_lightOnEvents;
    vector<Event*> m_lightOffEvents;
    vector<Event*> m_playerDetectedEvents;

private:
    void detectPlayer();

    ActorSpawner m_flareSpawner;
    vector<ActorRef> m_flares;
    f32 m_spawnTimer = 0.0f;
    f32 m_flaresSpawned = 0.0f;
    bool m_lightOff = true;
    bool m_active = false;
    bool m_playerSeenSent = false;
    bool m_broadcastsListened = false;
    AFXPostProcessComponent* m_afx = nullptr;
    LinkComponent* m_links = nullptr;
    ActorRef m_lightActor;
};

class LKF_FlareGenerator_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_FlareGenerator_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_FlareGenerator)
};

class LKF_Flare : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Flare, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Start = 1,
        State_Rise = 2,
        State_Burst = 3,
        State_Fade = 4,
        State_Dead = 5,
    };

    LKF_Flare() = default;
    LKF_Flare(const LKF_Flare&) = delete;
    LKF_Flare& operator=(const LKF_Flare&) = delete;
    ~LKF_Flare() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void Update(f32 dt) override;

    u32 getState() const { return m_state; }
    u32 getPreviousState() const { return m_previousState; }
    f32 getTimer() const { return m_timer; }

    Vec2d m_riseVector = Vec2d(0.0f, 0.0f);
    f32 m_riseDuration = 0.0f;
    f32 m_burstDuration = 0.0f;
    f32 m_burstScale = 0.0f;
    Vec2d m_fadeVector = Vec2d(0.0f, 0.0f);
    f32 m_fadeScale = 0.0f;
    f32 m_fadeDuration = 0.0f;
    f32 m_lightOffTime = 0.0f;
    Event* m_riseStartEvent = nullptr;
    Event* m_burstEvent = nullptr;

private:
    void reportLight(bool lightOn, f32 level, bool lightsOut) const;
    void end();

    u32 m_state = State_Start;
    u32 m_previousState = State_Start;
    f32 m_timer = 0.0f;
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    f32 m_speed = 0.0f;
    Vec2d m_burstStartScale = Vec2d(1.0f, 1.0f);
    Vec2d m_fadeStartScale = Vec2d(1.0f, 1.0f);
};

class LKF_Flare_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Flare_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Flare)
};
} // namespace ZOR
