#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/GameplayEventField.h"

#include <cfloat>

// The gameplay library's event catalogue: the payloads its components
// exchange (polyline contact, hanging, swimming, physics queries, ...). An
// event holds no behaviour; its class, its fields and their defaults are its
// meaning. Query events are sent with their defaults and the receiver writes
// its answer into the answer fields; a receiver that does not handle one
// leaves the defaults, which then are the answer.
//
// Payload (SerializeImpl): the "Event" group with the base part, then the
// serialized fields of the class in the order each class's comment gives;
// classes whose comment names none serialize only the base part.

namespace ZOR
{
class Actor;
class ActorPlugInterface;
class AIBehavior;
class FXControllerComponent;
class ObjectFactory;
class Player;

// Registers the event classes of this library (the event and stim classes
// that cooked data may name) in an event factory or a staging factory.
void registerGameplayEventClasses(ObjectFactory& factory);

constexpr u32 k_noEdge = 0xFFFFFFFFu;

// --- Polyline contact, hanging, swimming and physics queries ---------------

// Plays the material effect fxId on the receiver's effect controller; an
// angle or a position left at FLT_MAX is not applied.
class GamePlayFXEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GamePlayFXEvent, Event)
    ZOR_EVENT_FIELD(StringID, FxId, fxId, StringID::Invalid)
    ZOR_EVENT_FIELD(f32, Angle, angle, FLT_MAX)
    ZOR_EVENT_FIELD(Vec3d, Pos, pos, Vec3d(FLT_MAX, FLT_MAX, FLT_MAX))
};

// A hanging actor (the sender) starts or stops hanging on an edge; edgeRatio
// places it on the edge (start + ratio * edge vector).
class EventHanging : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHanging, Event)
    ZOR_EVENT_FIELD(ObjectRef, HangRef, hangRef, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
    ZOR_EVENT_FIELD(u32, CharacterSize, characterSize, 1u)
    ZOR_EVENT_FIELD(bool, IsHanging, isHanging, false)
};

// Updates the entry of a hanging actor (matched by sender).
class EventHangUpdate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHangUpdate, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
};

// A mover (the sender) leaves (isSticked false) or lands on (true) an edge of
// a polyline. Serialized: isSticked, speed, polyline.
class EventStickOnPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolyline, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, RelDist, relDist, 0.0f)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, IsSticked, isSticked, false)
};

// A sticked mover moved to another edge of the same polyline.
class EventStickOnPolylineChangeEdge : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineChangeEdge, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, Weight, weight, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
};

// To the mover's own actor after every change of sticked polyline or edge
// (none and k_noEdge once it left every polyline).
class EventStickOnPolylineUpdate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStickOnPolylineUpdate, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
};

// An edge blocked the mover: the speed it had, the contact point and its
// position (both always set by the sender).
class EventBlockedByPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBlockedByPolyline, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactPoint, contactPoint, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
};

// The same blocking contact, to the owner of the blocking polyline.
class EventPolylineBlockingContact : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPolylineBlockingContact, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Speed, speed, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, ContactPoint, contactPoint, Vec2d::Zero())
};

// An impulse on a rope edge, split between the edge's two bodies by
// edgeRatio; k_noEdge does nothing.
class EventRopeSwingImpulse : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRopeSwingImpulse, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
    ZOR_EVENT_FIELD(f32, Mass, mass, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Impulse, impulse, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, CharacterSize, characterSize, 1u)
};

// Tells an actor to leave the polyline it sticks to or hangs on; none and
// k_noEdge mean any polyline and any edge. Polyline owners send it with no
// sender; one whose polyline was flipped or deactivated names that polyline
// (and the user's edge) so that only its users let go.
class EventDetach : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDetach, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
};

// Query to a polyline's owner before a mover sticks to one of its edges
// (canStick) or treats it as an obstacle (canCollide); false refuses.
class EventQueryCanStickOrCollide : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryCanStickOrCollide, Event)
    ZOR_EVENT_FIELD(bool, CanStick, canStick, true)
    ZOR_EVENT_FIELD(bool, CanCollide, canCollide, true)
};

