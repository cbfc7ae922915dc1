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
    // kind where the activity asks for one; null for an activity without a
    // state.
    static DOG_State* stateForActivity(DOGController& controller);

    DOGController* m_controller = nullptr;
    // The master's actor (the main active player), refreshed on entry, on
    // every update and on every phase entry; null without one.
    Pickable* m_masterActor = nullptr;

protected:
    void refreshMaster();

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

    Actor* dogActor() const { return m_actor; }
    Vec2d dogPos() const;
    bool dogFacesLeft() const;
    // The master's player controller, resolved now (null without one).
    LKF_Tavish* masterCharacter() const;
    // The master is moving fast (the controller's observation).
    bool masterMoving() const;
    // The master's controller is locked (its state or a parent of it).
    bool masterLocked() const;
    // The dog's head bone lies inside the current camera view.
    bool isHeadInView() const;
};

class DOG_State_Wait : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Wait, DOG_State, ::ZOR::classIdOf("DOG_State_Wait"))
};

class DOG_State_Roaming : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Roaming, DOG_State, ::ZOR::classIdOf("DOG_State_Roaming"))

public:
    f32 m_boredTime = 0.0f;
    bool m_savedMasterFlipped = false;
    f32 m_turnTime = 0.0f;
    Vec2d m_runTarget = Vec2d(0.0f, 0.0f);
    i32 m_savedMoveStyle = 0;
    bool m_walking = false;
};

class DOG_State_Follow : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Follow, DOG_State, ::ZOR::classIdOf("DOG_State_Follow"))
};

class DOG_State_WaitOrder : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_WaitOrder, DOG_State, ::ZOR::classIdOf("DOG_State_WaitOrder"))
};

class DOG_State_Slave : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Slave, DOG_State, ::ZOR::classIdOf("DOG_State_Slave"))
};

class DOG_State_Flee : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Flee, DOG_State, ::ZOR::classIdOf("DOG_State_Flee"))
};

class DOG_State_GoDepth : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_GoDepth, DOG_State, ::ZOR::classIdOf("DOG_State_GoDepth"))

public:
    bool m_fadeIn = true;
};

class DOG_State_Swim : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Swim, DOG_State, ::ZOR::classIdOf("DOG_State_Swim"))
};
} // namespace ZOR
