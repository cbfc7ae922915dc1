#pragma once

#include "core/container/map.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"

// A hierarchical state machine built from cooked state templates. Owners
// read the current id and react to it; the machine moves finished states to
// their next state, runs the implements of the active chain and queues the
// changes requested while one runs.

namespace ZOR
{
class AnimatedComponent;
class BasicState;
class BasicStateMachine_Template;
class BasicState_Template;
class Event;
class StateImplement;
class WithAnimState;

class BasicStateMachine : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicStateMachine, IRTTIObject)

public:
    // Queued changes carried out one inside the other by one change; a
    // longer run (hooks that keep requesting) is cut with a log line.
    static constexpr u32 k_maxNestedChanges = 32;
    // Passes of the implements' change checks in one update.
    static constexpr u32 k_maxCheckPasses = 100;

    BasicStateMachine() = default;
    ~BasicStateMachine() override;
    BasicStateMachine(const BasicStateMachine&) = delete;
    BasicStateMachine& operator=(const BasicStateMachine&) = delete;

    virtual void addState(u32 id, const StringID& name, const BasicState_Template* tpl);
    virtual bool changeState(u32 id);
    virtual u32 evaluateNextStateConditions(u32 stateId, u32 subStateId, bool apply);
    virtual void setCurStateFinished();
    virtual void onEvent(Event* event);
    virtual BasicState* createState(u32 id, const BasicState_Template* tpl);
    virtual void internalUpdate(f32 dt);
    virtual void internalPostUpdate(f32 dt);

    void initialize(IRTTIObject* owner, const BasicStateMachine_Template* tpl);
    void onParentLoaded();
    BasicState* getState(u32 id) const;
    void update(f32 dt);

    BasicState* m_currentRoot = nullptr;
    StateImplement* m_currentImplement = nullptr;
    BasicState* m_currentState = nullptr;
    BasicState* m_previousState = nullptr;
    u32 m_currentStateId = StringID::InvalidId;
    u32 m_previousStateId = StringID::InvalidId;
    u32 m_changingToId = StringID::InvalidId;
    u32 m_queuedStateId = StringID::InvalidId;
    map<u32, BasicState*> m_states;
    bool m_stateChanged = false;
    bool m_rootChanged = false;
    f64 m_stateStartTime = 0.0;
    f32 m_timeInState = 0.f;
    IRTTIObject* m_owner = nullptr;
    const BasicStateMachine_Template* m_template = nullptr;

private:
    // Depth of queued changes carried out inside the running outer change.
    u32 m_nestedChanges = 0;
};

class WithAnimStateMachine : public BasicStateMachine
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimStateMachine, BasicStateMachine)

public:
    bool changeState(u32 id) override;
    BasicState* createState(u32 id, const BasicState_Template* tpl) override;
    void internalUpdate(f32 dt) override;
    virtual bool changeStateRestartAnim(u32 id);

    AnimatedComponent* m_animComponent = nullptr;
    bool m_animFinishedSignal = false;
    bool m_restartAnim = false;
    WithAnimState* m_lastAnimState = nullptr;

private:
    void updateStateAnimation(WithAnimState* state, f32 dt);
};
} // namespace ZOR
