#include "gameplay/Components/AI/AdditionalBehaviorsComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
// ---- ExternBehaviorData_Template

void ExternBehaviorData_Template::NextBhvData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("previous", m_previous);
    serializer->Serialize("next", m_next);
}

void ExternBehaviorData_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("behavior", m_behavior, getAIBehaviorTemplateFactory(), flags);
    serializer->Serialize("dataName", m_dataName);
    serializer->Serialize("cuttableBy", m_cuttableBy, flags);
    serializer->Serialize("disablePhysics", m_disablePhysics);
    serializer->Serialize("nextBehaviors", m_nextBehaviors, flags);
    serializer->Serialize("defaultNextBehavior", m_defaultNextBehavior);
}

void ExternBehaviorData_Template::deleteBehavior()
{
    delete m_behavior;
    m_behavior = nullptr;
}

StringID ExternBehaviorData_Template::getName() const
{
    return m_behavior != nullptr ? m_behavior->m_name : m_dataName;
}

StringID ExternBehaviorData_Template::getNextBehavior(const StringID& previous, bool useDefault) const
{
    for (const NextBhvData& next : m_nextBehaviors)
        if (next.m_previous == previous)
            return next.m_next;
    if (useDefault && m_defaultNextBehavior.isValid())
        return m_defaultNextBehavior;
    return StringID(StringID::InvalidId);
}

// ---- AdditionalBehaviorsComponent_Template

AdditionalBehaviorsComponent_Template::~AdditionalBehaviorsComponent_Template()
{
    for (ExternBehaviorData_Template& entry : m_externBehaviors)
        entry.deleteBehavior();
}

void AdditionalBehaviorsComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("externBehaviors", m_externBehaviors, flags);
    serializer->Serialize("startBehavior", m_startBehavior);
    serializer->Serialize("triggerOnBehavior", m_triggerOnBehavior);
    serializer->Serialize("triggerOffBehavior", m_triggerOffBehavior);
    serializer->Serialize("keepPhysicsDisabled", m_keepPhysicsDisabled);
    serializer->Serialize("triggerUsesNextTable", m_triggerUsesNextTable);
}

// ---- AdditionalBehaviorsComponent

void AdditionalBehaviorsComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

const AdditionalBehaviorsComponent_Template* AdditionalBehaviorsComponent::getAdditionalTemplate() const
{
    return getTemplateAs<AdditionalBehaviorsComponent_Template>();
}

void AdditionalBehaviorsComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const AdditionalBehaviorsComponent_Template* tpl = getAdditionalTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_aiComponent = m_actor->GetComponent<AIComponent>();
    m_physComponent = m_actor->GetComponent<PhysComponent>();
    m_externData.clear();
    if (m_aiComponent != nullptr)
    {
        for (const ExternBehaviorData_Template& entry : tpl->m_externBehaviors)
        {
            ExternBehaviorData data;
            data.m_behavior =
                entry.m_behavior != nullptr ? m_aiComponent->createAndAddAiBehaviorExtern(entry.m_behavior) : nullptr;
            data.m_template = &entry;
            m_externData.push_back(data);
        }
    }
    m_actor->registerEvent(EventChangeExternBhvValidationQuery::GetClassCRCStatic(), this);
    if (tpl->m_triggerOnBehavior.isValid() || tpl->m_triggerOffBehavior.isValid())
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    if (tpl->m_startBehavior.isValid())
        changeBehaviorQuery(tpl->m_startBehavior, true);
    if (m_physComponent != nullptr && tpl->m_keepPhysicsDisabled)
        m_physComponent->setDisabled(true);
}

void AdditionalBehaviorsComponent::onCheckpointLoaded()
{
    const AdditionalBehaviorsComponent_Template* tpl = getAdditionalTemplate();
    if (tpl != nullptr && tpl->m_startBehavior.isValid())
        changeBehaviorQuery(tpl->m_startBehavior, true);
}

void AdditionalBehaviorsComponent::changeBehaviorQuery(const StringID& name, bool restart)
{
    if (m_aiComponent == nullptr || m_actor == nullptr)
        return;
    AIBehavior* current = m_aiComponent->getCurrentBehavior();
    EventChangeBehaviourQuery query;
    query.setBehaviorName(name);
    query.setForceRestart(restart);
    query.setChanged(false);
    m_actor->onEvent(&query);
    const AdditionalBehaviorsComponent_Template* tpl = getAdditionalTemplate();
    if (!query.getChanged() || m_physComponent == nullptr || tpl == nullptr || tpl->m_keepPhysicsDisabled)
        return;
    if (current != nullptr && current->isExtern() && current->getName() != name)
        restorePhysState(getBehaviorData(current->getName()));
    ExternBehaviorData* data = getBehaviorData(name);
    if (data == nullptr || data->m_template == nullptr)
        return;
    if (current != nullptr && current->getName() == data->m_template->getName())
        return;
    if (data->m_template->m_disablePhysics)
    {
        data->m_savedPhysDisabled = m_physComponent->getDisabled();
        m_physComponent->setDisabled(true);
    }
}

