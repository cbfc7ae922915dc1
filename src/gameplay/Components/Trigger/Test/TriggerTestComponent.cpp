#include "gameplay/Components/Trigger/Test/TriggerTestComponent.h"

#include "core/archive/ArchiveCount.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/SequenceEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerTest.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
// The smallest record: an absent event's class id, the delay, the flag.
constexpr u32 MinRecordBytes = 12;
// A delay at most this counts as none for linked children.
constexpr f32 NoDelay = 0.00001f;

ObjectFactory* gameFactory(GameInterface::Factory index)
{
    GameInterface* game = Singletons::m_this != nullptr ? Singletons::m_this->m_gameInterface : nullptr;
    return game != nullptr ? game->getFactory(index) : nullptr;
}

// A polymorphic list read so that an element of a class its factory does
// not know is dropped (one log line each) instead of failing the read; such
// an element carries no fields the reader could skip, so the next element
// follows its class id. Writing, and serializers without class ids, take
// the common path.
template <class T>
void serializeKnownElements(CSerializerObject* serializer, const char* name, vector<T*, MemoryId::mId_Vector>& list,
                            ObjectFactory* factory, u32 flags)
{
    if (!serializer->isReading() || factory == nullptr || (serializer->getKindFlags() & ESerializerKind_ClassId) == 0)
    {
        serializer->Serialize(name, list, factory, flags);
        return;
    }
    for (T* element : list)
        delete element;
    list.clear();
    // Every element takes at least its class id.
    const u32 count = readRecordCount(*serializer, name, 4, "trigger list", "elements");
    for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
    {
        if (!serializer->OpenGroup(name, i))
            continue;
        StringID classId;
        serializer->SerializeFactoryClassNameStringID(classId);
        if (!serializer->hasFailed() && classId.getId() != CSerializerObject::NoObjectClassId)
        {
            T* element = factory->CreateObject<T>(classId.getId());
            if (element == nullptr)
            {
                ZOR_LOG_WARNING("[TriggerTestComponent] %s element %u: class 0x%08X not in \"%s\", dropped", name, i,
                                classId.getId(), factory->getName().cStr());
            }
            else
            {
                element->Serialize(serializer, flags);
                list.push_back(element);
            }
        }
        serializer->CloseGroup();
    }
}

// A private copy of a record (its event cloned through the binary
// serializer).
sEventData* cloneRecord(const sEventData& source)
{
    sEventData* copy = sEventData::CreateNewObjectStatic();
    if (copy == nullptr)
        return nullptr;
    copy->setDelay(source.getDelay());
    copy->setSendToSelf(source.getSendToSelf());
    if (source.getEvent() != nullptr)
        copy->setEvent(cloneEvent(source.getEvent()));
    return copy;
}

void appendClones(TriggerEventDataList& out, const TriggerEventDataList& source)
{
    for (const sEventData* record : source)
    {
        if (record == nullptr)
            continue;
        if (sEventData* copy = cloneRecord(*record))
            out.push_back(copy);
    }
}

template <typename T>
void deleteObjects(vector<T*, MemoryId::mId_Vector>& objects)
{
    for (T* object : objects)
        delete object;
    objects.clear();
}
} // namespace

void serializeEventDataList(CSerializerObject* serializer, const char* name, TriggerEventDataList& list, u32 flags)
{
    u32 count = list.size();
    if (serializer->isReading())
    {
        deleteEventDataList(list);
        count = readRecordCount(*serializer, name, MinRecordBytes, "trigger event list", "records");
        if (serializer->hasFailed())
            return;
        for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
        {
            sEventData* record = sEventData::CreateNewObjectStatic();
            if (record == nullptr)
            {
                serializer->setFailed("no memory for an event record");
                return;
            }
            record->Serialize(serializer, flags);
            list.push_back(record);
        }
        return;
    }
    serializer->WriteArrayCount(name, count);
    for (sEventData* record : list)
        record->Serialize(serializer, flags);
}

void deleteEventDataList(TriggerEventDataList& list)
{
    deleteObjects(list);
}

// ---- template

