#include "engine/events/EventFactory.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/Event.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/EventShow.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_eventFactory = nullptr;

template <typename T>
void registerEvent(ObjectFactory& factory)
{
    factory.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace

ObjectFactory* getEventFactory()
{
    return s_eventFactory;
}

void setEventFactory(ObjectFactory* factory)
{
    s_eventFactory = factory;
}

void registerEngineEventClasses(ObjectFactory& factory)
{
    registerEvent<Event>(factory);
    registerEvent<MultiEvent>(factory);
    registerEvent<EventTeleport>(factory);
    registerEvent<EventTrigger>(factory);
    registerEvent<EventTriggerTag>(factory);
    registerEvent<EventFlip>(factory);
    registerEvent<EventReset>(factory);
    registerEvent<EventChangeGfxMaskInfo>(factory);
    registerEvent<EventPlayAnim>(factory);
    registerEvent<EventActivateReflections>(factory);
    registerEvent<EventChangeBankId>(factory);
    registerEvent<EventChangePatch>(factory);
    registerEvent<EventPolylineChanged>(factory);
    registerEvent<EventActivateCheckpoint>(factory);
    registerEvent<EventTeleportToCheckpoint>(factory);
    registerEvent<EventSequenceActorPrepare>(factory);
    registerEvent<EventSequenceActorSaveZ>(factory);
    registerEvent<EventSequenceSpeedChange>(factory);
    registerEvent<EventSequenceActivatePlayers>(factory);
    registerEvent<EventSequenceActorActivate>(factory);
    registerEvent<EventSequenceActorReady>(factory);
    registerEvent<EventSequenceEnableTrack>(factory);
    registerEvent<EventSequenceFade>(factory);
    registerEvent<EventWaitForActor>(factory);
    registerEvent<EventEndWait>(factory);
    registerEvent<EventVideoCapture>(factory);
    registerEvent<EventDestroySpawned>(factory);
    registerEvent<EventPause>(factory);
    registerEvent<EventAddForce>(factory);
    registerEvent<EventSetSpeed>(factory);
    registerEvent<EventUnstick>(factory);
    registerEvent<EventStickDisable>(factory);
    registerEvent<EventAnimChanged>(factory);
    registerEvent<EventDie>(factory);
    registerEvent<EventRegisterCameraSubject>(factory);
    registerEvent<EventCameraShake>(factory);
    registerEvent<EventCameraIgnoreShake>(factory);
    registerEvent<EventPadRumbleStart>(factory);
    registerEvent<EventPadRumbleStop>(factory);
    registerEvent<EventSetFloatInput>(factory);
    registerEvent<EventSetUintInput>(factory);
    registerEvent<EventGeneric>(factory);
    registerEvent<EventUndelaySpawn>(factory);
    registerEvent<EventFluidCollisionPolylineChanged>(factory);
    registerEvent<EventAnimMod>(factory);
    registerEvent<EventTweeningFullReset>(factory);
    registerEvent<EventResetAfterFxAlpha>(factory);
    registerEvent<EventGoToMainMenu>(factory);
    registerEvent<EventPlayMovie>(factory);
    registerEvent<EventGhostOnLoaded>(factory);
    registerEvent<EventGhostOnSaving>(factory);
    registerEvent<EventGhostOnSaved>(factory);
    registerEvent<EventGhostTrigger>(factory);
    registerEvent<EventGhostHitTrigger>(factory);
    registerEvent<EventGhostOnRecordingFrame>(factory);
    registerEvent<EventGhostOnReadingFrame>(factory);
    registerEvent<EventTransformQuery>(factory);
    registerEvent<EventQueryPosition>(factory);
    registerEvent<EventFluidModifier>(factory);
    registerEvent<EventPlayerSession>(factory);
    registerEvent<EventGameProgression>(factory);
    registerEvent<EventViewport>(factory);
    registerEvent<EventTreeNodeActivationChange>(factory);
    registerEvent<EventMemorableMoment>(factory);
    registerEvent<EventChangeSubstitutionTemplateAnim>(factory);
    registerEvent<EventCreditsStart>(factory);
    registerEvent<EventCreditsDone>(factory);
    registerEvent<EventLevelVisited>(factory);
    registerEvent<EventStartSession>(factory);
    registerEvent<EventStopSession>(factory);
    registerEvent<EventEnterComicStrip>(factory);
    registerEvent<EventExitComicStrip>(factory);
    registerEvent<EventSocial>(factory);
    registerEvent<EventShare>(factory);
    registerEvent<EventControllerPlugin>(factory);
    registerEvent<EventPromotionPopUp>(factory);
    registerEvent<EventCrossPromotion>(factory);
    registerEvent<EventSetForeground>(factory);
    registerEvent<EventRatingPopUp>(factory);
    registerEvent<EventDisablePadCursor>(factory);
    registerEvent<EventSkipSequence>(factory);
    registerEvent<EventPauseMenu>(factory);
    registerEvent<EventQueryBackgroundBoxResizeAllowed>(factory);
    registerEvent<EventGroupAction>(factory);
    registerEvent<EventEnableShadow>(factory);
    registerEvent<EventSequenceChangeState>(factory);
}

void registerEngineHeldGameplayEventClasses(ObjectFactory& factory)
{
    registerEvent<EventViewportVisibility>(factory);
    registerEvent<EventShow>(factory);
    registerEvent<EventQueryPhysicsData>(factory);
    // The frame-updated notice of animated components (polylines and
    // platforms follow the new pose in it).
    registerEvent<EventAnimUpdated>(factory);
    // The shape query (water asks actors for their shape) and the collision
    // switch (friezes handle it); the polyline and water events that friezes
    // also handle are sent by code only and stay out.
    registerEvent<EventQueryPhysShape>(factory);
    registerEvent<EventDisableCollision>(factory);
    // The frame events of animation tracks and of 3D user properties; their
    // base AnimMarkerEvent stays out, as does the partition marker.
    registerEvent<AnimFXEvent>(factory);
    registerEvent<AnimAnimationEvent>(factory);
    registerEvent<AnimGameplayEvent>(factory);
    registerEvent<AnimPolylineEvent>(factory);
}

const ObjectFactory::ClassInfo* getEventClassInfo(u32 classId)
{
    return s_eventFactory ? s_eventFactory->getClassInfo(classId) : nullptr;
}

bool cloneEventInto(Event* prototype, Event* target)
{
    if (!prototype || !target || prototype->GetObjectClassCRC() != target->GetObjectClassCRC())
        return false;
    return BinaryClone<Event>(prototype, target, ESerialize_Data_Save, ESerialize_Data_Load);
}

Event* cloneEvent(Event* prototype)
{
    if (!prototype)
        return nullptr;
    Event* copy = static_cast<Event*>(prototype->CreateNewObject());
    if (!copy)
    {
        ZOR_LOG_ERROR("events: no copy of event class %s could be made", prototype->GetObjectClassName());
        return nullptr;
    }
    if (!cloneEventInto(prototype, copy))
    {
        ZOR_LOG_ERROR("events: copying an event of class %s failed", prototype->GetObjectClassName());
        delete copy;
        return nullptr;
    }
    return copy;
}
} // namespace ZOR
