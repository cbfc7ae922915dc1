#include "gameplay/GameplayEvents.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/events/EventFactory.h"
#include "gameplay/GameplayStims.h"

#include <cstring>

namespace ZOR
{
namespace
{
template <typename... T>
void registerAll(ObjectFactory& factory)
{
    (factory.RegisterObject<T>(T::GetClassCRCStatic()), ...);
}
} // namespace

void registerGameplayEventClasses(ObjectFactory& factory)
{
    // EventSwiming, EventSwimingPlouf and EventMapRestart are built by code
    // only.
    registerAll<GamePlayFXEvent, EventHanging, EventHangUpdate, EventStickOnPolyline, EventStickOnPolylineChangeEdge,
                EventStickOnPolylineUpdate, EventBlockedByPolyline, EventPolylineBlockingContact, EventRopeSwingImpulse,
                EventDetach, EventQueryCanStickOrCollide, EventCollide, EventPhysicsUpdated, EventCrushed>(factory);
    registerAll<EventInteractionQuery, EventTrail, EventQueryIsDead, EventQueryIsCaught, EventSuspendTweening,
                EventHitSuccessful, EventHitReceived, EventNoHit, EventForceOnActor, EventForceTransfer>(factory);
    registerAll<EventStartDialog, EventInstructionDialog, EventInstructionDialogIsFinish, EventBreakDialog,
                EventEndDialog, EventQueryReadyForDialog, EventAccelDialog, EventQueryAnchorTransform, EventDRCInteract,
                EventRequestDRCInteract, EventDRCTapped, EventDRCHold, EventDRCSwiped, EventDRCSwipeEnd,
                EventDRCReleased>(factory);
    registerAll<EventPlayerActivationChanged, EventPlayerIndexChange, EventPlayerControllerIdChange,
                EventPlayerModeChanged, EventCheckpointReached, EventRevertToLastCheckpoint, EventResetAllState,
                EventLockPlayers, EventHidePlayers>(factory);
    registerAll<EventSetTarget, EventSetTargetPos, EventDead, EventBouncedOnPolyline, EventQueryBlocksHits,
                EventQueryResetHitDelay, EventChangeBehaviourQuery, EventChangeExternBhvValidationQuery,
                EventSetupBezier, EventVirtualLinkBroadcast, EventDisableDRCInteraction, EventQueryCanZoomOnTarget,
                EventForceStickOnEdge, EventQueryWaterInfluence, EventTimedSpawnerDataSet, EventSpawn,
                EventSpawnCommand, EventQueryIsSprinting, EventSetOriginalSender>(factory);
    registerAll<EventGetPolylineConstrainedPosition, EventSequenceSetPlayerPos, EventGetActorPlugInterface,
                EventQueryGetBounceMultiplier, EventTapInteraction, EventQueryPlayerInGameInfo, EventTutoSuccess,
                EventPlayFX, EventQueryIsPlayingFX, EventRegisterInCameraID, EventLockCameraRegister,
                EventCheckpointTriggerSequence, EventActivate, EventQueryDRCInteractPosition, EventAddSoftCollForce,
                EventLoadMap, EventCarryFluidRelease>(factory);
    registerAll<EventDigging, EventDiggingGeneration, EventDestroyRequest, EventConvertRoot, EventLAN_GPE,
                EventBreakableBreak, EventBreakableQuery, EventAddForceBone, EventReleaseRope, EventQueryRopeCut,
                EventBindRope, EventCutRope, EventSetText, EventChangeClimbingPolyine, EventCustomStateSetup,
                EventCustomStateCheck, GridFluidDensityRequest, GridFluidDensityResult, UIElementDisplay,
                InputFrameData>(factory);
    registerAll<EventStim, HitStim, DRCStim, WindStim, SolidStim, EventStimNotify>(factory);
}

void EventStickOnPolyline::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_isSticked);
    serializer->Serialize(nullptr, m_speed);
    serializer->Serialize(nullptr, m_polyline);
}