TriggerTestComponent_Template::~TriggerTestComponent_Template()
{
    deleteEventDataList(m_onActivateEvents);
    deleteEventDataList(m_onDeactivateEvents);
    deleteEventDataList(m_onPeriodEvents);
}

ActorComponent* TriggerTestComponent_Template::createComponent() const
{
    return TriggerTestComponent::CreateNewObjectStatic();
}

u32 TriggerTestComponent_Template::getComponentClassCRC() const
{
    return TriggerTestComponent::GetClassCRCStatic();
}

void TriggerTestComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializeEventDataList(serializer, "onActivateEvents", m_onActivateEvents, flags);
    serializeEventDataList(serializer, "onDeactivateEvents", m_onDeactivateEvents, flags);
    serializeEventDataList(serializer, "onPeriodEvents", m_onPeriodEvents, flags);
}

// ---- component

TriggerTestComponent::~TriggerTestComponent()
{
    deleteObjects(m_selections);
    deleteObjects(m_tests);
    deleteEventDataList(m_onActivateEvents);
    deleteEventDataList(m_onDeactivateEvents);
    deleteEventDataList(m_onPeriodEvents);
    deleteEventDataList(m_activateEvents);
    deleteEventDataList(m_deactivateEvents);
    deleteEventDataList(m_periodEvents);
}

void TriggerTestComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    const bool editable = (flags & ESerializeGroup_PropertyEdit) != 0;
    serializer->Serialize("forceActive", m_forceActive);
    if (!editable || !m_forceActive)
    {
        if (editable)
            serializer->SerializeEnum("activationMode", m_activationMode);
        serializeKnownElements(serializer, "selections", m_selections,
                               gameFactory(GameInterface::Factory_TriggerSelectionFactory), flags);
        if (!editable || m_selections.size() >= 2)
            serializer->SerializeEnum("selectionMode", m_selectionMode);
        serializeKnownElements(serializer, "tests", m_tests, gameFactory(GameInterface::Factory_TriggerTestFactory),
                               flags);
        if (!editable || m_tests.size() >= 2)
            serializer->SerializeEnum("testMode", m_testMode);
    }
    serializeEventDataList(serializer, "onActivateEvents", m_onActivateEvents, flags);
    serializeEventDataList(serializer, "onDeactivateEvents", m_onDeactivateEvents, flags);
    serializeEventDataList(serializer, "onPeriodEvents", m_onPeriodEvents, flags);
    // The period goes with a periodic list. The merged list exists only once
    // the component is finalized, so the lists it is made of count too: a
    // component read before that must expect the period its writer wrote.
    const bool periodic = !m_periodEvents.empty() || !m_onPeriodEvents.empty() ||
                          (getTemplate() != nullptr && !getTemplate()->m_onPeriodEvents.empty());
    if (!editable || periodic)
        serializer->Serialize("period", m_period);
}

void TriggerTestComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(EventSequenceFade::GetClassCRCStatic(), this);
}

void TriggerTestComponent::onFinalizeLoad()
{
    deleteEventDataList(m_activateEvents);
    deleteEventDataList(m_deactivateEvents);
    deleteEventDataList(m_periodEvents);
    if (const TriggerTestComponent_Template* tpl = getTemplate())
    {
        appendClones(m_activateEvents, tpl->m_onActivateEvents);
        appendClones(m_deactivateEvents, tpl->m_onDeactivateEvents);
        appendClones(m_periodEvents, tpl->m_onPeriodEvents);
    }
    appendClones(m_activateEvents, m_onActivateEvents);
    appendClones(m_deactivateEvents, m_onDeactivateEvents);
    appendClones(m_periodEvents, m_onPeriodEvents);
    m_finished = false;
}

void TriggerTestComponent::Update(f32 dt)
{
    if (m_finished)
        return;
    bool verdict = m_forceActive;
    if (!verdict)
    {
        TriggerActorList selected = updateSelection();
        verdict = testActivation(selected);
    }
    if (verdict != (m_isActive != 0))
    {
        m_isActive = verdict ? 1 : 0;
        m_periodTimer = 0.0f;
        if (verdict)
        {
            sendEvents(m_activateEvents, StringID(ActivateTag));
            if (m_activationMode == Activation_Once)
                m_finished = true;
        }
        else
        {
            sendEvents(m_deactivateEvents, StringID(DeactivateTag));
        }
        return;
    }
    if (!verdict)
        return;
    // Accumulated in single precision.
    m_periodTimer += dt;
    if (m_periodTimer >= m_period)
    {
        m_periodTimer = 0.0f;
        sendEvents(m_periodEvents, StringID(PeriodTag));
    }
}

