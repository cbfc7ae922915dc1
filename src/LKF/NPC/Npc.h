#pragma once

#include "core/file/Path.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"

// A non-player character with its own animation-driven state machine: the
// base caches the sibling components a character needs, registers the
// character with the characters' registry while it is active, carries its
// faction and gives the two ways in which a character stops the player
// (halt and close attack). The subclass decides when to call them, fills the
// per-frame transition and state hooks and runs the machine from its update.

namespace ZOR
{
class AnimatedComponent;
class HitPhantomDetectorComponent;
class LinkComponent;
class PhantomComponent;
class PhantomDetectorComponent;
class PointsCollisionComponent;
class SoundComponent;
class StickToPolylinePhysComponent;

namespace NpcState
{
// The two states a character stops the player with.
constexpr u32 STATE_HALT = 0xCA516171u;
constexpr u32 STATE_HALT_STOP = 0x3841DD20u;
} // namespace NpcState

class Npc : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Npc, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The characters' sides; 0 is none.
    static constexpr u32 FactionCount = 4;

    Npc() = default;
    ~Npc() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override { (void)dt; }
    void onFinalizeLoad() override {}
    void onCheckpointLoaded() override {}
    // Caches the sibling components and registers the character; subclasses
    // call it first.
    void onBecomeActive() override;
    void onBecomeInactive() override;

    // ---- new virtual operations, in slot order
    // The state changes of this frame (nothing in the base).
    virtual void StateMachine_UpdateTransition(f32 dt) { (void)dt; }
    // The entry and per-frame work of the current state (nothing in the base).
    virtual void StateMachine_UpdateStates(f32 dt) { (void)dt; }
    // Faction 0 on either side: STATE_HALT. Different factions:
    // STATE_HALT_STOP against a player of faction 3, else STATE_HALT. Equal
    // factions: no halt; the points collision is disabled once (so that the
    // player passes through) and the state stays.
    virtual void ChangeStateToHalt();
    // Behaves as ChangeStateToHalt.
    virtual void ChangeStateCloseAttack();

    // Restarts the animation from its first frame (even when it already
    // plays); nothing without an animated component.
    void playAnim(const StringID& anim);
    // Speed (vx, 0) on the movement physics (positive to the right).
    void setSpeed(f32 vx);
    void setNullSpeed() { setSpeed(0.0f); }

    u32 getFaction() const { return m_faction; }
    void setFaction(u32 faction) { m_faction = faction; }
    bool isCollisionDisabled() const { return m_collisionDisabled; }
    bool isPlayerClose() const { return m_playerClose; }
    bool isPlayerNearInFront() const { return m_playerNearInFront; }
    u32 getCurrentStateId() const { return m_stateMachine.m_currentStateId; }
    // Whether the machine is in that state: the current one or one of the
    // states that enclose it.
    bool isInStateOrWithin(u32 stateId) const;
    WithAnimStateMachine& getStateMachine() { return m_stateMachine; }

    // The faction of the game's main active player (0 without a main player
    // or when it is no player character).
    static u32 getPlayerFaction();

protected:
    // Sends EventDisableCollision with that flag to the points collision
    // (when there is one) and keeps the flag.
    void sendDisableCollision(bool disable);

    WithAnimStateMachine m_stateMachine;
    AnimatedComponent* m_animComponent = nullptr;
    StickToPolylinePhysComponent* m_physComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    PointsCollisionComponent* m_pointsCollision = nullptr;
    bool m_collisionDisabled = false;
    PhantomDetectorComponent* m_phantomDetector = nullptr;
    HitPhantomDetectorComponent* m_hitPhantomDetector = nullptr;
    PhantomComponent* m_phantom = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    bool m_stateMachineInitialized = false;
    bool m_playerClose = false;
    bool m_playerNearInFront = false;
    // Read from the scene data and kept; nothing uses it.
    bool m_unnamedFlag = false;
    u32 m_faction = 0;
};

class Npc_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Npc_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getWalkSpeed() const { return m_walkSpeed; }
    f32 getRunSpeed() const { return m_runSpeed; }
    i32 getHitPoints() const { return m_hitPoints; }

    f32 m_walkSpeed = 2.0f;
    f32 m_runSpeed = 3.0f;
    // Read and kept so that cooked data stays aligned; nothing reads them.
    f32 m_unused[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Path m_unusedPath;
    i32 m_hitPoints = 1;
};
} // namespace ZOR
