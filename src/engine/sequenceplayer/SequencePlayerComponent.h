#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/animation/AnimResourcePackage.h"
#include "engine/physics/EditableShape.h"

// Plays one cinematic sequence: makes the runtime events from its template,
// runs a clock of 60 frames per second, decides every frame which events
// are active and drives them, and answers the events with which the game
// starts, stops, pauses and steers it (EventSequenceControl, EventTrigger,
// EventEndWait, speed changes, track switches). Every state change is
// broadcast as EventSequenceChangeState with the player's actor as sender.
//
// A start asked for (play command, trigger, end of a wait, auto start) runs
// in the next Update. Each Update turns the step into frames and processes
// every crossed frame one at a time.

namespace ZOR
{
class Actor;
class Event;
class Pickable;
class PlaySpawn_evt;
class SequenceEvent;
class SequenceFactSource;
class SequencePlayerComponent_Template;
class View;

// One actor under sequence control, with the number of takes not yet given
// back.
struct SequenceActor
{
    // Once per record: an actor of no scene joins the scene of the player's
    // actor, and an actor not always active is marked so.
    void forceActivation(Actor* playerActor);

    ActorRef m_actor;
    i32 m_count = 1;
    bool m_madeAlwaysActive = false;
    bool m_wasOutsideScene = false;
    bool m_activationForced = false;
};

class SequencePlayerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequencePlayerComponent, ActorComponent)
    // Instance fields: the commit parameter, the prefetch switch, the shape
    // switch, the shape (in its own group) and the box-setting switch.
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Stopped = 0,
        State_Playing = 1,
        State_Paused = 2,
    };

    static constexpr i32 NoFrame = -200000;
    static constexpr i32 NoGoto = -100000;

    SequencePlayerComponent();
    ~SequencePlayerComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneInactive() override;
    void onActorLoaded(Pickable::HotReloadType type) override;
    void onFinalizeLoad() override;
    void onResourceLoaded() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    // Makes the runtime events from the template (in template order) and
    // the end-ordered list; called by onActorLoaded.
    virtual void init(const SequencePlayerComponent_Template* sequenceTemplate);

    void start();
    void stop(bool unused = false);
    // Broadcasts the change, then stores the state.
    void setState(u32 state);
    void setCurrentFrame(int frame, bool toPaused, bool stopSounds, bool refresh, bool audioFlag);
    // The start frame of the first label event of the name (byte for byte);
    // false, frame untouched, when there is none.
    bool getLabelFrame(const String8& name, i32& frame) const;
    void enableEventsWithTrackName(const String8& name, bool enable);
    void refreshEnableEventsByChannel();
    void refreshLimitFrameSequence();
    bool prefetchResources(int frame);
    // Counted: nested ons need as many offs.
    void setAlwaysActive(bool on);
    void updateAnchorPosition();
    void computeAABB();
    bool useLocalisationId() const;

    // The actor a with-actor event binds: a forced actor of the id, then the
    // path (relative to the player's actor, or absolute), then the root
    // scene's actor named by the id.
    Actor* getActorFromObjectPath(const ObjectPath& path, const StringID& id);
    // "mainchar": the main player's actor; a linked actor of the id;
    // "myself" is linked to the player's actor (null on that call).
    Actor* getForcedActor(const StringID& id);
    // The first actor of the current world's root scene whose name id is id.
    Actor* getPlayerFromID(const StringID& id) const;
    void forceLinkActorByObjectID(const StringID& id, const ObjectRef& actor);
    // By the id of the path's text; an empty path does nothing.
    void forceLinkActorByObjectPath(const ObjectPath& path, const ObjectRef& actor);
    bool removeForcedActor(const StringID& id);
    bool removeForcedActor(const ObjectPath& path);

    // Counted control of an actor (never the player's own): the first take
    // sends it EventSequenceActorActivate (on) with sendActivate; the last
    // release sends it (off) with sendDeactivate and returns true.
    void controlActor(const ObjectRef& actor, bool sendActivate, bool forceActivation);
    bool releaseActor(const ObjectRef& actor, bool sendDeactivate);
    // The actors whose animations the animation events drive this frame.
    void addActorPlayAnimControlled(const ActorRef& actor);
    // Relinks the bound actors of the with-actor events of active channels.
    void refreshActorControlled(bool force);
    const vector<SequenceActor, MemoryId::mId_Vector>& getControlledActors() const { return m_controlledActors; }
    const vector<ActorRef, MemoryId::mId_Vector>& getAnimControlledActors() const { return m_animControlledActors; }

    // The actors the sequence spawns itself: from the template's archived
    // copy of the spawn event's actor id, else from the event's actor file,
    // placed at the player's actor plus the event's offset and linked to the
    // event; true when the actor is there (already, or spawned now).
    bool spawnActor(PlaySpawn_evt* event);
    // Every spawn event not disabled for testing, in template order; then
    // the bound actors are linked again.
    void allActorsSpawn();
    // Links the bound actors; false while one of them is still being spawned
    // or destroyed, or the player's actor is not physically ready. Once true
    // it stays true until a spawned double changes again.
    bool checkSpwanActors();
    const vector<ObjectRef, MemoryId::mId_Vector>& getSpawnedActors() const { return m_spawnedActors; }
    // A spawned double of a game player (its spawn event's id is that
    // player's channel) is reloaded wearing the player's texture banks, and
    // the bound actors are waited for again.
    void processPlayerBankChange();
    // The texture banks the animation of the active game player of channel
    // id draws from (its own, then its template's of other names); null
    // when there is no such player or its actor has no animation.
    const vector<TextureBankPath, MemoryId::mId_Animation>* getPlayerBankChange(const StringID& id);

    // Gives the players back (giveBack) or takes them, when the sequence
    // takes them at all.
    void processPlayersStatus(bool giveBack, bool activationFlag);
    bool arePlayersDisabled() const { return m_playersDisabled; }

    // Skip zones: a skip event registers its zone while active.
    void registerSkipZone(const SequenceEvent* event);
    void unregisterSkipZone();
    void updateSkip();
    bool checkIfCanInterrupt();
    void processSkipSequence();
    void resetSkipSequence();
    void notifyAlreadySeen();
    i32 getSkipEventIndex() const { return m_skipEventIndex; }
    u32 getSkipZoneCount() const { return m_skipZoneCount; }
    bool isSkipping() const { return m_skipping; }
    i32 getSkipDelay() const { return m_skipDelay; }
    i32 getSkipTarget() const { return m_skipTarget; }

    // The camera trajectory event that drives the camera now, if any.
    SequenceEvent* getCameraTrajectoryEvent() const { return m_cameraTrajectoryEvent; }
    void setCameraTrajectoryEvent(SequenceEvent* event) { m_cameraTrajectoryEvent = event; }
    // Whether the camera is given back to the players with a cut.
    bool getCameraReleaseFlag() const { return m_cameraReleaseFlag; }
    void setCameraReleaseFlag(bool cut) { m_cameraReleaseFlag = cut; }

    // After a direct frame setting: the actors of the sequence that no event
    // drives at the new frame go where their last trajectory left them and
    // show the end of their last animation.
    void completeSetFrame(int frame);
    // The index of the active cinematic channel equal to id; false and
    // 0xFFFFFFFF when none is.
    static bool actorIsSequencePlayer(const StringID& id, u32& playerIndex);

    u32 getState() const { return m_state; }
    bool isPlaying() const { return m_state == State_Playing; }
    bool isStartRequested() const { return m_startRequested; }
    // The loading screen's sequence holds its last frame (pauses there).
    bool isLoadingSequence() const { return m_pauseAtEnd; }
    void setLoadingSequence(bool loading) { m_pauseAtEnd = loading; }
    // Where the next start resumes: a label's frame, the frame left when
    // the actor went inactive, or -1 to go on where it stands.
    i32 getResumeFrame() const { return m_resumeFrame; }
    i32 getCurrentFrame() const { return m_currentFrame; }
    i32 getFirstFrame() const { return m_firstFrame; }
    i32 getLastFrame() const { return m_lastFrame; }
    f32 getTime() const { return m_time; }
    f32 getSpeed() const { return m_speed; }
    i32 getAlwaysActiveCount() const { return m_alwaysActiveCount; }
    // A goto asks for a jump at the end of the processed frame.
    void setPendingGoto(i32 frame) { m_pendingGoto = frame; }
    const vector<SequenceEvent*, MemoryId::mId_Vector>& getEvents() const { return m_events; }
    const vector<SequenceEvent*, MemoryId::mId_Vector>& getActiveEvents() const { return m_activeEvents; }
    const SequencePlayerComponent_Template* getSequenceTemplate() const { return m_sequenceTemplate; }
    // The view "sequence" the player renders through while it plays, when
    // its template asks for one.
    View* getView() const { return m_view; }

    // The blackboard the timeline's conditions read, made on first use
    // through SequencePlayerHooks::createFactSource (null without it).
    SequenceFactSource* getFactSource();

    // The index of event in the event list, -1 when it is not there.
    i32 getEventIndex(const SequenceEvent* event) const;

    u32 m_animCommitParam = 0xFFFFFFFFu;
    bool m_prefetchEnabled = true;
    bool m_useShape = false;
    EditableShape m_shape;
    bool m_setAABB = false;