// To a water frieze: entering adds the swimmer with the four parameters and
// the two flags; leaving removes it with fluidParamA and fluidFlagB. Not
// registered: code builds it.
class EventSwiming : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSwiming, Event)
    ZOR_EVENT_FIELD(ObjectRef, Swimmer, swimmer, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(bool, Entering, entering, false)
    ZOR_EVENT_FIELD(f32, FluidParamA, fluidParamA, 0.0f)
    ZOR_EVENT_FIELD(f32, FluidParamB, fluidParamB, 0.0f)
    ZOR_EVENT_FIELD(f32, FluidParamC, fluidParamC, 1.0f)
    ZOR_EVENT_FIELD(f32, FluidParamD, fluidParamD, 1.0f)
    ZOR_EVENT_FIELD(bool, FluidFlagA, fluidFlagA, false)
    ZOR_EVENT_FIELD(bool, FluidFlagB, fluidFlagB, false)
};

// A splash at pos on a water surface. Not registered.
class EventSwimingPlouf : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSwimingPlouf, Event)
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, SplashA, splashA, 0.0f)
    ZOR_EVENT_FIELD(f32, SplashB, splashB, 1.0f)
    ZOR_EVENT_FIELD(bool, SplashFlag, splashFlag, false)
};

// Named by data only.
class EventCollide : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCollide, Event)
    ZOR_EVENT_FIELD(Vec2d, Point, point, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, Value, value, 0u)
    ZOR_EVENT_FIELD(void*, Reference, reference, nullptr)
    ZOR_EVENT_FIELD(bool, Flag, flag, false)
};

// A mover's position before and after a fixed physics step.
class EventPhysicsUpdated : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPhysicsUpdated, Event)
    ZOR_EVENT_FIELD(Vec2d, PrevPos, prevPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Pos, pos, Vec2d::Zero())
};

// An actor is crushed. Serialized: crushMode (enum 0..2), crushDir,
// crushPos, crushFlag, crushScale.
class EventCrushed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCrushed, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, CrushMode, crushMode, 1u)
    ZOR_EVENT_FIELD(Vec2d, CrushDir, crushDir, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec3d, CrushPos, crushPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(bool, CrushFlag, crushFlag, true)
    ZOR_EVENT_FIELD(f32, CrushScale, crushScale, 1.0f)
};

// --- Interaction query, trails, visibility, hits and forces -----------------

// Asks whether the receiver can be interacted with; a handler that accepts
// writes 1 into interaction.
class EventInteractionQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventInteractionQuery, Event)
    ZOR_EVENT_FIELD(u32, Interaction, interaction, 0u)
    ZOR_EVENT_FIELD(Actor*, Interactor, interactor, nullptr)
    ZOR_EVENT_FIELD(u32, QueryValueA, queryValueA, 0u)
    ZOR_EVENT_FIELD(u32, QueryValueB, queryValueB, 0u)
    ZOR_EVENT_FIELD(bool, QueryFlag, queryFlag, false)
};

// Drives an actor's trails: a trailIndex other than -1 keeps only that
// trail; show restarts or hides (at once with hideAtOnce) the trails.
class EventTrail : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventTrail, Event)

public:
    EventTrail() = default;
    EventTrail(bool show, bool hideAtOnce) : m_show(show), m_hideAtOnce(hideAtOnce) {}

    ZOR_EVENT_FIELD(Color, Color, color, Color(1.0f, 1.0f, 1.0f, 1.0f))
    ZOR_EVENT_FIELD(bool, Show, show, true)
    ZOR_EVENT_FIELD(bool, HideAtOnce, hideAtOnce, false)
    ZOR_EVENT_FIELD(bool, ApplyColor, applyColor, false)
    ZOR_EVENT_FIELD(i32, TrailIndex, trailIndex, -1)
};

// Query: whether the receiver is dead and where it was last hit.
class EventQueryIsDead : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryIsDead, Event)
    ZOR_EVENT_FIELD(bool, IsDead, isDead, false)
    ZOR_EVENT_FIELD(Vec3d, LastHitPos, lastHitPos, Vec3d(0.0f, 0.0f, 0.0f))
};

// Query: whether the receiver is caught.
class EventQueryIsCaught : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryIsCaught, Event)
    ZOR_EVENT_FIELD(bool, IsCaught, isCaught, false)
};

