#pragma once

#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"

// Code-driven states: a controller owns a list of borrowed state objects,
// runs the current one every frame and chains the transitions it decides.
// Phase states split a state into numbered phases with their own timer; the
// animation flavour starts an animation action on entry.

namespace ZOR
{
class Actor;
class AnimatedComponent;
class CSerializerObject;
class Event;
class FXControllerComponent;
class StateController;
class StickToPolylinePhysComponent;

class State : public IRTTIObject
{
    ZOR_DECLARE_CLASS_IDENTITY(State, IRTTIObject, ::ZOR::classIdOf("State"))

public:
    State() = default;
    ~State() override = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Serialize(CSerializerObject* serializer, u32 flags) override;

    virtual void onEvent(Event*) {}
    virtual void init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                      StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController);
    virtual void onEnter();
    virtual void onExit() {}
    virtual void update(f32) {}
    virtual void updateEnd(f32 dt);
    // True when the call changed the controller's state.
    virtual bool checkStateChange(f32) { return false; }

    Actor* m_actor = nullptr;
    StateController* m_controller = nullptr;
    AnimatedComponent* m_animComponent = nullptr;
    StickToPolylinePhysComponent* m_physComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    f32 m_timeInState = 0.f;
    bool m_firstUpdate = false;
};

class StateWithPhases : public State
{
    ZOR_DECLARE_CLASS_IDENTITY(StateWithPhases, State, ::ZOR::classIdOf("StateWithPhases"))

public:
    void Serialize(CSerializerObject* serializer, u32 flags) override;
    void SerializeImpl(CSerializerObject* serializer, u32 flags) override;

    void onEnter() override;
    void onExit() override;
    void update(f32) override {}
    void updateEnd(f32 dt) override;
    bool checkStateChange(f32) override { return false; }

    virtual void onPhaseEnter();
    virtual void onPhaseExit() {}

    // Leaves the current phase (when the state runs) and enters phase; the
    // current phase is re-entered when phase equals it.
    void setPhase(u32 phase);

    u32 m_phase = 0;
    bool m_phaseFirstUpdate = false;
    f32 m_timeInPhase = 0.f;
    i32 m_previousPhase = -1;
};

class AnimStateWithPhases : public StateWithPhases
{
    ZOR_DECLARE_CLASS_IDENTITY(AnimStateWithPhases, StateWithPhases, ::ZOR::classIdOf("AnimStateWithPhases"))

public:
    void Serialize(CSerializerObject* serializer, u32 flags) override;
    void SerializeImpl(CSerializerObject* serializer, u32 flags) override;

    void init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
              StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController) override;
    void onEnter() override;

    virtual void updateAnimInputs() {}
    virtual StringID getAnimAction() = 0;
    virtual bool setAnimAtEnter() const { return true; }

    bool isCurrentAnimFinished() const;
};
} // namespace ZOR
