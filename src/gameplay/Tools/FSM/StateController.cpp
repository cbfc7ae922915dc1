#include "gameplay/Tools/FSM/StateController.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Tools/FSM/State.h"

namespace ZOR
{
namespace
{
// Asks whether a runaway chain should stop; without a system adapter the
// default answer (stop) holds.
ZOR_MESSAGEBOX_RESULT askRunawayChain()
{
    SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::m_this->m_systemAdapter : nullptr;
    if (system == nullptr)
        return ZOR_MESSAGEBOX_RESULT_OK;
    return system->messageBox("Prevent Crash", "StateController::updateCurrentState infinite", 3,
                              ZOR_MESSAGEBOX_RESULT_OK, false);
}
} // namespace

bool& stateControllerMessageShown()
{
    static bool alreadyDisplay = false;
    return alreadyDisplay;
}

i32 StateController::indexOf(const State* state) const
{
    for (u32 i = 0; i < m_states.size(); ++i)
        if (m_states[i] == state)
            return static_cast<i32>(i);
    return -1;
}

void StateController::onEvent(Event* event)
{
    if (m_currentState != nullptr)
        m_currentState->onEvent(event);
}

void StateController::init(Actor* actor)
{
    if (actor != nullptr)
    {
        m_physComponent = actor->GetComponent<StickToPolylinePhysComponent>();
        m_animComponent = actor->GetComponent<AnimatedComponent>();
        m_fxController = actor->GetComponent<FXControllerComponent>();
        m_fxBank = actor->GetComponent<FxBankComponent>();
        m_sound = actor->GetComponent<SoundComponent>();
        m_phantomDetector = actor->GetComponent<PhantomDetectorComponent>();
        m_phantom = actor->GetComponent<PhantomComponent>();
    }
    if (m_physComponent != nullptr)
        m_physComponent->setFlag(0xE00u, true);
    for (State* state : m_states)
        if (state != nullptr)
            state->init(this, actor, m_animComponent, m_physComponent, m_fxController);
}

void StateController::changeState(State* next)
{
    m_previousState = m_currentState;
    m_nextState = next;
    m_nextStateIndex = indexOf(next);
    m_previousStateIndex = m_currentStateIndex;
    if (m_currentState != nullptr)
        m_currentState->onExit();
    m_currentState = next;
    if (next != nullptr)
    {
        next->onEnter();
        m_currentStateIndex = indexOf(m_currentState);
    }
    m_stateChanged = true;
}

void StateController::changeState(u32 index)
{
    if (index >= m_states.size())
    {
        ZOR_LOG_WARNING("StateController: state index %u past the list of %u", index,
                        static_cast<u32>(m_states.size()));
        return;
    }
    changeState(m_states[index]);
}

bool StateController::changeState(StringID classId)
{
    for (State* state : m_states)
    {
        if (state != nullptr && state->IsClassCRC(classId.getId()))
        {
            changeState(state);
            return m_stateChanged;
        }
    }
    return false;
}

void StateController::update(f32 dt)
{
    if (m_pendingStateIndex < m_states.size())
    {
        changeState(m_pendingStateIndex);
        m_pendingStateIndex = 0xFFFFFFFFu;
    }
    updateCurrentState(dt);
}

void StateController::updateCurrentState(f32 dt)
{
    if (m_currentState == nullptr)
    {
        m_stateChanged = false;
        return;
    }
    u32 count = 1;
    while (m_currentState->checkStateChange(dt))
    {
        if (count >= k_maxTransitions)
        {
            bool& shown = stateControllerMessageShown();
            // Once the message has been answered, a later runaway chain is
            // cut at the cap without asking again.
            if (shown)
                break;
            if (askRunawayChain() == ZOR_MESSAGEBOX_RESULT_OK)
            {
                shown = true;
                break;
            }
        }
        ++count;
        if (m_currentState == nullptr)
        {
            m_stateChanged = false;
            return;
        }
    }
    // A chain cut at the cap (or a state that cleared the state and still
    // answered false) can leave no current state: there is nothing to update.
    if (m_currentState != nullptr)
        m_currentState->update(dt);
    if (m_currentState != nullptr)
        m_currentState->updateEnd(dt);
    m_stateChanged = false;
}

void StateActionController::onEvent(Event* event)
{
    StateController::onEvent(event);
    if (m_currentAction != nullptr)
        m_currentAction->onEvent(event);
}

void StateActionController::init(Actor* actor)
{
    StateController::init(actor);
    for (State* action : m_actions)
        if (action != nullptr)
            action->init(this, actor, m_animComponent, m_physComponent, m_fxController);
}

void StateActionController::update(f32 dt)
{
    StateController::update(dt);
    if (m_currentAction == nullptr)
        return;
    m_currentAction->checkStateChange(dt);
    if (m_currentAction != nullptr)
        m_currentAction->update(dt);
    if (m_currentAction != nullptr)
        m_currentAction->updateEnd(dt);
}

bool StateActionController::changeAction(State* next)
{
    m_previousAction = m_currentAction;
    m_nextAction = next;
    if (m_currentAction != nullptr)
        m_currentAction->onExit();
    m_currentAction = next;
    if (next != nullptr)
        next->onEnter();
    m_nextAction = nullptr;
    return true;
}
} // namespace ZOR