private:
    void requestStart();
    void disablePlayersNow();
    void commitAnimControlledActors();
    void updatePlaying();
    void fillActiveEventsTable(bool audioFlag);
    void gotoFrameDo();
    bool isInActiveTable(const SequenceEvent* event) const;

    const SequencePlayerComponent_Template* m_sequenceTemplate = nullptr;
    u32 m_state = State_Stopped;
    f32 m_time = 0.0f;
    i32 m_currentFrame = 0;
    f32 m_speed = 1.0f;
    i32 m_timeFrames = 0;
    vector<SequenceEvent*, MemoryId::mId_Vector> m_events;
    vector<SequenceEvent*, MemoryId::mId_Vector> m_eventsByEnd;
    vector<SequenceEvent*, MemoryId::mId_Vector> m_activeEvents;
    i32 m_firstFrame = NoFrame;
    i32 m_lastFrame = NoFrame;
    i32 m_pendingGoto = NoGoto;
    vector<i32, MemoryId::mId_Vector> m_visitedGotos;
    i32 m_prefetchFrame = 0;
    bool m_startRequested = false;
    i32 m_resumeFrame = -1;
    u32 m_stateBeforeInactive = State_Stopped;
    bool m_settingFrame = false;
    i32 m_alwaysActiveCount = 0;
    bool m_disablePlayers = false;
    bool m_playersDisabled = false;
    bool m_cameraReleaseFlag = true;
    vector<ObjectRef, MemoryId::mId_Vector> m_spawnedActors;
    bool m_spawnedActorsReady = false;
    map<StringID, ActorRef> m_forcedActors;
    vector<TextureBankPath, MemoryId::mId_Animation> m_playerBanks;
    vector<SequenceActor, MemoryId::mId_Vector> m_controlledActors;
    vector<ActorRef, MemoryId::mId_Vector> m_animControlledActors;
    i32 m_skipEventIndex = -1;
    u32 m_skipZoneCount = 0;
    bool m_skipping = false;
    i32 m_skipDelay = 0;
    i32 m_skipTarget = 0;
    SequenceEvent* m_cameraTrajectoryEvent = nullptr;
    bool m_pauseAtEnd = false;
    View* m_view = nullptr;
    SequenceFactSource* m_factSource = nullptr;
};
} // namespace ZOR