// Suspends (true) or resumes an actor's tweening.
class EventSuspendTweening : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSuspendTweening, Event)
    ZOR_EVENT_FIELD(bool, Suspend, suspend, false)
};

// Back to a hit stim's sender from the actor that took the hit.
class EventHitSuccessful : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHitSuccessful, Event)
    ZOR_EVENT_FIELD(bool, HitFlagA, hitFlagA, false)
    ZOR_EVENT_FIELD(bool, HitFlagB, hitFlagB, true)
};

class EventHitReceived : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHitReceived, Event)
    ZOR_EVENT_FIELD(bool, Received, received, false)
};

// Makes a player character immune to hits (true) or hittable again.
// Serialized: noHit.
class EventNoHit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventNoHit, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, NoHit, noHit, false)
};

// A force acting on actor at applyPos.
class EventForceOnActor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventForceOnActor, Event)

public:
    EventForceOnActor() = default;
    EventForceOnActor(ObjectRef actor, Vec2d applyPos, const Vec2d& force)
        : m_actor(actor), m_applyPos(applyPos), m_force(force)
    {
    }

    ZOR_EVENT_FIELD(ObjectRef, Actor, actor, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(Vec2d, ApplyPos, applyPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d::Zero())
};

// A force on the point pointId of the receiver's procedural polyline
// polylineRef.
class EventForceTransfer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventForceTransfer, Event)

public:
    EventForceTransfer() = default;
    EventForceTransfer(const StringID& polylineRef, const StringID& pointId, const Vec2d& applyPos, const Vec2d& force)
        : m_polylineRef(polylineRef), m_pointId(pointId), m_applyPos(applyPos), m_force(force)
    {
    }

    ZOR_EVENT_FIELD(StringID, PolylineRef, polylineRef, StringID())
    ZOR_EVENT_FIELD(StringID, PointId, pointId, StringID())
    ZOR_EVENT_FIELD(Vec2d, ApplyPos, applyPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d::Zero())
};

// --- Dialogue and touch interaction -----------------------------------------

class EventStartDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStartDialog, Event)
};

// A line of a dialogue, from the dialogue to its speaker and from the speaker
// to its balloon; handled is the balloon's answer. The fields carry the names
// the dialogue components read them by: mood is the text style, isNewLine
// prepares the balloon (hidden, styled, sized) before it shows the line,
// maxWidth is the width of the text area in balloon units of 64 pixels and
// scale the actor scale factor. Serialized: text (as a structure), mood,
// textSize, offset, minLineTime, scale.
class EventInstructionDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventInstructionDialog, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(SmartLocId, Text, text, SmartLocId())
    ZOR_EVENT_FIELD(u32, Mood, mood, 0u)
    ZOR_EVENT_FIELD(f32, TextSize, textSize, 0.0f)
    ZOR_EVENT_FIELD(Vec2d, Offset, offset, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, IsNewLine, isNewLine, false)
    ZOR_EVENT_FIELD(f32, MaxWidth, maxWidth, 2.0f)
    ZOR_EVENT_FIELD(f32, MinLineTime, minLineTime, 0.0f)
    ZOR_EVENT_FIELD(bool, Handled, handled, false)
    ZOR_EVENT_FIELD(f32, Scale, scale, 1.0f)
};

// A dialogue line is over. accepted (sent set) stays set unless a receiver
// holds the dialogue back; lineTime is the time the line was shown, in
// seconds, as the dialogue components keep it.
class EventInstructionDialogIsFinish : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventInstructionDialogIsFinish, Event)
    ZOR_EVENT_FIELD(bool, Interrupted, interrupted, false)
    ZOR_EVENT_FIELD(bool, Accepted, accepted, true)
    ZOR_EVENT_FIELD(f32, LineTime, lineTime, 0.0f)
};

class EventBreakDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBreakDialog, Event)
};

class EventEndDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventEndDialog, Event)
};

class EventQueryReadyForDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryReadyForDialog, Event)
    ZOR_EVENT_FIELD(bool, Ready, ready, false)
};

// The pace of a running dialogue text: hurry (the accelerated pace) drives
// the speakers' speed-up input, letterDelay is the time between two
// characters and holdTime the time the complete text stays, in seconds.
class EventAccelDialog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventAccelDialog, Event)
    ZOR_EVENT_FIELD(bool, Hurry, hurry, false)
    ZOR_EVENT_FIELD(f32, LetterDelay, letterDelay, 0.1f)
    ZOR_EVENT_FIELD(f32, HoldTime, holdTime, 2.0f)
};

