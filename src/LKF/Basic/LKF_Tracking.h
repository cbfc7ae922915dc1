#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/types.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"

// The game's analytics: from init to Exit it listens, through the event
// manager, to the play-session events and keeps the state its tags report
// (whether the play-time clock runs, the play time at the current
// checkpoint and in the session, the deaths and restarts of the current
// sequence, the checkpoints reached in it). It alone advances the save's
// total play time, by the system time counted while the clock runs.
// Constructing it makes it the singleton; its destructor forgets the
// singleton when it is this object.
//
// Tags go, at priority 2, to the tracking module of the engine's network
// services (the module at the module manager's tracking index); without one
// nothing is sent, but the bookkeeping goes on. Session starts and stops
// wait until gameStart(), social events are queued until then and sent
// newest first, shares before it are lost.

namespace ZOR
{
// Why the time at a checkpoint ends.
enum eTrackingCheckpointStopReason : u32
{
    TrackingCheckpointStop_Reached = 0,
    TrackingCheckpointStop_Restart = 1,
    TrackingCheckpointStop_Quit = 2,
    TrackingCheckpointStop_SubSequenceEnd = 3,
};

// How a clue zone was left.
enum eClueZoneState : u32
{
    ClueZone_Quit = 0,
    ClueZone_Completed = 1,
    ClueZone_Left = 2,
};

namespace online
{
struct TrackingTagRequest;
class TrackingTagSink;
} // namespace online

class LKF_EventProgression;

class LKF_Tracking : public TemplateSingleton<LKF_Tracking>, public IEventListener
{
public:
    LKF_Tracking();
    ~LKF_Tracking() override;
    LKF_Tracking(const LKF_Tracking&) = delete;
    LKF_Tracking& operator=(const LKF_Tracking&) = delete;

    // Starts and stops listening to the play-session events.
    void init();
    void Exit();

    // LKF_EventStartSequence starts the clock and clears the counts;
    // pause/resume stop and restart it; a death counts one; a restart
    // counts one and ends the time at the current checkpoint; quitting
    // stops the clock and ends that time too; progression stops the clock
    // and ends the time at the sub-sequence's end checkpoint.
    void onEvent(Event* event) override;

    bool isListening() const { return m_listening; }
    bool isClockRunning() const { return m_clockRunning; }
    u32 getDeathCount() const { return m_deaths; }
    u32 getRestartCount() const { return m_restarts; }
    // The main menu's main page started: with a tracking module, the game
    // counts as started (once per run) and the game-start and localisation
    // tags go; without one nothing happens.
    void gameStart();
    bool isGameStarted() const { return m_gameStarted; }
    // The time at the current checkpoint ends (a checkpoint reached, a
    // restart, a quit, the end of the sub-sequence). Reaching the current
    // checkpoint again changes nothing; the first checkpoint of a sequence
    // only becomes the current one; otherwise the current one becomes the
    // last one, the given one current, and the death count starts again.
    void sendCheckpointStop(eTrackingCheckpointStopReason reason, u32 checkpointId);
    u32 getCurrentCheckpointId() const { return m_currentCheckpointId; }
    // The id the end of the sub-sequence is reported with: the started
    // sequence's checkpoint count.
    u32 getEndCheckpointId() const { return m_endCheckpointId; }
    // The episode x 10 + the sequence of the running sequence.
    u32 getSequenceId() const { return m_sequenceId; }
    // Flushes the time since the last flush, while the clock runs: into the
    // time at the current checkpoint, the session's and (rounded, each
    // flush on its own) the save's total play time.
    void appendTime();
    f64 getCheckpointPlaytime() const { return m_checkpointPlaytime; }
    f32 getSessionPlaytime() const { return m_sessionPlaytime; }
    u32 getLastCheckpointId() const { return m_lastCheckpointId; }
    // A memorable moment of the game (the game manager reports them): the
    // rating question may come.
    void registerEventMemorableMoment();
    u32 getMemorableMomentCount() const { return m_memorableMoments; }

