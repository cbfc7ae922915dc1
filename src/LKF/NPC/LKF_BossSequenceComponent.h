#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// A scripted boss fight around a boss vehicle carrying a general (the linked
// actor tagged "GENERAL") who turns to face the player (or the linked
// "TARGET") and throws grenades at it. The fight runs through numbered
// states: bursts of grenades in states 0, 4 and 7; wind actors push the
// boss sideways when their wind meets the level's collision, which in the
// right states moves the fight on; hits advance the state; each change of
// sequence tells the level through the link tags SEQUENCE1, SEQUENCE2 and
// so on; at the end the linked "CINE" actor is started.

namespace ZOR
{
class AnimLightComponent;
class LinkComponent;
class Scene;

class LKF_BossSequenceComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BossSequenceComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum MoveMode : u32
    {
        Move_Intro = 0,
        Move_Neutral = 1,
        Move_WindPush = 2,
        Move_Return = 3,
        Move_Finished = 4,
    };
    enum GeneralState : u32
    {
        General_Idle = 0,
        General_Throwing = 1,
        General_Turning = 2,
    };
    enum SpawnType : u32
    {
        Spawn_Grenade = 1,
        Spawn_Second = 2,
        Spawn_HeavyGrenade = 5,
    };
    static constexpr u32 SpawnerCount = 6;
    static constexpr u32 StateCount = 14;
    static constexpr u32 NoState = 0xFFFFFFFFu;
    // EventGeneric ids and link tags.
    static constexpr u32 HitAdvanceSignal = 0x4B309BA3u;
    static constexpr u32 GrenadeSignal = 0xDB1FF416u;
    static constexpr u32 ThrowKind0Signal = 0xF5484345u;
    static constexpr u32 ThrowKind2Signal = 0x23CF4A2Fu;
    static constexpr u32 ThrowKind1Signal = 0xC27AD33Cu;
    static constexpr u32 ThrowFrameMarker = 0x2BCD390Cu;
    static constexpr u32 WindTag = 0xCC9035C5u;
    static constexpr u32 GeneralPositionTag = 0x7A9CC927u;
    static constexpr u32 ListenedChildTag = 0xD354336Eu;

    struct SpawnedData
    {
        ActorRef m_actor;
        u32 m_type = 0;
        Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        ObjectRef m_target;
        bool m_placed = false;
    };

    LKF_BossSequenceComponent() = default;
    ~LKF_BossSequenceComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    u32 spawn(const Vec3d& pos, u32 type, const ActorRef& target);
    void UpdateWind(f32 dt);
    void UpdateGeneral();
    void setGeneralState(u32 state);
    void getGrenadeReady();
    void sendGrenade();
    void ChangeSequence();
    void StartFinished();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    u8 getSequence() const { return m_sequence; }
    u32 getMoveMode() const { return m_moveMode; }
    u32 getHitCounter() const { return m_hitCounter; }
    bool isGrenadeReady() const { return m_grenadeReady; }
    f32 getWindCooldown() const { return m_windCooldown; }
    const ObjectRef& getWindSource() const { return m_windSource; }
    u32 getGeneralState() const { return m_generalState; }
    const vector<SpawnedData>& getSpawnedItems() const { return m_spawned; }
    const Vec3d& getWindTarget() const { return m_windTarget; }

    // Data.
    bool m_startEnabled = false;
    Path m_grenadePath;
    Path m_heavyGrenadePath;
    Path m_secondPath;
    u32 m_hitsPerState = 1;
    f32 m_reserved[5] = {5.0f, 4.0f, 4.0f, 2.0f, 2.0f};
    f32 m_introDuration = 5.0f;
    f32 m_windPushDuration = 10.0f;
    f32 m_windCooldownTime = 2.0f;
    f32 m_windMoveTime = 1.0f;
    f32 m_returnTime = 2.0f;
    bool m_variant = false;
    u32 m_throwKind = 0;
    f32 m_firstThrowLead = 3.0f;
    f32 m_burstFirstDelay[3] = {5.0f, 5.0f, 5.0f};
    f32 m_burstInterval[3] = {1.5f, 2.0f, 2.0f};
    u32 m_burstCount[3] = {1, 2, 3};
    f32 m_delayA[3] = {0.5f, 0.5f, 0.5f};
    f32 m_delayB[3] = {0.5f, 0.5f, 0.5f};
    f32 m_burstWindPush[3] = {2.0f, 10.0f, 10.0f};
    bool m_spawnInRootScene = false;

private:
    // The fight's index of a burst state (0, 4, 7) or of the state after a
    // wind hit (1, 5, 8).
    static u32 burstIndex(u32 state);
    Scene* getSpawnScene() const;
    Actor* getGeneral() const;
    AnimLightComponent* getGeneralAnim() const;
    Actor* getLinkedActorWithTag(const StringID& tag) const;
    void playBossAnim(u32 anim);
    static void playAnimOn(AnimLightComponent* anim, const StringID& id);
    void sendTrigger(Actor* receiver, bool activate);

    u32 m_state = 0;
    u32 m_previousState = NoState;
    f32 m_stateTimer = 0.0f;
    u8 m_sequence = 0;
    bool m_sequenceChanged = false;
    u32 m_burstCounter = 0;
    bool m_grenadeReady = false;
    u32 m_hitCounter = 0;
    bool m_vulnerable = true;
    u32 m_moveMode = Move_Intro;
    f32 m_moveClock = 0.0f;
    Vec3d m_startPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_neutralPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_windTarget = Vec3d(0.0f, 0.0f, 0.0f);
    ActorRef m_general;
    u32 m_generalState = General_Idle;
    StringID m_generalIdleAnim;
    ObjectRef m_windSource;
    f32 m_windCooldown = 0.0f;
    u32 m_windKind = 0;
    u32 m_allowedWindMask = 2;
    LinkComponent* m_linkComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    Vec3d m_generalPositions[StateCount] = {};
    f32 m_clock = 0.0f;
    bool m_poolRegistered[SpawnerCount] = {};
    ActorSpawner m_spawners[SpawnerCount];
    vector<SpawnedData> m_spawned;
};

class LKF_BossSequenceComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BossSequenceComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_BossSequenceComponent)
};
} // namespace ZOR