TriggerActorList TriggerTestComponent::updateSelection()
{
    TriggerActorList result;
    if (m_selections.empty())
        return result;
    for (TriggerSelectionAbstract* selection : m_selections)
        selection->update(m_actor);
    if (m_selections.size() == 1)
        return m_selections[0]->getSelectedActors();
    if (m_selectionMode == Selection_Intersection)
    {
        for (const ActorRef& actor : m_selections[0]->selectedActors())
        {
            u32 found = 0;
            for (u32 i = 1; i < m_selections.size(); ++i)
                found += m_selections[i]->hasActor(actor) ? 1 : 0;
            if (found == m_selections.size() - 1)
                result.push_back(actor);
        }
        return result;
    }
    for (const TriggerSelectionAbstract* selection : m_selections)
    {
        for (const ActorRef& actor : selection->selectedActors())
        {
            bool present = false;
            for (const ActorRef& kept : result)
                present = present || kept == actor;
            if (!present)
                result.push_back(actor);
        }
    }
    return result;
}

void TriggerTestComponent::setActivator(const TriggerEventDataList& list, const ActorRef& activator)
{
    for (const sEventData* record : list)
    {
        if (record != nullptr && record->getEvent() != nullptr)
            record->getEvent()->setActivator(activator);
    }
}

bool TriggerTestComponent::testActivation(TriggerActorList& selected)
{
    if (selected.empty() || m_tests.empty())
    {
        if (m_activator.isValid())
        {
            setActivator(m_deactivateEvents, m_activator);
            m_activator = ActorRef();
        }
        return false;
    }
    u32 passed = 0;
    for (TriggerTestAbstract* test : m_tests)
    {
        if (test->test(selected))
            ++passed;
        else if (m_testMode == Test_StopAtFirstFailure)
            break;
    }
    if (passed == m_tests.size())
    {
        if (selected[0].isValid())
        {
            m_activator = selected[0];
            setActivator(m_activateEvents, m_activator);
            setActivator(m_periodEvents, m_activator);
        }
        return true;
    }
    setActivator(m_deactivateEvents, m_activator);
    m_activator = ActorRef();
    return false;
}

void TriggerTestComponent::sendEvents(const TriggerEventDataList& list, const StringID& tag)
{
    if (m_actor == nullptr)
        return;
    const LinkComponent* links = m_actor->GetComponent<LinkComponent>();
    EventDelayHandler* delays = EventDelayHandler::s_instance;
    for (const sEventData* record : list)
    {
        Event* event = record != nullptr ? record->getEvent() : nullptr;
        if (event == nullptr)
            continue;
        const f32 delay = record->getDelay();
        if (links != nullptr)
        {
            if (delays != nullptr)
            {
                if (delay > NoDelay)
                    delays->sendEventToChildren(links, event, tag, delay);
                else
                    delays->sendEventToChildren(links, event, tag, false);
            }
            else
            {
                const_cast<LinkComponent*>(links)->sendEventToChildren(event, tag);
            }
        }
        if (links == nullptr || record->getSendToSelf())
        {
            if (delays != nullptr)
                delays->sendEvent(m_actor, event, delay);
            else
                m_actor->onEvent(event);
        }
        event->setActivator(ActorRef());
    }
}

void TriggerTestComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const EventSequenceFade* fade =
        event != nullptr ? event->DynamicCast<EventSequenceFade>(EventSequenceFade::GetClassCRCStatic()) : nullptr;
    if (fade == nullptr || GameManager::s_instance == nullptr)
        return;
    if (fade->getFadeIn())
        GameManager::s_instance->startFadeIn(fade->getFadeName(), false);
    else
        GameManager::s_instance->startFadeOut(fade->getFadeName(), false);
}
} // namespace ZOR
