#pragma once

#include "core/container/map.h"
#include "gameplay/Components/StateMachine/BasicState.h"

namespace ZOR
{
class Event;
struct StateImplement_Template;

// The part of an implement state that owns internal sub-states and frames
// every change of its current sub-state with onExit / onEnter. Gameplay
// classes derive implements and fill the hooks.
class StateImplement
{
public:
    StateImplement() = default;
    virtual ~StateImplement();
    StateImplement(const StateImplement&) = delete;
    StateImplement& operator=(const StateImplement&) = delete;

    virtual void onParentLoaded() {}
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual bool onValidateStateChange(u32, u32) { return true; }
    virtual void changeStateCheck(f32) {}
    virtual void update(f32) {}
    virtual u32 onEvaluateNextStateConditions(u32) { return StringID::InvalidId; }
    virtual void onEvent(Event*) {}
    // Declares the parameters sub-states may override (into m_params).
    virtual void createOverrideParams() {}
    virtual void initializeImplement(BasicStateMachine* machine, const StateImplement_Template* tpl) = 0;
    virtual BasicState* createInternalState(u32 id, const BasicState_Template* tpl) = 0;

    // The state this implement belongs to.
    virtual BasicState* getOwnState() = 0;

    // onParentLoaded here, then in every internal implement, depth first.
    void beforeParentLoaded();
    bool beforeStateChange(BasicState* state);
    void afterStateChange(BasicState* state);
    // Leaves: onExit here, then in the active child; clears the sub-state.
    void implementExit();
    BasicState* getInternalState(u32 id) const;

    BasicStateMachine* m_machine = nullptr;
    BasicState* m_currentSubState = nullptr;
    BasicState* m_previousSubState = nullptr;
    StateImplement* m_activeChild = nullptr;
    map<u32, BasicState*> m_internalStates;
    bool m_enteredDirectly = false;
    ImpParamHandler m_params;
    u32 m_defaultSubStateId = StringID::InvalidId;

protected:
    // Shared by the two implement flavours: parameters, sub-states, default.
    void buildFrom(BasicStateMachine* machine, const StateImplement_Template* tpl);
    // True when following default sub-states from this implement reaches
    // its own state again.
    bool defaultLeadsBack() const;
    void deleteInternalStates();
};

class BasicStateImplement : public BasicState, public StateImplement
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicStateImplement, BasicState)

public:
    BasicStateImplement() { m_isImplement = true; }

    StateImplement* getImplementCast() const override
    {
        return const_cast<StateImplement*>(static_cast<const StateImplement*>(this));
    }
    void initializeImplement(BasicStateMachine* machine, const StateImplement_Template* tpl) override;
    BasicState* createInternalState(u32 id, const BasicState_Template* tpl) override;
    BasicState* getOwnState() override { return this; }
};

// Builds a state: the template's class, or makeDefault's without a
// template; owned, initialized, parented, with its implement built.
BasicState* allocState(BasicState* (*makeDefault)(), u32 id, BasicState* parent, BasicStateMachine* machine,
                       const BasicState_Template* tpl);
// The default classes of the two flavours, for allocState.
BasicState* newBasicState();
BasicState* newWithAnimState();
// Deletes the owned states of a table and empties it.
void deleteOwnedStates(map<u32, BasicState*>& states);

class WithAnimStateImplement : public WithAnimState, public StateImplement
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimStateImplement, WithAnimState)

public:
    WithAnimStateImplement() { m_isImplement = true; }

    StateImplement* getImplementCast() const override
    {
        return const_cast<StateImplement*>(static_cast<const StateImplement*>(this));
    }
    virtual void changeStateCheckAnimFinished() {}
    virtual void chooseAnimation() {}
    virtual void updateAnimation(f32) {}
    void initializeImplement(BasicStateMachine* machine, const StateImplement_Template* tpl) override;
    BasicState* createInternalState(u32 id, const BasicState_Template* tpl) override;
    BasicState* getOwnState() override { return this; }
};
} // namespace ZOR