class EventQueryAnchorTransform : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryAnchorTransform, Event)
    ZOR_EVENT_FIELD(Vec3d, AnchorPos, anchorPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(f32, AnchorAngle, anchorAngle, 0.0f)
    ZOR_EVENT_FIELD(bool, HasAnchor, hasAnchor, false)
};

// One touch sample for an actor's touch-screen input component; result is
// the code of the last event that component sent for it.
class EventDRCInteract : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCInteract, Event)

public:
    EventDRCInteract() { m_touch.controllerId = 0xFFFFFFFFu; }

    ZOR_EVENT_FIELD(TouchData, Touch, touch, TouchData())
    ZOR_EVENT_FIELD(u32, Result, result, 0u)
    ZOR_EVENT_FIELD(bool, CheckRegion, checkRegion, true)
};

class EventRequestDRCInteract : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRequestDRCInteract, Event)
    ZOR_EVENT_FIELD(bool, RequestFlag, requestFlag, false)
    ZOR_EVENT_FIELD(u32, RequestValue, requestValue, 0u)
};

class EventDRCTapped : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCTapped, Event)
    ZOR_EVENT_FIELD(Vec3d, WorldPos, worldPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec2d, ScreenPos, screenPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, Result, result, 0u)
};

class EventDRCHold : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCHold, Event)
    ZOR_EVENT_FIELD(Vec3d, WorldPos, worldPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec2d, ScreenPos, screenPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, StartedInside, startedInside, false)
    ZOR_EVENT_FIELD(u32, Result, result, 0u)
};

class EventDRCSwiped : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCSwiped, Event)
    ZOR_EVENT_FIELD(Vec3d, WorldPos, worldPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec2d, ScreenPos, screenPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, SwipeDir, swipeDir, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, SwipeLength, swipeLength, 0.0f)
    ZOR_EVENT_FIELD(bool, StartedInside, startedInside, false)
    ZOR_EVENT_FIELD(u32, Result, result, 0u)
};

class EventDRCSwipeEnd : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCSwipeEnd, Event)
};

class EventDRCReleased : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDRCReleased, Event)
    ZOR_EVENT_FIELD(Vec3d, WorldPos, worldPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec2d, ScreenPos, screenPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, Result, result, 0u)
    ZOR_EVENT_FIELD(bool, WasSwiped, wasSwiped, false)
};

// --- Players, checkpoints and player locks ---------------------------------

class EventPlayerActivationChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayerActivationChanged, Event)
    ZOR_EVENT_FIELD(Player*, Player, player, nullptr)
    ZOR_EVENT_FIELD(bool, HadJoinedBefore, hadJoinedBefore, true)
    ZOR_EVENT_FIELD(bool, ConnectOption, connectOption, false)
};

class EventPlayerIndexChange : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayerIndexChange, Event)
    ZOR_EVENT_FIELD(u32, Index, index, 0xFFFFFFFFu)
};

class EventPlayerControllerIdChange : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayerControllerIdChange, Event)
    ZOR_EVENT_FIELD(u32, ControllerId, controllerId, 0xFFFFFFFFu)
};

// A player's game mode changed. Serialized: the "EventTrigger" group with
// the trigger's payload, then gameMode.
class EventPlayerModeChanged : public EventTrigger
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayerModeChanged, EventTrigger)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, GameMode, gameMode, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(u32, PreviousGameMode, previousGameMode, 0xFFFFFFFFu)
};

class EventCheckpointReached : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCheckpointReached, Event)
};

class EventRevertToLastCheckpoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRevertToLastCheckpoint, Event)
};

// Broadcast when the map is reloaded. Not registered.
class EventMapRestart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventMapRestart, Event)
};

class EventResetAllState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventResetAllState, Event)
};

