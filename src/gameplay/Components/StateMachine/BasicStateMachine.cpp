#include "gameplay/Components/StateMachine/BasicStateMachine.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/StateMachine/StateImplement.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

namespace ZOR
{
namespace
{
f64 systemTime()
{
    SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::m_this->m_systemAdapter : nullptr;
    return system != nullptr ? system->getTime() : 0.0;
}

// Runs fn on each implement of the chain from head down the active children.
template <typename F>
void forChain(StateImplement* head, F fn)
{
    for (StateImplement* at = head; at != nullptr; at = at->m_activeChild)
        fn(at);
}

// The nearest state from state up through its parents that is an implement
// of a class derived from WithAnimStateImplement (the plain class has no
// animation hooks).
WithAnimStateImplement* animImplementOf(BasicState* state)
{
    for (BasicState* at = state; at != nullptr; at = at->m_parent)
    {
        if (!at->m_isImplement || at->GetObjectClassCRC() == WithAnimStateImplement::GetClassCRCStatic())
            continue;
        if (auto* implement =
                IRTTIObject::SafeDynamicCast<WithAnimStateImplement>(at, WithAnimStateImplement::GetClassCRCStatic()))
            return implement;
    }
    return nullptr;
}

WithAnimState* animStateOf(BasicState* state)
{
    for (BasicState* at = state; at != nullptr; at = at->m_parent)
        if (auto* anim = IRTTIObject::SafeDynamicCast<WithAnimState>(at, WithAnimState::GetClassCRCStatic()))
            return anim;
    return nullptr;
}
} // namespace

BasicStateMachine::~BasicStateMachine()
{
    deleteOwnedStates(m_states);
}

void BasicStateMachine::initialize(IRTTIObject* owner, const BasicStateMachine_Template* tpl)
{
    m_owner = owner;
    m_template = tpl;
    if (tpl == nullptr)
        return;
    for (const BasicState_Template* state : tpl->m_states)
    {
        if (state == nullptr || m_states.find(state->m_id.getId()) != m_states.end())
            continue;
        addState(state->m_id.getId(), state->m_id, state);
    }
}

void BasicStateMachine::addState(u32 id, const StringID&, const BasicState_Template* tpl)
{
    BasicState* made = createState(id, tpl);
    BasicState*& slot = m_states[id];
    if (slot != nullptr && slot != made && slot->m_owned)
        delete slot;
    slot = made;
}

BasicState* BasicStateMachine::createState(u32 id, const BasicState_Template* tpl)
{
    return allocState(&newBasicState, id, nullptr, this, tpl);
}

void BasicStateMachine::onParentLoaded()
{
    for (auto& entry : m_states)
        if (StateImplement* implement = entry.second != nullptr ? entry.second->getImplementCast() : nullptr)
            implement->beforeParentLoaded();
}

BasicState* BasicStateMachine::getState(u32 id) const
{
    if (m_currentRoot != nullptr && m_currentRoot->m_id == id)
        return m_currentRoot;
    if (m_currentImplement != nullptr)
        if (BasicState* found = m_currentImplement->getInternalState(id))
            return found;
    auto it = m_states.find(id);
    return it != m_states.end() ? it->second : nullptr;
}

bool BasicStateMachine::changeState(u32 id)
{
    if (m_changingToId != StringID::InvalidId)
    {
        m_queuedStateId = id;
        return false;
    }
    m_changingToId = id;
    BasicState* state = getState(id);
    bool refused = state == nullptr;
    for (StateImplement* at = m_currentImplement; !refused && at != nullptr; at = at->m_activeChild)
        refused = !at->onValidateStateChange(m_currentStateId, id);
    if (refused)
    {
        m_changingToId = StringID::InvalidId;
        return false;
    }

    BasicState* root = state;
    while (root->m_parent != nullptr)
        root = root->m_parent;
    if (!root->m_isImplement)
        root = nullptr;
    m_rootChanged = root != m_currentRoot;

    if (m_currentImplement != nullptr)
        m_currentImplement->beforeStateChange(state);

    m_previousState = m_currentState;
    m_previousStateId = m_currentStateId;
    m_currentStateId = id;
    m_currentState = state;
    state->reset();
    m_currentRoot = root;
    m_currentImplement = root != nullptr ? root->getImplementCast() : nullptr;
    if (m_currentImplement != nullptr && m_rootChanged)
        m_currentImplement->beforeStateChange(state);

    m_stateStartTime = systemTime();
    m_timeInState = 0.f;

    if (m_currentImplement != nullptr)
        m_currentImplement->afterStateChange(state);

    m_changingToId = StringID::InvalidId;
    m_stateChanged = true;
    m_rootChanged = false;

    if (m_queuedStateId == StringID::InvalidId)
        return true;
    const u32 queued = m_queuedStateId;
    m_queuedStateId = StringID::InvalidId;
    if (m_nestedChanges >= k_maxNestedChanges)
    {
        ZOR_LOG_WARNING("StateMachine: %u queued changes in a row; change to 0x%08X dropped", m_nestedChanges, queued);
        return false;
    }
    ++m_nestedChanges;
    changeState(queued);
    --m_nestedChanges;
    return false;
}

u32 BasicStateMachine::evaluateNextStateConditions(u32 stateId, u32 subStateId, bool apply)
{
    BasicState* state = getState(stateId);
    StateImplement* implement = state != nullptr ? state->getImplementCast() : nullptr;
    if (implement == nullptr)
        return StringID::InvalidId;
    auto it = implement->m_internalStates.find(subStateId);
    if (it == implement->m_internalStates.end() || it->second == nullptr)
        return StringID::InvalidId;
    BasicState* sub = it->second;
    StateImplement* evaluator = sub->getImplementCast();
    if (evaluator == nullptr)
        evaluator = sub->m_parent != nullptr ? sub->m_parent->getImplementCast() : nullptr;
    if (evaluator == nullptr)
        return StringID::InvalidId;
    const u32 next = evaluator->onEvaluateNextStateConditions(subStateId);
    if (next != StringID::InvalidId && apply)
        changeState(next);
    return next;
}

void BasicStateMachine::setCurStateFinished()
{
    if (m_currentState != nullptr)
        m_currentState->m_finished = true;
}

void BasicStateMachine::onEvent(Event* event)
{
    forChain(m_currentImplement, [event](StateImplement* at) { at->onEvent(event); });
}

void BasicStateMachine::update(f32 dt)
{
    internalUpdate(dt);
    internalPostUpdate(dt);
}

void BasicStateMachine::internalPostUpdate(f32)
{
    m_stateChanged = false;
}

void BasicStateMachine::internalUpdate(f32 dt)
{
    if (systemTime() > m_stateStartTime)
        m_timeInState += dt;
    if (m_currentState == nullptr)
        return;
    if (m_currentState->m_finished && m_currentState->m_nextStateId != StringID::InvalidId)
    {
        changeState(m_currentState->m_nextStateId);
        if (m_currentState == nullptr)
            return;
    }
    if (m_currentImplement == nullptr)
        return;
    for (u32 pass = 0; pass < k_maxCheckPasses; ++pass)
    {
        const u32 before = m_currentStateId;
        for (StateImplement* at = m_currentImplement; at != nullptr && m_currentStateId == before;
             at = at->m_activeChild)
            at->changeStateCheck(dt);
        if (m_currentStateId == before)
            break;
    }
    forChain(m_currentImplement, [dt](StateImplement* at) { at->update(dt); });
}

BasicState* WithAnimStateMachine::createState(u32 id, const BasicState_Template* tpl)
{
    return allocState(&newWithAnimState, id, nullptr, this, tpl);
}

bool WithAnimStateMachine::changeStateRestartAnim(u32 id)
{
    m_restartAnim = true;
    return changeState(id);
}

bool WithAnimStateMachine::changeState(u32 id)
{
    const bool secondChange = m_stateChanged;
    if (!BasicStateMachine::changeState(id))
    {
        m_restartAnim = false;
        return false;
    }
    m_animFinishedSignal = false;
    if (m_currentState == nullptr || m_animComponent == nullptr)
    {
        m_lastAnimState = nullptr;
        m_restartAnim = false;
        return true;
    }
    WithAnimState* anim =
        IRTTIObject::SafeDynamicCast<WithAnimState>(m_currentState, WithAnimState::GetClassCRCStatic());
    bool restart = true;
    if (m_lastAnimState != nullptr && !m_restartAnim && !secondChange && anim != nullptr && !anim->m_alwaysRestart)
        restart = anim->m_anim != m_lastAnimState->m_anim;
    if (m_lastAnimState != nullptr)
        m_animComponent->setInput(StringID(m_lastAnimState->m_id), 0u);
    m_animComponent->setInput(StringID(m_currentState->m_id), 1u);
    if (anim != nullptr)
    {
        anim->m_animToPlay = anim->m_anim;
        anim->m_restartAnim = restart;
        updateStateAnimation(anim, 0.f);
    }
    m_lastAnimState = anim;
    m_restartAnim = false;
    return true;
}

void WithAnimStateMachine::updateStateAnimation(WithAnimState* state, f32 dt)
{
    if (state == nullptr)
        return;
    WithAnimStateImplement* implement = animImplementOf(state);
    if (implement != nullptr)
        implement->chooseAnimation();
    state->startAnimation(m_animComponent, StringID(state->m_anim));
    if (implement != nullptr)
        implement->updateAnimation(dt);
}

void WithAnimStateMachine::internalUpdate(f32 dt)
{
    WithAnimState* anim = animStateOf(m_currentState);
    if (anim != nullptr && (anim->isCurAnimFinished() || anim->m_finished))
    {
        anim->m_finished = true;
        if (WithAnimStateImplement* implement = animImplementOf(anim))
            implement->changeStateCheckAnimFinished();
    }
    BasicStateMachine::internalUpdate(dt);
    updateStateAnimation(animStateOf(m_currentState), dt);
}
} // namespace ZOR
