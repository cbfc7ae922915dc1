#include "gameplay/AI/Behaviors/AIBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_aiBehaviorTemplateFactory = nullptr;
} // namespace

ObjectFactory* getAIBehaviorTemplateFactory()
{
    return s_aiBehaviorTemplateFactory;
}

void setAIBehaviorTemplateFactory(ObjectFactory* factory)
{
    s_aiBehaviorTemplateFactory = factory;
}

// ---- TemplateAIBehavior

void TemplateAIBehavior::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
}

// ---- AIBehavior

void AIBehavior::SerializeImpl(CSerializerObject*, u32) {}

AIBehavior::~AIBehavior()
{
    deleteActions();
}

void AIBehavior::deleteActions()
{
    m_currentAction = nullptr;
    for (AIAction*& action : m_actions)
    {
        delete action;
        action = nullptr;
    }
    m_actions.clear();
}

StringID AIBehavior::getName() const
{
    return m_template != nullptr ? m_template->m_name : StringID(StringID::InvalidId);
}

void AIBehavior::init(Actor* actor, AIComponent* component)
{
    m_actor = actor;
    m_aiComponent = component;
    if (m_actor != nullptr)
    {
        m_animLightComponent = m_actor->GetComponent<AnimLightComponent>();
        m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
        m_fxController = m_actor->GetComponent<FXControllerComponent>();
        m_soundComponent = m_actor->GetComponent<SoundComponent>();
    }
    onActorLoaded(Pickable::HotReloadType_Default);
    for (AIAction* action : m_actions)
        if (action != nullptr)
            action->init(m_actor, m_aiComponent, this);
}

AIAction* AIBehavior::createAiAction(const AIAction_Template* actionTemplate)
{
    if (actionTemplate == nullptr)
        return nullptr;
    AIAction* action = actionTemplate->createAIAction();
    if (action == nullptr)
        return nullptr;
    m_actions.push_back(action);
    action->setTemplate(actionTemplate);
    return action;
}

void AIBehavior::setAction(AIAction* action, bool restart)
{
    if (action == nullptr || (action == m_currentAction && !restart))
        return;
    if (m_currentAction != nullptr)
        m_currentAction->onDeactivate();
    m_currentAction = action;
    if (m_aiComponent != nullptr)
        m_aiComponent->computeRandomAnimNumber();
    action->onActivate();
}

void AIBehavior::finishBehavior()
{
    if (m_aiComponent != nullptr)
        m_aiComponent->onBehaviorFinished();
}

void AIBehavior::validate(bool& ok)
{
    for (AIAction* action : m_actions)
        if (action != nullptr)
            action->validate(ok);
}

void AIBehavior::onResourceReady()
{
    for (AIAction* action : m_actions)
        if (action != nullptr)
            action->onResourceReady();
}

void AIBehavior::onActorBecomeActive()
{
    if (m_currentAction != nullptr)
        m_currentAction->onActorBecomeActive();
}

void AIBehavior::onActorBecomeInactive()
{
    if (m_currentAction != nullptr)
        m_currentAction->onActorBecomeInactive();
}

void AIBehavior::onForceMove()
{
    if (m_currentAction != nullptr)
        m_currentAction->onForceMove();
}

void AIBehavior::onFinalizeLoad()
{
    for (AIAction* action : m_actions)
        if (action != nullptr)
            action->onFinalizeLoad();
}

void AIBehavior::update(f32 dt)
{
    if (m_currentAction != nullptr)
        m_currentAction->update(dt);
}

void AIBehavior::onEvent(Event* event)
{
    if (event != nullptr && event->IsClassCRC(EventSetOriginalSender::GetClassCRCStatic()))
    {
        for (AIAction* action : m_actions)
            if (action != nullptr)
                action->onEvent(event);
        return;
    }
    if (m_currentAction != nullptr)
        m_currentAction->onEvent(event);
}

void AIBehavior::updateAnimInputs()
{
    if (m_currentAction != nullptr)
        m_currentAction->updateAnimInputs();
}

void AIBehavior::updateSoundInputs()
{
    if (m_currentAction != nullptr)
        m_currentAction->updateSoundInputs();
}

void AIBehavior::updateFxInputs()
{
    if (m_currentAction != nullptr)
        m_currentAction->updateFxInputs();
}

void AIBehavior::onDeactivate()
{
    if (m_currentAction != nullptr)
        m_currentAction->onDeactivate();
    m_currentAction = nullptr;
}

void AIBehavior::onStartDestroy()
{
    for (AIAction* action : m_actions)
        if (action != nullptr)
            action->onStartDestroy();
}

void AIBehavior::onActorClearComponents()
{
    m_currentAction = nullptr;
    for (AIAction*& action : m_actions)
    {
        if (action == nullptr)
            continue;
        action->onActorClearComponents();
        delete action;
        action = nullptr;
    }
    m_actions.clear();
}
} // namespace ZOR