AdditionalBehaviorsComponent::ExternBehaviorData* AdditionalBehaviorsComponent::getBehaviorData(const StringID& name)
{
    for (ExternBehaviorData& data : m_externData)
        if (data.m_template != nullptr && data.m_template->getName() == name)
            return &data;
    return nullptr;
}

bool AdditionalBehaviorsComponent::isBehaviorCuttableBy(const StringID& current, const StringID& candidate)
{
    if (current == candidate)
        return true;
    return isBehaviorCuttableBy(getBehaviorData(current), candidate);
}

bool AdditionalBehaviorsComponent::isBehaviorCuttableBy(const ExternBehaviorData* data, const StringID& candidate)
{
    if (data == nullptr || data->m_template == nullptr || data->m_template->m_cuttableBy.empty())
        return true;
    if (!candidate.isValid())
        return false;
    for (const StringID& allowed : data->m_template->m_cuttableBy)
        if (allowed == candidate)
            return true;
    return false;
}

void AdditionalBehaviorsComponent::restorePhysState(ExternBehaviorData* data)
{
    const AdditionalBehaviorsComponent_Template* tpl = getAdditionalTemplate();
    if (data == nullptr || data->m_template == nullptr || tpl == nullptr || tpl->m_keepPhysicsDisabled ||
        m_physComponent == nullptr || !data->m_template->m_disablePhysics)
        return;
    m_physComponent->setDisabled(data->m_savedPhysDisabled);
}

void AdditionalBehaviorsComponent::processChangeExternBhvValidationQuery(EventChangeExternBhvValidationQuery* query)
{
    if (query == nullptr || m_aiComponent == nullptr)
        return;
    const AIBehavior* currentBehavior = m_aiComponent->getCurrentBehavior();
    const StringID current = currentBehavior != nullptr ? currentBehavior->getName() : StringID(StringID::InvalidId);
    if (query->getExternFinished())
        query->setValid(onBehaviorFinished(current, query->getBehaviorName(), false));
    else if (query->getExternFinishedFlagged())
        query->setValid(onBehaviorFinished(current, query->getBehaviorName(), true));
    else if (!m_switchingOnFinish)
        query->setValid(isBehaviorCuttableBy(current, query->getBehaviorName()));
}

bool AdditionalBehaviorsComponent::onBehaviorFinished(const StringID& finished, const StringID& previous,
                                                      bool interrupted)
{
    ExternBehaviorData* data = getBehaviorData(finished);
    if (data == nullptr || data->m_template == nullptr || m_aiComponent == nullptr)
        return true;
    // Without a previous behaviour the table is looked up by the invalid id.
    const AIBehavior* previousBehavior = m_aiComponent->getPreviousBehavior();
    const StringID previousName =
        previousBehavior != nullptr ? previousBehavior->getName() : StringID(StringID::InvalidId);
    const StringID next = data->m_template->getNextBehavior(previousName, !interrupted);
    if (!next.isValid())
    {
        restorePhysState(data);
        return isBehaviorCuttableBy(data, previous);
    }
    const AIBehavior* current = m_aiComponent->getCurrentBehavior();
    if (current == nullptr || current->getName() != next)
        restorePhysState(data);
    m_switchingOnFinish = true;
    changeBehaviorQuery(next, true);
    m_switchingOnFinish = false;
    return false;
}

void AdditionalBehaviorsComponent::processTrigger(bool activated)
{
    const AdditionalBehaviorsComponent_Template* tpl = getAdditionalTemplate();
    if (tpl == nullptr)
        return;
    if (!activated)
    {
        if (tpl->m_triggerOffBehavior.isValid())
            changeBehaviorQuery(tpl->m_triggerOffBehavior, true);
        return;
    }
    if (!tpl->m_triggerOnBehavior.isValid())
        return;
    StringID target = tpl->m_triggerOnBehavior;
    if (tpl->m_triggerUsesNextTable && m_aiComponent != nullptr && m_aiComponent->getCurrentBehavior() != nullptr &&
        m_aiComponent->getPreviousBehavior() != nullptr)
    {
        const ExternBehaviorData* data = getBehaviorData(m_aiComponent->getCurrentBehavior()->getName());
        if (data != nullptr && data->m_template != nullptr)
        {
            const StringID next =
                data->m_template->getNextBehavior(m_aiComponent->getPreviousBehavior()->getName(), false);
            if (next.isValid())
                target = next;
        }
    }
    changeBehaviorQuery(target, true);
}

void AdditionalBehaviorsComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventChangeExternBhvValidationQuery::GetClassCRCStatic()))
        processChangeExternBhvValidationQuery(static_cast<EventChangeExternBhvValidationQuery*>(event));
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        processTrigger(static_cast<const EventTrigger*>(event)->getActivated());
}
} // namespace ZOR
