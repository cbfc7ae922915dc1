#include "gameplay/Components/StateMachine/StateImplement.h"

#include "core/log/Log.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

namespace ZOR
{
namespace
{
StateImplement* implementOfParent(const BasicState* state)
{
    return state != nullptr && state->m_parent != nullptr ? state->m_parent->getImplementCast() : nullptr;
}
} // namespace

BasicState* newBasicState()
{
    return new BasicState();
}

BasicState* newWithAnimState()
{
    return new WithAnimState();
}

void deleteOwnedStates(map<u32, BasicState*>& states)
{
    for (auto& entry : states)
        if (entry.second != nullptr && entry.second->m_owned)
            delete entry.second;
    states.clear();
}

BasicState* allocState(BasicState* (*makeDefault)(), u32 id, BasicState* parent, BasicStateMachine* machine,
                       const BasicState_Template* tpl)
{
    BasicState* state = tpl != nullptr ? tpl->createState() : makeDefault();
    if (state == nullptr)
        return nullptr;
    state->m_owned = true;
    state->m_template = tpl;
    state->initialize(id, machine);
    state->m_parent = parent;
    if (StateImplement* implement = state->getImplementCast())
    {
        const StateImplement_Template* implementTpl = nullptr;
        if (const auto* basic = IRTTIObject::SafeDynamicCast<const BasicStateImplement_Tempate>(
                tpl, BasicStateImplement_Tempate::GetClassCRCStatic()))
            implementTpl = &basic->m_implement;
        else if (const auto* anim = IRTTIObject::SafeDynamicCast<const WithAnimStateImplement_Tempate>(
                     tpl, WithAnimStateImplement_Tempate::GetClassCRCStatic()))
            implementTpl = &anim->m_implement;
        implement->initializeImplement(machine, implementTpl);
    }
    return state;
}

StateImplement::~StateImplement()
{
    deleteInternalStates();
}

void StateImplement::deleteInternalStates()
{
    deleteOwnedStates(m_internalStates);
}

void StateImplement::buildFrom(BasicStateMachine* machine, const StateImplement_Template* tpl)
{
    m_machine = machine;
    m_params.clear();
    createOverrideParams();
    if (tpl == nullptr)
        return;
    for (const BasicState_Template* sub : tpl->m_states)
    {
        if (sub == nullptr)
            continue;
        BasicState* made = createInternalState(sub->m_id.getId(), sub);
        BasicState*& slot = m_internalStates[sub->m_id.getId()];
        if (slot != nullptr && slot != made && slot->m_owned)
            delete slot;
        slot = made;
    }
    m_defaultSubStateId = tpl->m_defaultState.getId();
}

void StateImplement::beforeParentLoaded()
{
    onParentLoaded();
    for (auto& entry : m_internalStates)
        if (StateImplement* child = entry.second != nullptr ? entry.second->getImplementCast() : nullptr)
            child->beforeParentLoaded();
}

BasicState* StateImplement::getInternalState(u32 id) const
{
    if (m_activeChild != nullptr)
    {
        if (m_activeChild->getOwnState()->m_id == id)
            return m_activeChild->getOwnState();
        if (BasicState* found = m_activeChild->getInternalState(id))
            return found;
    }
    auto it = m_internalStates.find(id);
    return it != m_internalStates.end() ? it->second : nullptr;
}

void StateImplement::implementExit()
{
    onExit();
    if (m_activeChild != nullptr)
        m_activeChild->implementExit();
    m_currentSubState = nullptr;
    m_activeChild = nullptr;
}

bool StateImplement::beforeStateChange(BasicState* state)
{
    if (state == nullptr)
        return true;
    m_enteredDirectly = false;
    if (implementOfParent(state) == this)
    {
        if (!m_machine->m_rootChanged)
            onExit();
        StateImplement* child = state->getImplementCast();
        if (m_activeChild != nullptr)
        {
            if (m_activeChild == child)
                child->onExit();
            else
                m_activeChild->implementExit();
        }
        m_previousSubState = m_currentSubState;
        m_currentSubState = state;
        m_activeChild = nullptr;
        if (child != nullptr)
        {
            m_activeChild = child;
            child->beforeStateChange(state);
        }
        return true;
    }
    if (m_activeChild != nullptr)
    {
        if (m_activeChild->beforeStateChange(state))
            return true;
        // The child has left already: each implement leaves once.
        m_activeChild = nullptr;
        implementExit();
        return false;
    }
    if (state == getOwnState())
    {
        m_enteredDirectly = true;
        return true;
    }
    implementExit();
    return false;
}

bool StateImplement::defaultLeadsBack() const
{
    const BasicState* own = const_cast<StateImplement*>(this)->getOwnState();
    const StateImplement* at = this;
    // Each hop enters a sub-state implement; more hops than states means a
    // loop below this implement, which the nested-change bound cuts.
    for (u32 hop = 0; at != nullptr && hop <= BasicStateMachine::k_maxNestedChanges; ++hop)
    {
        const u32 next = at->m_defaultSubStateId;
        if (next == StringID::InvalidId)
            return false;
        if (next == own->m_id)
            return true;
        auto it = at->m_internalStates.find(next);
        if (it == at->m_internalStates.end() || it->second == nullptr)
            return false;
        at = it->second->getImplementCast();
    }
    return false;
}

void StateImplement::afterStateChange(BasicState* state)
{
    if (state == nullptr)
        return;
    if (implementOfParent(state) == this)
    {
        const bool previousHadParams = m_previousSubState != nullptr && m_previousSubState->hasParams();
        if (m_enteredDirectly || previousHadParams)
            m_params.copyDefaultValueToRef();
        if (m_currentSubState != nullptr && m_currentSubState->hasParams())
            m_params.copyValueToRefFromHandler(*m_currentSubState->m_params);
        onEnter();
        if (m_activeChild != nullptr)
            m_activeChild->afterStateChange(state);
        return;
    }
    if (m_activeChild != nullptr)
    {
        m_activeChild->afterStateChange(state);
        onEnter();
        return;
    }
    if (state == getOwnState())
    {
        m_params.copyDefaultValueToRef();
        if (m_defaultSubStateId != StringID::InvalidId)
        {
            if (defaultLeadsBack())
                ZOR_LOG_WARNING("StateMachine: default sub-state 0x%08X of state 0x%08X leads back to it; not entered",
                                m_defaultSubStateId, state->m_id);
            else
                m_machine->changeState(m_defaultSubStateId);
        }
        onEnter();
    }
}

void BasicStateImplement::initializeImplement(BasicStateMachine* machine, const StateImplement_Template* tpl)
{
    buildFrom(machine, tpl);
}

BasicState* BasicStateImplement::createInternalState(u32 id, const BasicState_Template* tpl)
{
    return allocState(&newBasicState, id, this, StateImplement::m_machine, tpl);
}

void WithAnimStateImplement::initializeImplement(BasicStateMachine* machine, const StateImplement_Template* tpl)
{
    buildFrom(machine, tpl);
}

BasicState* WithAnimStateImplement::createInternalState(u32 id, const BasicState_Template* tpl)
{
    return allocState(&newWithAnimState, id, this, StateImplement::m_machine, tpl);
}
} // namespace ZOR
