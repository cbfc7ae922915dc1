#pragma once

#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "gameplay/Tools/FSM/State.h"

// The dog's states: the middle level of the dog's machine. The activity
// picks the state (DOG_State::checkStateChange); the state plans in numbered
// phases and starts the dog's actions. Every state is a member of the
// DOGController; nothing registers them in a factory. The states that move
// the dog around its master are declared here, the interaction states in
// DOG_StatesInteraction.h.

namespace ZOR
{
class Actor;
class DOGController;
class LKF_Tavish;
class Pickable;

class DOG_State : public StateWithPhases
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State, StateWithPhases, ::ZOR::classIdOf("DOG_State"))

public:
    // The kit's binding, then the dog's controller (the state controller the
    // state is registered with).
    void init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
              StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController) override;
    // Refreshes the master, then enters phase 0.
    void onEnter() override;
    // Runs updateState only while a master exists.
    void update(f32 dt) override;
    // The state the current activity asks for: changes to it (leaving and
    // entering it again when it is this one) and answers true. Answers false
    // for an activity that maps to no state. Every state overrides it to
    // answer false while the activity is its own.
    bool checkStateChange(f32 dt) override;
    // Refreshes the master, then runs onPhaseEnterState only with a master.
    void onPhaseEnter() override;

    virtual void updateState(f32) {}
    virtual void onPhaseEnterState() {}

    // The state the activity selects, setting the controller's do-action
    // kind where the activity asks for one (the petting kind follows the
    // master's animation); null for an activity without a state.
    static DOG_State* stateForActivity(DOGController& controller, const LKF_Tavish* master);

    DOGController* m_controller = nullptr;
    // The master's actor (the main active player), refreshed on entry, on
    // every update and on every phase entry; null without one.
    Pickable* m_masterActor = nullptr;

protected:
    void refreshMaster();
    // The controller's activity (none before the state is bound).
    u32 activity() const;
    // The state change of a state that keeps ownActivity: false while it
    // holds, else the activity's switch.
    bool leaveUnless(bool ownActivity, f32 dt);

    // Aim at p: not reached, walk and vision target p, roaming limits open.
    void aimAt(const Vec2d& p);
    // Refreshes the reached and blocked flags; true when the dog stands at
    // its walk target (or a roaming limit stops it short of it).
    bool isTargetReached();
    // The current action reports that it has finished.
    bool isActionFinished() const;
    // Starts an action through the controller (it may keep it pending).
    bool startAction(State* action);
    // Sets the activity, forgetting the order target when leaving Obey.
    void setActivity(u32 activity);
    // Looks at p (the vision target alone).
    void lookAt(const Vec2d& p);
    // The point distance ahead of the dog along its facing, at its height.
    Vec2d aheadOfDog(f32 distance) const;
    // The walk to a stand point (phase 0 of the states that work a
    // mechanism from one): looks at it, and goes to phase 1 once there.
    void approachStandPoint(const Vec2d& standPoint);

    Actor* dogActor() const { return m_actor; }
    Vec2d dogPos() const;
    bool dogFacesLeft() const;
    // The master's player controller, resolved now (null without one).
    LKF_Tavish* masterCharacter() const;
    // The master is moving fast (the controller's observation).
    bool masterMoving() const;
    // The master's controller is locked (its state or a parent of it).
    bool masterLocked() const;
    // The dog's head bone lies inside the current camera view (true without
    // a camera).
    bool isHeadInView() const;
};

class DOG_State_Wait : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Wait, DOG_State, ::ZOR::classIdOf("DOG_State_Wait"))

public:
    // The phase the dog rests in while the activity is Locked.
    static constexpr u32 k_lockedPhase = 10;
    static constexpr f32 k_phaseDuration = 5.0f;

    void onEnter() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

class DOG_State_Roaming : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Roaming, DOG_State, ::ZOR::classIdOf("DOG_State_Roaming"))

public:
    static constexpr u32 k_phaseChoose = 0;
    static constexpr u32 k_phasePause = 1;
    static constexpr u32 k_phaseBored = 10;
    // The wall probe's answer for a wall.
    static constexpr i32 k_wallProbeWall = 6;
    // How far from a standing master the dog goes when out of view.
    static constexpr f32 k_standingMasterGap = 1.5f;
    // Below this distance to its goal a dog carrying an item keeps to the
    // master's speed.
    static constexpr f32 k_capDistance = 2.0f;
    // A master turned back for longer than this has turned.
    static constexpr f32 k_turnDelay = 0.5f;
    static constexpr f32 k_pauseWhileMoving = 1.5f;
    static constexpr f32 k_pauseMax = 2.0f;

    void onEnter() override;
    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    f32 m_boredTime = 0.0f;
    bool m_savedMasterFlipped = false;
    f32 m_turnTime = 0.0f;
    Vec2d m_runTarget = Vec2d(0.0f, 0.0f);
    i32 m_savedMoveStyle = 0;
    bool m_walking = false;

