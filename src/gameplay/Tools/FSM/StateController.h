#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"

namespace ZOR
{
class Actor;
class AnimatedComponent;
class Event;
class FXControllerComponent;
class FxBankComponent;
class PhantomComponent;
class PhantomDetectorComponent;
class SoundComponent;
class State;
class StickToPolylinePhysComponent;

// Drives one current state out of a list of borrowed states (the owner keeps
// the objects). Each update settles the chain of transitions the states
// decide, then updates the state current at the end of the chain.
class StateController
{
public:
    StateController() = default;
    virtual ~StateController() = default;
    StateController(const StateController&) = delete;
    StateController& operator=(const StateController&) = delete;

    virtual void onEvent(Event* event);
    // Finds the actor's components and hands them to every listed state.
    virtual void init(Actor* actor);
    virtual void changeState(State* next);
    // The index must be below the list's count.
    virtual void changeState(u32 index);
    // The first listed state of the class (or a derived one); false when
    // none matches.
    virtual bool changeState(StringID classId);
    virtual void update(f32 dt);

    void updateCurrentState(f32 dt);

    StickToPolylinePhysComponent* m_physComponent = nullptr;
    AnimatedComponent* m_animComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    FxBankComponent* m_fxBank = nullptr;
    SoundComponent* m_sound = nullptr;
    PhantomDetectorComponent* m_phantomDetector = nullptr;
    PhantomComponent* m_phantom = nullptr;
    vector<State*> m_states;
    i32 m_currentStateIndex = 0;
    State* m_currentState = nullptr;
    State* m_previousState = nullptr;
    State* m_nextState = nullptr;
    i32 m_nextStateIndex = 0;
    i32 m_previousStateIndex = -1;
    bool m_stateChanged = false;
    u32 m_pendingStateIndex = 0xFFFFFFFFu;

    // Consecutive transitions of one update that raise the runaway message.
    static constexpr u32 k_maxTransitions = 1000;

protected:
    i32 indexOf(const State* state) const;
};

// A controller with an independent action state beside the main state.
class StateActionController : public StateController
{
public:
    ~StateActionController() override = default;

    void onEvent(Event* event) override;
    void init(Actor* actor) override;
    void update(f32 dt) override;
    virtual bool changeAction(State* next);

    vector<State*> m_actions;
    State* m_currentAction = nullptr;
    State* m_previousAction = nullptr;
    State* m_nextAction = nullptr;
};

// The process-wide flag of the runaway-transition message (shown once).
bool& stateControllerMessageShown();
} // namespace ZOR