void EventCrushed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_crushMode, 3);
    serializer->Serialize(nullptr, m_crushDir);
    serializer->Serialize(nullptr, m_crushPos);
    serializer->Serialize(nullptr, m_crushFlag);
    serializer->Serialize(nullptr, m_crushScale);
}

void EventNoHit::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_noHit);
}

void EventInstructionDialog::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    m_text.Serialize(serializer, flags);
    serializer->Serialize(nullptr, m_mood);
    serializer->Serialize(nullptr, m_textSize);
    serializer->Serialize(nullptr, m_offset);
    serializer->Serialize(nullptr, m_minLineTime);
    serializer->Serialize(nullptr, m_scale);
}

void EventPlayerModeChanged::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("EventTrigger");
    EventTrigger::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("EventTrigger");
    serializer->Serialize(nullptr, m_gameMode);
}

void EventLockPlayers::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_lock);
    serializer->Serialize(nullptr, m_deactivateActors);
    serializer->Serialize(nullptr, m_lockInputs);
    serializer->Serialize(nullptr, m_inputLockOption);
}

void EventHidePlayers::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_hide);
    serializer->Serialize(nullptr, m_hideOption);
}

void EventChangeBehaviourQuery::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_behaviorName);
}

void EventTimedSpawnerDataSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_initialDelay);
    serializer->Serialize(nullptr, m_spawnPeriod);
    serializer->Serialize(nullptr, m_spawnsPerBurst);
    serializer->Serialize(nullptr, m_burstCount);
    serializer->Serialize(nullptr, m_burstDelay);
}

void EventSpawn::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_pattern, 3);
    serializer->Serialize(nullptr, m_cycleCount);
    serializer->Serialize(nullptr, m_startDelay);
    serializer->Serialize(nullptr, m_groupDelay);
    serializer->Serialize(nullptr, m_hasActivator);
    if (m_hasActivator)
        serializer->Serialize(nullptr, m_activator);
}

void EventSpawnCommand::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_command, 5);
    // Only the pause command carries its time: reading it for another
    // command would take the next object's bytes.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable) && m_command == Command_Pause)
        serializer->Serialize(nullptr, m_pauseTime);
    serializer->endMeetsConditionFlags();
}

namespace
{
// The "unset" ratio of the constructors: every bit set.
f32 allBitsSet()
{
    const u32 bits = 0xFFFFFFFFu;
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

EventGetPolylineConstrainedPosition::EventGetPolylineConstrainedPosition() : m_edgeRatio(allBitsSet()) {}

void EventSequenceSetPlayerPos::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_targetPath);
    serializer->Serialize(nullptr, m_playerIndex);
    serializer->Serialize(nullptr, m_playerMode);
    serializer->Serialize(nullptr, m_subtractAnimOffset);
}

void EventQueryDRCInteractPosition::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_position);
}

void EventLoadMap::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_map);
}

void EventLAN_GPE::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_elementId);
}

void EventBreakableBreak::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_doBreak);
    serializer->Serialize(nullptr, m_immediate);
}

void EventSetText::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    m_text.Serialize(serializer, flags);
}

EventChangeClimbingPolyine::EventChangeClimbingPolyine() : m_edgeRatio(allBitsSet()) {}

u32 EventCustomStateSetup::getEventIndex(u32 id) const
{
    for (u32 i = 0; i < m_components.size(); ++i)
    {
        if (m_components[i].id == id)
            return i;
    }
    return 0xFFFFFFFFu;
}

void UIElementDisplay::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_elementId);
    serializer->Serialize(nullptr, m_display);
}

void InputFrameData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_frameIndex);
    serializer->Serialize(nullptr, m_inputValue);
}

sEventData::~sEventData()
{
    delete m_event;
}

void sEventData::setEvent(Event* event)
{
    if (event != m_event)
        delete m_event;
    m_event = event;
}

void sEventData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
    serializer->Serialize(nullptr, m_delay);
    serializer->Serialize(nullptr, m_sendToSelf);
}
} // namespace ZOR
