#include "LKF/Puzzle/PuzzleBrick.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/LinkManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
const StringID PuzzleBrickSequenceTag("SEQUENCE");
const StringID PuzzleBrickInvertTag("INVERT");

void serializePuzzleBrickMode(CSerializerObject* serializer, const char* name, u32& mode)
{
    i32 raw = static_cast<i32>(mode);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        serializer->SerializeEnumVar(0, "NoSolution");
        serializer->SerializeEnumVar(1, "AllPieces");
        serializer->SerializeEnumVar(2, "AnyPiece");
        serializer->SerializeEnumVar(3, "Sequence");
    }
    serializer->SerializeEnumEnd();
    mode = static_cast<u32>(raw);
}

void deletePuzzleBrickOwned(vector<Event*>& events)
{
    for (Event* event : events)
        delete event;
    events.clear();
}

void deletePuzzleBrickOwned(vector<EventSender*>& senders)
{
    for (EventSender* sender : senders)
        delete sender;
    senders.clear();
}
} // namespace

LKF_PuzzleBrick::~LKF_PuzzleBrick()
{
    deletePuzzleBrickOwned(m_onSolvedEvents);
    deletePuzzleBrickOwned(m_onUnsolvedEvents);
    deletePuzzleBrickOwned(m_goodStepSenders);
    deletePuzzleBrickOwned(m_wrongStepSenders);
    deletePuzzleBrickOwned(m_onSolvedSenders);
    deletePuzzleBrickOwned(m_onUnsolvedSenders);
}

void LKF_PuzzleBrick::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializePuzzleBrickMode(serializer, "mode", m_mode);
    serializer->Serialize("onSolvedEvents", m_onSolvedEvents, getEventFactory(), flags);
    serializer->Serialize("onUnsolvedEvents", m_onUnsolvedEvents, getEventFactory(), flags);
    EventSender::serializeList(serializer, "goodStepSenders", m_goodStepSenders, flags);
    EventSender::serializeList(serializer, "wrongStepSenders", m_wrongStepSenders, flags);
    EventSender::serializeList(serializer, "onSolvedSenders", m_onSolvedSenders, flags);
    EventSender::serializeList(serializer, "onUnsolvedSenders", m_onUnsolvedSenders, flags);
    serializer->Serialize("resetDelay", m_resetDelay);
    serializer->Serialize("alwaysActive", m_alwaysActive);
    serializer->Serialize("alwaysListen", m_alwaysListen);
    serializer->Serialize("sendEveryUpdate", m_sendEveryUpdate);
}

void LKF_PuzzleBrick::onFinalizeLoad()
{
    AIUtils::setAlwaysActive(m_actor, m_alwaysActive);
    m_solved = false;
    const ObjectRef self = m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef;
    for (Event* event : m_onSolvedEvents)
        if (event != nullptr)
            event->setSender(self);
    for (Event* event : m_onUnsolvedEvents)
        if (event != nullptr)
            event->setSender(self);
    for (vector<EventSender*>* list :
         {&m_goodStepSenders, &m_wrongStepSenders, &m_onSolvedSenders, &m_onUnsolvedSenders})
        for (EventSender* sender : *list)
            sender->init(m_actor, true);
    if (m_actor != nullptr)
        m_actor->registerEvent(LKF_PuzzleBrickEvent::GetClassCRCStatic(), this);
}

void LKF_PuzzleBrick::onStartDestroy(bool)
{
    m_pieces.clear();
    if (m_actor != nullptr)
        m_actor->unregisterEvent(LKF_PuzzleBrickEvent::GetClassCRCStatic(), this);
}

void LKF_PuzzleBrick::onBecomeActive()
{
    buildPieces();
}

void LKF_PuzzleBrick::buildPieces()
{
    m_pieces.clear();
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (m_linkComponent == nullptr || LinkManager::s_instance == nullptr)
        return;
    const LinkManager::ObjectRefList* parents = LinkManager::s_instance->getParents(m_actor->getRef());
    if (parents == nullptr)
        return;
    const auto pointsToBrick = [this](const LinkComponent& links, const LinkComponent::ChildEntry& entry)
    { return links.getChildObject(entry.m_path) == m_actor; };

    if (m_mode == Sequence)
    {
        // Keyed by the "SEQUENCE" value; a later piece with the same key
        // replaces the earlier one.
        std::vector<std::pair<u32, PuzzleBrickItem>> keyed;
        for (const ObjectRef& parentRef : *parents)
        {
            Actor* parent = AIUtils::getActor(parentRef);
            const LinkComponent* links = parent != nullptr ? parent->GetComponent<LinkComponent>() : nullptr;
            if (links == nullptr)
                continue;
            for (const LinkComponent::ChildEntry& entry : links->getChildren())
            {
                // The tag is written as a signed integer and ordered as an
                // unsigned one: a negative value sorts after every positive one.
                i32 written = 0;
                if (!entry.getTagValue(PuzzleBrickSequenceTag, written))
                    continue;
                const u32 key = static_cast<u32>(written);
                if (pointsToBrick(*links, entry))
                {
                    PuzzleBrickItem item;
                    item.actor = ActorRef(parentRef);
                    item.invert = entry.hasTag(PuzzleBrickInvertTag);
                    auto it = std::find_if(keyed.begin(), keyed.end(), [key](const auto& k) { return k.first == key; });
                    if (it != keyed.end())
                        it->second = item;
                    else
                        keyed.push_back(std::make_pair(key, item));
                }
                if (key >= 1)
                    break;
            }
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& k : keyed)
            m_pieces.push_back(k.second);
        return;
    }

    for (const ObjectRef& parentRef : *parents)
    {
        Actor* parent = AIUtils::getActor(parentRef);
        const LinkComponent* links = parent != nullptr ? parent->GetComponent<LinkComponent>() : nullptr;
        if (links == nullptr)
            continue;
        PuzzleBrickItem item;
        item.actor = ActorRef(parentRef);
        for (const LinkComponent::ChildEntry& entry : links->getChildren())
        {
            if (pointsToBrick(*links, entry))
            {
                item.invert = entry.hasTag(PuzzleBrickInvertTag);
                break;
            }
        }
        m_pieces.push_back(item);
    }
}

