#include "LKF/GPE/Breakable.h"

#include <cstdio>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"

namespace ZOR
{
namespace
{
// Hit bits that also need the hitter to stand no lower than a unit below.
constexpr u32 HeightCheckedBits = 4u | 8u;
constexpr f32 HitterHeightTolerance = 1.0f;

void copyEvents(const vector<Event*>& from, vector<Event*>& to)
{
    for (Event* event : from)
    {
        if (Event* copy = cloneEvent(event))
            to.push_back(copy);
    }
}

void deleteEvents(vector<Event*>& events)
{
    for (Event* event : events)
        delete event;
    events.clear();
}
} // namespace

// ---- one step

LKF_BreakableParams::LKF_BreakableParams(const LKF_BreakableParams& other)
    : m_hitType(other.m_hitType), m_anim(other.m_anim), m_cooldown(other.m_cooldown),
      m_cameraShake(other.m_cameraShake), m_padRumble(other.m_padRumble)
{
    copyEvents(other.m_events, m_events);
}

LKF_BreakableParams& LKF_BreakableParams::operator=(const LKF_BreakableParams& other)
{
    if (this == &other)
        return *this;
    clearEvents();
    m_hitType = other.m_hitType;
    m_anim = other.m_anim;
    m_cooldown = other.m_cooldown;
    m_cameraShake = other.m_cameraShake;
    m_padRumble = other.m_padRumble;
    copyEvents(other.m_events, m_events);
    return *this;
}

LKF_BreakableParams::~LKF_BreakableParams()
{
    clearEvents();
}

void LKF_BreakableParams::clearEvents()
{
    deleteEvents(m_events);
}

void LKF_BreakableParams::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("hitType", m_hitType);
        serializer->Serialize("anim", m_anim);
        serializer->Serialize("events", m_events, getEventFactory(), flags);
        serializer->Serialize("cooldown", m_cooldown);
        serializer->Serialize("cameraShake", m_cameraShake);
        serializer->Serialize("padRumble", m_padRumble);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_BreakableSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("steps", m_steps, flags);
        serializer->Serialize("repeatStep", m_repeatStep);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("stepIndex", m_stepIndex);
        serializer->Serialize("cooldownTimer", m_cooldownTimer);
    }
    serializer->endMeetsConditionFlags();
}

// ---- the component's data

LKF_Breakable::~LKF_Breakable() = default;

void LKF_Breakable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        // The flat description is never written back: what it stood for is
        // written as the sequences, so that cooked data keeps it.
        const bool writeConverted = !serializer->isReading() && m_sequences.empty();
        serializer->Serialize("sequences", writeConverted ? m_convertedSequences : m_sequences, flags);
        // The flat description of one sequence: read, converted at once and
        // never kept (written as an empty description).
        LKF_BreakableFlatDescription flat;
        flat.Serialize(serializer, flags);
        if (serializer->isReading() && m_convertedSequences.empty())
            convertFlatDescription(flat);

        serializer->Serialize("destroyActorWhenBroken", m_destroyActorWhenBroken);
        serializer->Serialize("animDestroyedAtCheckpoint", m_animDestroyedAtCheckpoint);
        if (serializer->isReading() && !m_animDestroyedAtCheckpoint.isValid())
        {
            if (!m_sequences.empty() && !m_sequences[0].m_steps.empty())
                m_animDestroyedAtCheckpoint = m_sequences[0].m_steps.back().m_anim;
            else if (!m_convertedSequences.empty() && !m_convertedSequences[0].m_steps.empty())
                m_animDestroyedAtCheckpoint = m_convertedSequences[0].m_steps.back().m_anim;
        }
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        serializer->Serialize("broken", m_broken);
    serializer->endMeetsConditionFlags();
}

void LKF_Breakable::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("broken", m_broken);
}

LKF_BreakableFlatDescription::~LKF_BreakableFlatDescription()
{
    for (Event* event : m_events)
        delete event;
    delete m_finalEvent;
    deleteEvents(m_finalEvents);
}