// Locks (lock) or releases the players. Serialized: lock,
// deactivateActors, lockInputs, inputLockOption.
class EventLockPlayers : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventLockPlayers, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Lock, lock, true)
    ZOR_EVENT_FIELD(bool, DeactivateActors, deactivateActors, false)
    ZOR_EVENT_FIELD(bool, LockInputs, lockInputs, true)
    ZOR_EVENT_FIELD(bool, InputLockOption, inputLockOption, false)
    ZOR_EVENT_FIELD(bool, CountSeparately, countSeparately, false)
};

// Hides or shows the players. Serialized: hide, hideOption.
class EventHidePlayers : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHidePlayers, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Hide, hide, true)
    ZOR_EVENT_FIELD(bool, HideOption, hideOption, true)
};

// --- Targets, behaviours, collision, virtual links and spawning ------------

class EventSetTarget : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetTarget, Event)
    ZOR_EVENT_FIELD(ObjectRef, Target, target, ObjectRef::InvalidRef)
};

class EventSetTargetPos : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetTargetPos, Event)
    ZOR_EVENT_FIELD(Vec2d, TargetPos, targetPos, Vec2d::Zero())
};

class EventDead : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDead, Event)
};

class EventBouncedOnPolyline : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBouncedOnPolyline, Event)
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(Vec2d, Bounce, bounce, Vec2d::Zero())
};

// Asks whether the polylines a hit touched block it.
class EventQueryBlocksHits : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryBlocksHits, Event)
    ZOR_EVENT_FIELD(bool, BlocksHits, blocksHits, false)
    ZOR_EVENT_FIELD(u32, HitLevel, hitLevel, 0u)
    ZOR_EVENT_FIELD(const PhysContactsContainer*, Contacts, contacts, nullptr)
};

class EventQueryResetHitDelay : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryResetHitDelay, Event)
    ZOR_EVENT_FIELD(bool, ResetHitDelay, resetHitDelay, false)
};

// Asks an AI to switch to behavior (or its behaviour named behaviorName);
// changed answers whether it is now current. Serialized: behaviorName.
class EventChangeBehaviourQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventChangeBehaviourQuery, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(AIBehavior*, Behavior, behavior, nullptr)
    ZOR_EVENT_FIELD(StringID, BehaviorName, behaviorName, StringID())
    ZOR_EVENT_FIELD(bool, ForceRestart, forceRestart, false)
    ZOR_EVENT_FIELD(bool, Changed, changed, false)
};

class EventChangeExternBhvValidationQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventChangeExternBhvValidationQuery, Event)
    ZOR_EVENT_FIELD(StringID, BehaviorName, behaviorName, StringID())
    ZOR_EVENT_FIELD(bool, Valid, valid, true)
    ZOR_EVENT_FIELD(bool, ExternFinished, externFinished, false)
    ZOR_EVENT_FIELD(bool, ExternFinishedFlagged, externFinishedFlagged, false)
};

class EventSetupBezier : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetupBezier, Event)
    ZOR_EVENT_FIELD(Vec3d, Point0, point0, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec3d, Point1, point1, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec3d, Point2, point2, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec3d, Point3, point3, Vec3d(0.0f, 0.0f, 0.0f))
};

// Wraps an event broadcast on a virtual-link channel; it does not own the
// event.
class EventVirtualLinkBroadcast : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventVirtualLinkBroadcast, Event)
    ZOR_EVENT_FIELD(ObjectRef, Broadcaster, broadcaster, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(StringID, Channel, channel, StringID())
    ZOR_EVENT_FIELD(Event*, Event, event, nullptr)
};

class EventDisableDRCInteraction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDisableDRCInteraction, Event)
    ZOR_EVENT_FIELD(bool, Disable, disable, true)
};

class EventQueryCanZoomOnTarget : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryCanZoomOnTarget, Event)
    ZOR_EVENT_FIELD(bool, CanZoom, canZoom, true)
};

class EventForceStickOnEdge : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventForceStickOnEdge, Event)
    ZOR_EVENT_FIELD(Vec2d, Position, position, Vec2d::Zero())
    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
};

class EventQueryWaterInfluence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryWaterInfluence, Event)
    ZOR_EVENT_FIELD(Vec2d, InfluencePos, influencePos, Vec2d::Zero())
};