void LKF_PuzzleBrick::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(LKF_PuzzleBrickEvent::GetClassCRCStatic()))
        return;
    onPieceEvent(event->getSender(), static_cast<const LKF_PuzzleBrickEvent*>(event)->getActive());
}

void LKF_PuzzleBrick::onPieceEvent(const ObjectRef& sender, bool activated)
{
    if (!m_alwaysListen && (m_actor == nullptr || !m_actor->isEnabled()))
        return;
    auto changed = std::find_if(m_pieces.begin(), m_pieces.end(),
                                [&sender](const PuzzleBrickItem& piece) { return piece.actor == sender; });
    if (changed == m_pieces.end() || changed->active == activated)
        return;
    changed->active = activated;
    bool goodChange = changed->isRight();

    bool newSolved = false;
    u32 progress = 0;
    switch (m_mode)
    {
    case AllPieces:
        newSolved = std::all_of(m_pieces.begin(), m_pieces.end(), [](const PuzzleBrickItem& p) { return p.isRight(); });
        progress = static_cast<u32>(
            std::count_if(m_pieces.begin(), m_pieces.end(), [](const PuzzleBrickItem& p) { return p.isRight(); }));
        break;
    case AnyPiece:
        newSolved = std::any_of(m_pieces.begin(), m_pieces.end(), [](const PuzzleBrickItem& p) { return p.isRight(); });
        break;
    case Sequence:
    {
        bool wrongSeen = false;
        bool broken = false;
        for (const PuzzleBrickItem& piece : m_pieces)
        {
            if (!piece.isRight())
                wrongSeen = true;
            else if (wrongSeen)
                broken = true;
            else
                ++progress;
        }
        newSolved = !wrongSeen;
        if (broken)
        {
            progress = 0;
            goodChange = false;
            if (m_resetDelay > 0.0f)
                m_resetTimer = m_resetDelay;
            else
                ResetSequence(false);
        }
        break;
    }
    default:
        break;
    }

    if (newSolved == m_solved)
    {
        const vector<EventSender*>& list =
            goodChange && !m_goodStepSenders.empty() ? m_goodStepSenders : m_wrongStepSenders;
        if (list.empty())
            return;
        const u32 index = std::min<u32>(progress > 0 ? progress - 1 : 0, list.size() - 1);
        list[index]->sendEvent(nullptr, false);
        return;
    }
    m_solved = newSolved;
    sendToChildren(m_solved ? m_onSolvedEvents : m_onUnsolvedEvents);
    for (EventSender* sender : m_solved ? m_onSolvedSenders : m_onUnsolvedSenders)
        sender->sendEvent(nullptr, false);
}

void LKF_PuzzleBrick::sendToChildren(const vector<Event*>& events)
{
    if (m_linkComponent == nullptr)
        return;
    for (Event* event : events)
    {
        if (event == nullptr)
            continue;
        if (EventDelayHandler* delays = EventDelayHandler::s_instance)
            delays->sendEventToChildren(m_linkComponent, event, false, false);
        else
            m_linkComponent->sendEventToChildren(event, false);
    }
}

void LKF_PuzzleBrick::ResetSequence(bool keepFirst)
{
    for (size_t i = keepFirst ? 1 : 0; i < m_pieces.size(); ++i)
    {
        PuzzleBrickItem& piece = m_pieces[i];
        if (Actor* actor = AIUtils::getActor(piece.actor))
        {
            LKF_EventReset reset;
            if (m_actor != nullptr)
                reset.setSender(m_actor->getRef());
            actor->onEvent(&reset);
        }
        piece.active = false;
    }
}

void LKF_PuzzleBrick::Update(f32 dt)
{
    if (m_resetDelay != 0.0f && m_resetTimer > 0.0f)
    {
        m_resetTimer -= dt;
        if (m_resetTimer <= 0.0f)
        {
            m_resetTimer = 0.0f;
            ResetSequence(false);
        }
    }
    if (m_sendEveryUpdate)
        sendToChildren(m_solved ? m_onSolvedEvents : m_onUnsolvedEvents);
}
} // namespace ZOR