    // Clue zones. The zone's record serves the analytics alone: without a
    // tracking module nothing is sent and the record is left as it is (only
    // the count of available clues always runs).
    // A clue zone starts: its record begins (no clue available or used).
    void enterClueZone(u32 zoneId);
    // The zone's elapsed time, restored from its remembered clues.
    void restoreClueZoneTimer(f32 seconds);
    // The zone was left (completed or not): its record ends.
    void exitClueZone(eClueZoneState state);
    // A clue of the zone became available.
    void clueAvalaible() { ++m_cluesAvailable; }
    // A clue of the zone was revealed earlier (counted on re-entry).
    void clueUsed();
    // A clue is revealed now: clue index, seconds spent in the zone.
    void clueUsed(u32 index, f32 zoneSeconds);
    u32 getClueZoneId() const { return m_clueZoneId; }
    f32 getClueZoneSeconds() const { return m_clueZoneSeconds; }
    u32 getCluesAvailable() const { return m_cluesAvailable; }
    u32 getCluesUsed() const { return m_cluesUsed; }
    u32 getLastClueZoneExit() const { return m_lastClueZoneExit; }

    // The tracking module tags go to, or null ("tracking available").
    static online::TrackingTagSink* trackingSink();
    // The session tags, pending until the game has started.
    void sessionStart();
    void sessionStop();
    bool isSessionStartPending() const { return m_sessionStartPending; }
    bool isSessionStopPending() const { return m_sessionStopPending; }
    u32 getPendingSocialEventCount() const { return m_pendingSocialEvents.size(); }
    // "WiFi", the radio technology on a mobile network, "None".
    const char* getConnectionTypeName() const;
    // The last gameplay map is the game's last and its level is completed.
    bool isGameCompleted() const;
    // The progression tags of a finished sequence (type 1 to 3).
    void sendProgression(u32 type, u32 chapter, u32 sequenceId, bool firstCompletion);
    // The arguments of the checkpoint-stop record (built, never sent).
    u32 getCheckpointRecordCount() const { return m_checkpointRecords; }

private:
    bool m_listening = false;
    bool m_clockRunning = false;
    u32 m_deaths = 0;
    u32 m_restarts = 0;
    u32 m_memorableMoments = 0;
    bool m_gameStarted = false;
    u32 m_currentCheckpointId = NoCheckpoint;
    u32 m_lastCheckpointId = NoCheckpoint;
    u32 m_endCheckpointId = NoCheckpoint;
    u32 m_sequenceId = NoCheckpoint;
    f64 m_clockStart = 0.0;
    f64 m_checkpointPlaytime = 0.0;
    f32 m_sessionPlaytime = 0.0f;
    u32 m_clueZoneId = NoCheckpoint;
    f32 m_clueZoneSeconds = 0.0f;
    u32 m_cluesAvailable = 0;
    u32 m_cluesUsed = 0;
    u32 m_lastClueZoneExit = 0;
    i32 m_comicEndReason = 0;

    bool m_sessionStartPending = false;
    bool m_sessionStopPending = false;
    // What the social tag reports of an event heard before the game started.
    struct SocialRecord
    {
        i32 platform = 0;
        i32 action = 0;
        i32 gender = 0;
        i32 ageMin = 0;
        i32 ageMax = 0;
    };
    vector<SocialRecord> m_pendingSocialEvents;
    bool m_comicTimerRunning = false;
    f32 m_comicReadTime = 0.0f;
    f64 m_comicTimerStart = 0.0;
    u32 m_subSequenceId = NoCheckpoint;
    u32 m_checkpointRecords = 0;

    void startClock();
    void stopClock();
    void resumeTime();
    void endCurrentLevel(const LKF_EventProgression& progression);
    void sendSocialTag(const SocialRecord& social);
    void sendShareTag(const EventShare& share);
    void send(online::TrackingTagRequest& tag) const;
    void sendNamed(const char* name, online::TrackingTagRequest& tag) const;
    u32 totalPlaytime();

    static constexpr u32 NoCheckpoint = 0xFFFFFFFFu;
};
} // namespace ZOR