private:
    void updateBoredom(f32 dt);
    void updateChoose(f32 dt);
    // The run target x ahead of the master along its remembered facing.
    f32 runOffset(bool masterFacesLeft) const;
    // A drop, or a wall ahead, lies d away: the dog pauses instead.
    bool refusesRunTo(f32 d) const;
    // The point one unit short of the master on the dog's side.
    Vec2d pointShortOfMaster() const;
    // x clamped to the roaming limit ahead of the dog.
    f32 clampAhead(f32 x) const;
    Vec2d nextPointNearStandingMaster();
};

class DOG_State_Follow : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Follow, DOG_State, ::ZOR::classIdOf("DOG_State_Follow"))

public:
    // The dog grabs a target at most this far above or below it.
    static constexpr f32 k_grabHeight = 0.75f;
    static constexpr f32 k_waitBeforeRoaming = 2.0f;

    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

class DOG_State_WaitOrder : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_WaitOrder, DOG_State, ::ZOR::classIdOf("DOG_State_WaitOrder"))

public:
    // An order more than this above or below the dog cannot be reached.
    static constexpr f32 k_unreachableHeight = 1.5f;
    // A short pause before walking to a new order position.
    static constexpr f32 k_pauseBeforeWalk = 0.05f;
    // An order position this close to (0, 0) is no order.
    static constexpr f32 k_noTarget = 0.01f;
    // The phases: an order makes the dog walk to the order position, then
    // wait there; a new order position makes it pause briefly and walk
    // again.
    static constexpr u32 k_phasePause = 3;
    static constexpr u32 k_phaseWalk = 4;
    static constexpr u32 k_phaseAtOrder = 5;

    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

private:
    // Whether an order position has been written.
    bool hasOrderPosition() const;
};

class DOG_State_Slave : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Slave, DOG_State, ::ZOR::classIdOf("DOG_State_Slave"))

public:
    // Item type of a basket, used from one side only.
    static constexpr u32 k_basketType = 22;
    // How far beyond a basket the dog goes round it at least.
    static constexpr f32 k_basketClearance = 1.5f;

    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

class DOG_State_Flee : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Flee, DOG_State, ::ZOR::classIdOf("DOG_State_Flee"))

public:
    // The phase in which the flight is over.
    static constexpr u32 k_phaseOver = 3;
    // How far the dog runs from the danger.
    static constexpr f32 k_fleeDistance = 3.0f;
    // Time in the state after which the rest ends the flight.
    static constexpr f32 k_restTime = 1.0f;

    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

private:
    // Aims away from a danger closer than the fear half width; false when
    // the danger is not that close.
    bool aimAwayFromDanger();
};

class DOG_State_GoDepth : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_GoDepth, DOG_State, ::ZOR::classIdOf("DOG_State_GoDepth"))

public:
    // Alpha change per second of the fades.
    static constexpr f32 k_fadeSpeed = 5.0f;
    static constexpr u32 k_fxEnter = 0x8BDDC40Fu;
    static constexpr f32 k_teleportWait = 0.5f;
    // A master farther than this in depth from the exit keeps the dog
    // hidden when the passage asks for it.
    static constexpr f32 k_masterDepthGap = 0.5f;

    void onEnter() override;
    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    bool m_fadeIn = true;

private:
    // Sends the passage's generic event unless its option forbids it; false
    // when nothing was sent.
    bool sendGenericToTarget(u8 event) const;
    // Sets the dog's alpha and passes it (and the status) to a carried item.
    void setAlpha(f32 alpha, bool itemTaken) const;
};

class DOG_State_Swim : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DOG_State_Swim, DOG_State, ::ZOR::classIdOf("DOG_State_Swim"))

public:
    // The activity that keeps the dog swimming (set by nothing).
    static constexpr u32 k_swimActivity = 22;
    static constexpr f32 k_swimAhead = 3.0f;

    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

private:
    void aimAhead();
};
} // namespace ZOR