// Replaces a timed spawner's timetable. Serialized: all five, in order.
class EventTimedSpawnerDataSet : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventTimedSpawnerDataSet, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, InitialDelay, initialDelay, 0.0f)
    ZOR_EVENT_FIELD(f32, SpawnPeriod, spawnPeriod, 1.0f)
    ZOR_EVENT_FIELD(i32, SpawnsPerBurst, spawnsPerBurst, -1)
    ZOR_EVENT_FIELD(i32, BurstCount, burstCount, -1)
    ZOR_EVENT_FIELD(f32, BurstDelay, burstDelay, 0.0f)
};

// Spawn request for an on-event group spawner. Serialized: pattern (enum
// 0..2), cycleCount, startDelay, groupDelay, hasActivator, then the activator
// only when hasActivator is set.
class EventSpawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSpawn, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Pattern : u32
    {
        Pattern_Forward = 0,
        // The direction reverses at every cycle.
        Pattern_BackAndForth = 1,
        Pattern_Backward = 2,
    };

    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }
    bool getHasActivator() const { return m_hasActivator; }
    void setHasActivator(bool has) { m_hasActivator = has; }

    ZOR_EVENT_FIELD(Pattern, Pattern, pattern, Pattern_Forward)
    // -1 repeats for ever; a request with 0 is refused.
    ZOR_EVENT_FIELD(i32, CycleCount, cycleCount, 1)
    ZOR_EVENT_FIELD(f32, StartDelay, startDelay, 0.0f)
    ZOR_EVENT_FIELD(f32, GroupDelay, groupDelay, 0.5f)

protected:
    ObjectRef m_activator = ObjectRef::InvalidRef;
    bool m_hasActivator = false;
};

// Command to an on-event group spawner. Serialized: command (enum 0..4),
// then pauseTime only in scene-data passes (mask 0xC3) and only for the
// pause command.
class EventSpawnCommand : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSpawnCommand, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Command : u32
    {
        Command_Flush = 0,
        Command_Stop = 1,
        Command_Pause = 2,
        Command_Resume = 3,
        Command_Restart = 4,
    };

    ZOR_EVENT_FIELD(Command, Command, command, Command_Flush)
    ZOR_EVENT_FIELD(f32, PauseTime, pauseTime, 0.0f)
};

class EventQueryIsSprinting : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryIsSprinting, Event)
    ZOR_EVENT_FIELD(bool, IsSprinting, isSprinting, false)
};

class EventSetOriginalSender : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetOriginalSender, Event)
    ZOR_EVENT_FIELD(ObjectRef, OriginalSender, originalSender, ObjectRef::InvalidRef)
};

// --- Polyline positions, sequences, plugs, FX, camera, activation, maps ----

class EventGetPolylineConstrainedPosition : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventGetPolylineConstrainedPosition, Event)

public:
    EventGetPolylineConstrainedPosition();

    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
};

// Places a player's actor on the actor targetPath names. Serialized:
// targetPath, playerIndex, playerMode, subtractAnimOffset.
class EventSequenceSetPlayerPos : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSequenceSetPlayerPos, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(String8, TargetPath, targetPath, String8())
    ZOR_EVENT_FIELD(u32, PlayerIndex, playerIndex, 0u)
    ZOR_EVENT_FIELD(u32, PlayerMode, playerMode, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(bool, SubtractAnimOffset, subtractAnimOffset, false)
};

class EventGetActorPlugInterface : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventGetActorPlugInterface, Event)
    ZOR_EVENT_FIELD(ActorPlugInterface*, PlugInterface, plugInterface, nullptr)
};

class EventQueryGetBounceMultiplier : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryGetBounceMultiplier, Event)
    ZOR_EVENT_FIELD(f32, Multiplier, multiplier, 1.0f)
};

class EventTapInteraction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventTapInteraction, Event)

protected:
    u32 m_tapValueA = 0;
    u32 m_tapValueB = 0;
    u32 m_tapValueC = 8;
};

class EventQueryPlayerInGameInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryPlayerInGameInfo, Event)
    ZOR_EVENT_FIELD(void*, InGameInfo, inGameInfo, nullptr)
};

class EventTutoSuccess : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventTutoSuccess, Event)
};

