#include "gameplay/Components/AI/SimpleAIComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

namespace ZOR
{
SimpleAIComponent_Template::~SimpleAIComponent_Template()
{
    delete m_receiveHitBehavior;
    m_receiveHitBehavior = nullptr;
    delete m_deathBehavior;
    m_deathBehavior = nullptr;
}

void SimpleAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GenericAIComponent_Template");
    GenericAIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GenericAIComponent_Template");
    serializer->SerializeObject("receiveHitBehavior", m_receiveHitBehavior, getAIBehaviorTemplateFactory(), flags);
    serializer->SerializeObject("deathBehavior", m_deathBehavior, getAIBehaviorTemplateFactory(), flags);
    serializer->Serialize("mode", m_mode);
}

void SimpleAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const auto* tpl = getTemplateAs<SimpleAIComponent_Template>();
    if (tpl != nullptr)
    {
        m_deathBehavior = createAiBehavior(tpl->m_deathBehavior);
        // A receive-hit template makes a receive-hit behaviour; anything else
        // is no hit reaction.
        AIBehavior* reaction = createAiBehavior(tpl->m_receiveHitBehavior);
        if (reaction != nullptr && reaction->IsClassCRC(AIReceiveHitBehavior::GetClassCRCStatic()))
            m_receiveHitBehavior = static_cast<AIReceiveHitBehavior*>(reaction);
    }
    if (m_actor != nullptr)
    {
        if (m_receiveHitBehavior != nullptr)
            m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventReset::GetClassCRCStatic(), this);
    }
    GenericAIComponent::onActorLoaded(hotReload);
}

void SimpleAIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    // Death is selected even while a sequence pauses the AI.
    if (m_health <= 0 && m_deathBehavior != nullptr && m_currentBehavior != m_deathBehavior)
        setBehavior(m_deathBehavior, false);
}

void SimpleAIComponent::onCheckpointLoaded()
{
    AIComponent::onCheckpointLoaded();
    setBehavior(m_defaultBehavior, false);
}

void SimpleAIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventReset::GetClassCRCStatic()))
        setBehavior(m_defaultBehavior, false);
    else if (m_receiveHitBehavior != nullptr && event->IsClassCRC(HitStim::GetClassCRCStatic()))
        processHit(static_cast<HitStim*>(event));
}

void SimpleAIComponent::processHit(HitStim* stim)
{
    if (stim == nullptr || m_actor == nullptr)
        return;
    if (m_currentBehavior == m_receiveHitBehavior || m_currentBehavior == m_deathBehavior)
        return;
    if (stim->getSender() == m_actor->getRef() || !AIUtils::isHit(stim, m_faction))
        return;
    // Any object that takes events hears of its successful hit, a frieze too.
    BaseObject* sender = stim->getSender().isValid() ? stim->getSender().getObject() : nullptr;
    if (sender != nullptr && sender->IsClassCRC(Pickable::GetClassCRCStatic()))
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        static_cast<Pickable*>(sender)->onEvent(&success);
    }
    setBehavior(m_receiveHitBehavior, false);
    m_receiveHitBehavior->setData(stim);
}

void SimpleAIComponent::onBehaviorFinished()
{
    AIComponent::onBehaviorFinished();
    if (m_currentBehavior != nullptr && m_currentBehavior == m_receiveHitBehavior)
        setBehavior(m_defaultBehavior, false);
}
} // namespace ZOR