void LKF_BreakableFlatDescription::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("flatHitType", m_hitType);
    serializer->Serialize("flatHitCount", m_hitCount);
    static const char* const animNames[4] = {"flatAnim1", "flatAnim2", "flatAnim3", "flatAnim4"};
    static const char* const eventNames[4] = {"flatEvent1", "flatEvent2", "flatEvent3", "flatEvent4"};
    for (u32 i = 0; i < 4; ++i)
    {
        serializer->Serialize(animNames[i], m_anims[i]);
        serializer->SerializeObject(eventNames[i], m_events[i], getEventFactory(), flags);
    }
    serializer->Serialize("flatFinalAnim", m_finalAnim);
    serializer->SerializeObject("flatFinalEvent", m_finalEvent, getEventFactory(), flags);
    serializer->Serialize("flatFinalEvents", m_finalEvents, getEventFactory(), flags);
}

void LKF_Breakable::convertFlatDescription(const LKF_BreakableFlatDescription& flat)
{
    // The final events: the list, then the single final event.
    vector<Event*> finalEvents = flat.m_finalEvents;
    if (flat.m_finalEvent != nullptr)
        finalEvents.push_back(flat.m_finalEvent);
    if (flat.m_hitCount == 0)
    {
        fillInTable(flat.m_hitType, 1, flat.m_finalAnim, finalEvents, flat.m_anims, 4, flat.m_events, 4, false);
        return;
    }
    // Read before the component has its actor: the class names the owner.
    const i32 count =
        flat.m_hitCount < 0
            ? 1
            : static_cast<i32>(boundDataCount(
                  static_cast<u64>(flat.m_hitCount), MaxFlatHitCount,
                  m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName(), "flatHitCount"));
    i32 hitType = flat.m_hitType;
    if (hitType == 14)
    {
        // Explosions break at once; the strikes follow.
        fillInTable(2, 1, flat.m_finalAnim, finalEvents, flat.m_anims, 4, flat.m_events, 4, false);
        hitType = 12;
    }
    fillInTable(hitType, count, flat.m_finalAnim, finalEvents, flat.m_anims, 4, flat.m_events, 4, flat.m_hitCount < 0);
}

void LKF_Breakable::fillInTable(i32 hitType, i32 count, const StringID& finalAnim, const vector<Event*>& finalEvents,
                                const StringID* anims, u32 animCount, Event* const* stepEvents, u32 stepEventCount,
                                bool repeat)
{
    m_convertedSequences.push_back(LKF_BreakableSequence());
    LKF_BreakableSequence& sequence = m_convertedSequences.back();
    sequence.m_repeatStep = repeat;
    for (i32 k = 0; k < count; ++k)
    {
        sequence.m_steps.push_back(LKF_BreakableParams());
        LKF_BreakableParams& step = sequence.m_steps.back();
        step.m_hitType = hitType;
        if (k == count - 1)
        {
            step.m_anim = finalAnim;
            copyEvents(finalEvents, step.m_events);
        }
        else
        {
            const u32 index = static_cast<u32>(k);
            if (index < animCount)
                step.m_anim = anims[index];
            if (index < stepEventCount && stepEvents[index] != nullptr)
            {
                if (Event* copy = cloneEvent(stepEvents[index]))
                    step.m_events.push_back(copy);
            }
        }
    }
}

// ---- life cycle