// Plays (play) or stops an FX by name; the controller answers its actor,
// itself and the new handle.
class EventPlayFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayFX, Event)
    ZOR_EVENT_FIELD(StringID, FxName, fxName, StringID())
    ZOR_EVENT_FIELD(bool, Play, play, true)
    ZOR_EVENT_FIELD(Vec3d, FxPos, fxPos, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(bool, UsePos, usePos, false)
    ZOR_EVENT_FIELD(bool, StopImmediate, stopImmediate, false)
    ZOR_EVENT_FIELD(ObjectRef, FxActor, fxActor, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(FXControllerComponent*, FxController, fxController, nullptr)
    ZOR_EVENT_FIELD(u32, FxHandle, fxHandle, 0xFFFFFFFFu)
};

class EventQueryIsPlayingFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryIsPlayingFX, Event)
    ZOR_EVENT_FIELD(bool, IsPlaying, isPlaying, false)
};

class EventRegisterInCameraID : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRegisterInCameraID, Event)
    ZOR_EVENT_FIELD(u32, CameraId, cameraId, 0u)
};

class EventLockCameraRegister : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventLockCameraRegister, Event)
    ZOR_EVENT_FIELD(bool, Lock, lock, false)
};

class EventCheckpointTriggerSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCheckpointTriggerSequence, Event)
    ZOR_EVENT_FIELD(bool, Trigger, trigger, false)
};

// Generic activation of an interactive object; it keeps no activator.
class EventActivate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventActivate, Event)
};

// Query: the position of the touch component's bone. Serialized: position.
class EventQueryDRCInteractPosition : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryDRCInteractPosition, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, Position, position, Vec2d::Zero())
};

class EventAddSoftCollForce : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventAddSoftCollForce, Event)
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, Flag, flag, false)
};

// Request to load a map. Serialized: map.
class EventLoadMap : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventLoadMap, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Path, Map, map, Path())
};

class EventCarryFluidRelease : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCarryFluidRelease, Event)
};

// --- Digging, destruction, breakables, ropes, text, custom states, UI ------

class EventDigging : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDigging, Event)
    ZOR_EVENT_FIELD(bool, IsRefill, isRefill, false)
    ZOR_EVENT_FIELD(Vec2d, DigFrom, digFrom, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, DigTo, digTo, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, DigZ, digZ, 0.0f)
    ZOR_EVENT_FIELD(f32, DigRadius, digRadius, 0.0f)
};

class EventDiggingGeneration : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDiggingGeneration, Event)
    ZOR_EVENT_FIELD(Vec2d, RegenPos, regenPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, RegenRadius, regenRadius, 0.0f)
    ZOR_EVENT_FIELD(f32, RegenLimit, regenLimit, FLT_MAX)
    ZOR_EVENT_FIELD(Vec2d, FillPos, fillPos, Vec2d::Zero())
    ZOR_EVENT_FIELD(f32, FillRadius, fillRadius, 0.0f)
};

class EventDestroyRequest : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDestroyRequest, Event)
};

class EventConvertRoot : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventConvertRoot, Event)
};

// Serialized: elementId.
class EventLAN_GPE : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventLAN_GPE, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(StringID, ElementId, elementId, StringID())
};

// Breaks (doBreak) or restores a breakable, at once with immediate.
// Serialized: doBreak, immediate.
class EventBreakableBreak : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBreakableBreak, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, DoBreak, doBreak, true)
    ZOR_EVENT_FIELD(bool, Immediate, immediate, false)
};

class EventBreakableQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBreakableQuery, Event)
    ZOR_EVENT_FIELD(bool, IsBroken, isBroken, false)
    ZOR_EVENT_FIELD(bool, IsBreakable, isBreakable, false)
    ZOR_EVENT_FIELD(bool, CanBreak, canBreak, false)
    ZOR_EVENT_FIELD(ObjectRef, Object, object, ObjectRef::InvalidRef)
};

class EventAddForceBone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventAddForceBone, Event)
    ZOR_EVENT_FIELD(StringID, BoneName, boneName, StringID())
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d::Zero())
};

class EventReleaseRope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventReleaseRope, Event)
    ZOR_EVENT_FIELD(bool, ReleaseFlag, releaseFlag, false)
};

class EventQueryRopeCut : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryRopeCut, Event)
    ZOR_EVENT_FIELD(bool, IsCut, isCut, false)
    ZOR_EVENT_FIELD(Vec2d, LastCutVecA, lastCutVecA, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, LastCutVecB, lastCutVecB, Vec2d::Zero())
};

