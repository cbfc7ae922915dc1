#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/Tools/FSM/State.h"

// The dog's actions: the lowest level of the dog's machine. One action runs
// beside the current state; it plays the dog's animations and drives its
// movement physics. Every action runs the obstacle probe (turning towards
// the vision target, jumping steps, stopping at walls and drops). The
// movement and idle actions are declared here, the interaction actions in
// DOG_ActionsInteraction.h. Every action is a member of the DOGController.

namespace ZOR
{
class Actor;
class DOGController;

// Animation ids the dog's actions play or wait for.
namespace DogAnim
{
constexpr u32 Walk = 0xAF54ED04u;
constexpr u32 WalkTong = 0x0FD74E42u;
constexpr u32 Trot = 0x1B49A3F5u;
constexpr u32 TrotWounded = 0x340964C5u;
constexpr u32 Crawl = 0x8FCA8A63u;
constexpr u32 CrawlDanger = 0xF68DF2B7u;
constexpr u32 Swim = 0x4B05AAA2u;
constexpr u32 Idle = 0x6158A88Au;
constexpr u32 SitIdle = 0xB1DAA27Du;
constexpr u32 Tired = 0x35426953u;
constexpr u32 BarkAngry = 0xDD71D822u;
constexpr u32 BarkExited = 0x26394044u;
constexpr u32 SitSqueak = 0xD73807E8u;
constexpr u32 EarWhitle = 0x75C4CEF9u;
constexpr u32 Smell = 0x0304E249u;
constexpr u32 BarkNoLoop = 0xB43E30A0u;
constexpr u32 WantToPlay2 = 0xCED8BD29u;
constexpr u32 WaitOrder = 0xC359CE8Bu;
constexpr u32 JumpUpGpe = 0x3EAA52F4u;
constexpr u32 JumpDownGpe = 0x82CBC3B4u;
constexpr u32 Uturn = 0xC2FA619Du;
constexpr u32 SitUturn = 0xD5C88E73u;
constexpr u32 TiredUturn = 0xB66C765Du;
constexpr u32 SitToMove = 0xBD6B7B05u;
constexpr u32 ToWalk = 0xC321D703u;
constexpr u32 ToWalkBone = 0xA46C52CCu;
constexpr u32 ToWalkTong = 0xE31CA739u;
constexpr u32 ToMoveStart = 0x08E6CF02u;
constexpr u32 ToTrot = 0xDEBB1087u;
// Animation marker: the jumping dog touches the ground.
constexpr u32 MarkerOnGround = 0xA81D528Au;
} // namespace DogAnim

class DOG_Action : public AnimStateWithPhases
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action, AnimStateWithPhases)

public:
    // Results of the wall and drop tests.
    static constexpr i32 ProbeNothing = 0;
    static constexpr i32 ProbeJumpUp = 3;
    static constexpr i32 ProbeJumpDown = 4;
    static constexpr i32 ProbeDrop = 5;
    static constexpr i32 ProbeWall = 6;
    // Collision filter of the probes' rays.
    static constexpr u32 ProbeFilter = 0x802u;

    // The kit's binding, then the dog's controller (the state controller the
    // action is registered with is always a DOGController).
    void init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
              StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController) override;
    void onPhaseExit() override {}
    StringID getAnimAction() override { return m_animId; }
    // The obstacle probe: true only when it started a turn.
    bool checkStateChange(f32 dt) override;

    // Whether the controller may leave this action for another one now.
    virtual bool canInterruptAction() { return true; }
    void resetAction();

    // ---- obstacle probe and its tests (usable by every action)
    // True when the vision target lies more than 0.3 behind the dog (never
    // at (0, 0), in go-depth or while locked).
    bool detectUturn() const;
    // Horizontal probe ahead of the feet: ProbeNothing, ProbeJumpUp (a step
    // to jump; m_jumpTarget refreshed) or ProbeWall (minX or maxX set).
    i32 detectWall(f32& minX, f32& maxX) const;
    // Downward probe: ProbeNothing, ProbeJumpUp, ProbeJumpDown or ProbeDrop
    // (minX or maxX set one unit before the edge).
    i32 detectTranchee(f32& minX, f32& maxX) const;

    // ---- helpers of the actions
    bool isFacingLeft() const;
    Vec2d getDogPos() const;
    // The master's actor, null without one.
    Actor* getMasterActor() const;
    // The animation the component plays now (invalid when none).
    StringID getCurrentAnim() const;
    // The animation asked of the component and still to be played (invalid when
    // none).
    StringID getRequestedAnim() const;
    // The component plays m_animId and its main node has finished.
    bool isAnimFinished() const;
    // Chooses the animation (id and label).
    void chooseAnim(u32 id, const char* name)
    {
        m_animId = StringID(id);
        m_animName = name;
    }
    // Chooses the animation and asks the component for it.
    void playAnim(u32 id, const char* name);
    // After a turn or a jump: the controller takes up its pending action,
    // else goes back to the previous one.
    void resumeInterruptedAction();

    DOGController* m_controller = nullptr;
    // Readable label of the animation last chosen (not used for behaviour).
    const char* m_animName = "NoName";
    StringID m_animId;
};

class DOG_Action_Idle : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Idle, DOG_Action)

public:
    // The dog keeps whatever it plays.
    StringID getAnimAction() override { return StringID(); }
    bool setAnimAtEnter() const override { return false; }
};

class DOG_Action_Wait : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Wait, DOG_Action)

public:
    StringID getAnimAction() override;
    void onPhaseEnter() override;
    void update(f32 dt) override;

    // The standing pose for the move style and phase.
    u32 choosePose(const char*& name) const;

    f32 m_fidgetDelay = 5.0f;
};

class DOG_Action_Goto : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Goto, DOG_Action)

public:
    StringID getAnimAction() override;
    void onEnter() override;
    void update(f32 dt) override;

    // The speed the dog wants this frame (before easing).
    f32 wantedSpeed(f32 dx) const;

    f32 m_trotTime = 1.0f;
    f32 m_walkTime = 1.0f;
    f32 m_speed = 0.0f;
};

class DOG_Action_Jump : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Jump, DOG_Action)

public:
    StringID getAnimAction() override;
    void onEnter() override;
    void onExit() override;
    void onEvent(Event* event) override;
    void update(f32 dt) override;
    bool checkStateChange(f32 dt) override;
    bool canInterruptAction() override { return m_finished; }

    bool m_finished = false;
    bool m_landed = false;
    Vec2d m_startPos = Vec2d(0.0f, 0.0f);
    Vec2d m_platformStartPos = Vec2d(0.0f, 0.0f);
};

class DOG_Action_WaitOrder : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_WaitOrder, DOG_Action)

public:
    StringID getAnimAction() override;
    void update(f32 dt) override;
};

class DOG_Action_Uturn : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Uturn, DOG_Action)

public:
    StringID getAnimAction() override;
    void onEnter() override;
    void onExit() override;
    void update(f32 dt) override;
    bool checkStateChange(f32 dt) override;
    bool canInterruptAction() override { return m_finished; }

    bool m_finished = false;
};
} // namespace ZOR