void LKF_Breakable::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_phantomComponent = m_actor->GetComponent<PhantomComponent>();
    if (m_sequences.empty())
    {
        for (const LKF_BreakableSequence& sequence : m_convertedSequences)
            m_sequences.push_back(sequence);
    }
    if (!m_registered)
    {
        m_registered = true;
        m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Breakable::onStartDestroy(bool)
{
    if (m_registered && m_actor != nullptr)
    {
        m_registered = false;
        m_actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Breakable::onCheckpointLoaded()
{
    if (m_broken)
        m_restorePending = true;
}

void LKF_Breakable::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (!m_restorePending)
        return;
    setAnim(m_animDestroyedAtCheckpoint, false);
    disablePhantom();
    m_restorePending = false;
}

void LKF_Breakable::setAnim(const StringID& anim, bool restart)
{
    if (m_animComponent == nullptr)
        return;
    m_animComponent->setAnim(anim, 0xFFFFFFFFu, true, 0);
    if (restart)
        m_animComponent->resetCurTime();
}

void LKF_Breakable::disablePhantom()
{
    if (m_phantomComponent == nullptr)
        return;
    EventDisableCollision disable;
    disable.setDisable(true);
    m_phantomComponent->onEvent(&disable);
}

void LKF_Breakable::sendGenericToSelf(const StringID& id)
{
    if (m_actor == nullptr)
        return;
    EventGeneric generic;
    generic.setSender(m_actor->getRef());
    generic.setId(id);
    generic.setValue(false);
    m_actor->onEvent(&generic);
}

// ---- events

void LKF_Breakable::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
        onHit(*hit);
    else if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        if (generic->getId() == StringID(k_forcedBreak))
        {
            setAnim(m_animDestroyedAtCheckpoint, false);
            disablePhantom();
            m_broken = true;
        }
    }
    else if (event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
    {
        if (static_cast<const AnimGameplayEvent*>(event)->m_name.getId() == k_collisionOffMarker)
            disablePhantom();
    }
}

void LKF_Breakable::onHit(const LKF_EventHit& hit)
{
    if (m_broken || m_sequences.empty() || m_actor == nullptr)
        return;
    const u32 hitType = static_cast<u32>(hit.getHitType());
    for (LKF_BreakableSequence& sequence : m_sequences)
    {
        if (sequence.m_cooldownTimer > 0.0f || sequence.m_stepIndex >= sequence.m_steps.size())
            continue;
        const LKF_BreakableParams& step = sequence.m_steps[sequence.m_stepIndex];
        const u32 stepType = static_cast<u32>(step.m_hitType);
        if ((hitType & stepType) == 0 && !(hitType == 0 && stepType == 0))
            continue;
        if ((stepType & HeightCheckedBits) != 0)
        {
            const Actor* hitter = AIUtils::getActor(hit.getActivator());
            if (hitter == nullptr || hitter->get2DPos().y < m_actor->get2DPos().y - HitterHeightTolerance)
                continue;
        }
        // The step is taken: its events may change nothing of the step
        // itself, yet a copy keeps it whole whatever they do.
        const LKF_BreakableParams taken = step;
        if (!sequence.m_repeatStep)
            sequence.m_stepIndex += 1;
        const bool finished = sequence.m_stepIndex >= sequence.m_steps.size();
        if (finished)
            m_broken = true;
        setAnim(taken.m_anim, true);
        if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        {
            if (taken.m_cameraShake != 0)
                manager->camShake(taken.m_cameraShake);
            if (taken.m_padRumble != 0)
                manager->padRumble(taken.m_padRumble);
        }
        if (m_linkComponent != nullptr)
        {
            for (Event* event : taken.m_events)
            {
                event->setSender(m_actor->getRef());
                if (EventDelayHandler* delays = EventDelayHandler::s_instance)
                    delays->sendEventToChildren(m_linkComponent, event, false, false);
                else
                    m_linkComponent->sendEventToChildren(event, false);
            }
        }
        if (!finished)
        {
            sequence.m_cooldownTimer = taken.m_cooldown;
            char name[24];
            std::snprintf(name, sizeof(name), "HIT%u", sequence.m_repeatStep ? 1u : sequence.m_stepIndex);
            sendGenericToSelf(StringID(name));
        }
        else
            sendGenericToSelf(StringID(k_brokenEvent));
        return;
    }
}

void LKF_Breakable::Update(f32 dt)
{
    for (LKF_BreakableSequence& sequence : m_sequences)
    {
        if (sequence.m_cooldownTimer > 0.0f)
            sequence.m_cooldownTimer -= dt;
    }
    if (!m_broken || m_animComponent == nullptr || m_animComponent->getIsLooped() ||
        !m_animComponent->isAnimToPlayFinished())
        return;
    disablePhantom();
    if (m_destroyActorWhenBroken && m_actor != nullptr && !m_actor->hasStatus(Pickable::Status_DestructionRequested))
        AIUtils::destroyActor(m_actor);
}
} // namespace ZOR