class EventBindRope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventBindRope, Event)
    ZOR_EVENT_FIELD(f32, RopeLength, ropeLength, 0.0f)
    ZOR_EVENT_FIELD(Vec3d, BindPos, bindPos, Vec3d(0.0f, 0.0f, 0.0f))
};

class EventCutRope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCutRope, Event)
};

// Sets the text of a text actor. Serialized: text, as a structure.
class EventSetText : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetText, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(SmartLocId, Text, text, SmartLocId())
};

class EventChangeClimbingPolyine : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventChangeClimbingPolyine, Event)

public:
    EventChangeClimbingPolyine();

    ZOR_EVENT_FIELD(ObjectRef, Polyline, polyline, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, EdgeIndex, edgeIndex, k_noEdge)
    ZOR_EVENT_FIELD(f32, EdgeRatio, edgeRatio, 0.0f)
};

// Collects the custom states an actor's components offer: each source
// appends one entry.
class EventCustomStateSetup : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCustomStateSetup, Event)

public:
    struct ComponentData
    {
        String8 name;
        vector<String8> states;
        u32 id = 0;
    };

    vector<ComponentData>& getComponents() { return m_components; }
    const vector<ComponentData>& getComponents() const { return m_components; }
    // Index of the first entry with that id; 0xFFFFFFFF for none.
    u32 getEventIndex(u32 id) const;

protected:
    vector<ComponentData> m_components;
};

class EventCustomStateCheck : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventCustomStateCheck, Event)
    ZOR_EVENT_FIELD(u32, StateIndex, stateIndex, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(bool, InState, inState, false)
};

class GridFluidDensityRequest : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GridFluidDensityRequest, Event)
    ZOR_EVENT_FIELD(Vec2d, VecA, vecA, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, VecB, vecB, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, VecC, vecC, Vec2d::Zero())
    ZOR_EVENT_FIELD(ObjectRef, Requester, requester, ObjectRef::InvalidRef)
};

class GridFluidDensityResult : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GridFluidDensityResult, Event)
    ZOR_EVENT_FIELD(f32, Density, density, FLT_MAX)
    ZOR_EVENT_FIELD(ObjectRef, Requester, requester, ObjectRef::InvalidRef)
};

// Shows or hides a UI element. Serialized: elementId, display.
class UIElementDisplay : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIElementDisplay, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(StringID, ElementId, elementId, StringID())
    ZOR_EVENT_FIELD(bool, Display, display, false)
};

// One frame of recorded input; subclasses record particular inputs.
// Serialized: frameIndex, inputValue.
class InputFrameData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InputFrameData, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    virtual void receive(const StringID& action, f32 value)
    {
        (void)action;
        (void)value;
    }
    virtual bool getStartNextFrame() const { return false; }
    virtual bool hasDiference(const InputFrameData* other) const
    {
        (void)other;
        return false;
    }
    virtual void updateAfterReceive() {}
    virtual void updateSerializableValue() {}
    virtual void updateFromSerializableValue() {}

    ZOR_EVENT_FIELD(u32, FrameIndex, frameIndex, 0u)
    ZOR_EVENT_FIELD(Vec2d, InputValue, inputValue, Vec2d::Zero())
};

// One entry of a trigger's event list: the owned event (made by class
// through the event factory), the delay before it is sent and whether the
// trigger's own actor gets it too. Serialized in one group: event (class id
// and payload, 0xFFFFFFFF for none), delay, sendToSelf.
class sEventData : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(sEventData, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    sEventData() = default;
    ~sEventData() override;
    sEventData(const sEventData&) = delete;
    sEventData& operator=(const sEventData&) = delete;

    Event* getEvent() const { return m_event; }
    // Takes ownership; the previous event is destroyed.
    void setEvent(Event* event);
    f32 getDelay() const { return m_delay; }
    void setDelay(f32 delay) { m_delay = delay; }
    bool getSendToSelf() const { return m_sendToSelf; }
    void setSendToSelf(bool sendToSelf) { m_sendToSelf = sendToSelf; }

protected:
    Event* m_event = nullptr;
    f32 m_delay = 0.0f;
    bool m_sendToSelf = false;
};
} // namespace ZOR
