#include "gameplay/AI/BTs/BTActionActorListenEventSetFact.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionActorListenEventSetFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("fact", m_fact);
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
    serializer->Serialize("value", m_value);
    serializer->SerializeEnum("type", m_type);
}

BTNode* BTActionActorListenEventSetFact_Template::createBTNode() const
{
    return BTActionActorListenEventSetFact::CreateNewObjectStatic();
}

u32 BTActionActorListenEventSetFact_Template::getBTNodeClassName() const
{
    return BTActionActorListenEventSetFact::GetClassCRCStatic();
}

bool BTActionActorListenEventSetFact_Template::onTemplateLoaded(bool hotReload,
                                                                const BehaviorTree_Template* treeTemplate,
                                                                const Actor_Template* actorTemplate)
{
    const bool loaded = BTAction_Template::onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
    if (!(m_fact.isValid() && m_event != nullptr && isWritableBTFactType(m_type)))
        ZOR_LOG_WARNING("behaviour tree: BTActionActorListenEventSetFact node 0x%08X writes nothing: no fact name, no "
                        "event or fact type %u cannot be written",
                        getName().getId(), m_type);
    return loaded;
}

void BTActionActorListenEventSetFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
    // The slot of the event the node would carry; it stays empty.
    Event* none = nullptr;
    serializer->SerializeObject("event", none, getEventFactory(), flags);
}

BTActionActorListenEventSetFact_Template::~BTActionActorListenEventSetFact_Template()
{
    delete m_event;
}

BTActionActorListenEventSetFact::~BTActionActorListenEventSetFact()
{
    unregister();
}

bool BTActionActorListenEventSetFact::validate(Actor*) const
{
    return false;
}

bool BTActionActorListenEventSetFact::decide(f32)
{
    return m_tree != nullptr && m_tree->getActor() != nullptr;
}

void BTActionActorListenEventSetFact::onActivate()
{
    testEvent();
}

bool BTActionActorListenEventSetFact::update(f32)
{
    testEvent();
    return false;
}

void BTActionActorListenEventSetFact::onDeactivate()
{
    unregister();
}

void BTActionActorListenEventSetFact::testEvent()
{
    const BTActionActorListenEventSetFact_Template* t = ownTemplate();
    Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (actor == nullptr || t == nullptr || t->m_event == nullptr || m_registered)
        return;
    m_tree->getBlackboard().removeFact(t->m_fact);
    actor->registerEvent(t->m_event->GetObjectClassCRC(), this);
    m_registered = true;
}

void BTActionActorListenEventSetFact::unregister()
{
    if (!m_registered)
        return;
    m_registered = false;
    const BTActionActorListenEventSetFact_Template* t = ownTemplate();
    Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (actor == nullptr || t == nullptr || t->m_event == nullptr)
        return;
    const u32 classId = t->m_event->GetObjectClassCRC();
    if (actor->isEventRegistered(classId, this))
        actor->unregisterEvent(classId, this);
}

void BTActionActorListenEventSetFact::onEvent(Event* event)
{
    const BTActionActorListenEventSetFact_Template* t = ownTemplate();
    if (event == nullptr || t == nullptr || m_tree == nullptr)
        return;
    const u32 generic = EventGeneric::GetClassCRCStatic();
    if (t->m_event != nullptr && event->IsClassCRC(generic) && t->m_event->IsClassCRC(generic) &&
        static_cast<const EventGeneric*>(event)->getId() != static_cast<const EventGeneric*>(t->m_event)->getId())
        return;
    // A type that cannot be written is reported once, at template load.
    static_cast<void>(writeBTTypedFact(m_tree->getBlackboard(), t->m_fact, t->m_value, t->m_type, m_tree->getActor()));
}
} // namespace ZOR
