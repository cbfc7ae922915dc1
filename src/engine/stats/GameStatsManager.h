#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The numbers rewards are made of. Per player, named counters (actions) and
// timers in two sessions: the current session (since the statistics were
// last reset) and the all-time session (saved with the game). Per frame, the
// global events gameplay reports (an id with a number or a text), and a
// changed-this-frame flag telling the reward manager that checking is
// worthwhile. The statistics also carry the reward manager's state into and
// out of the save game.
//
// The game creates the manager (its own subclass), registers its actions in
// init, and calls postUpdate once per frame right after the reward manager's
// update. Main thread only.

namespace ZOR
{
class GameStatsManager : public TemplateSingleton<GameStatsManager>
{
public:
    // Player count used when the game has no configuration loaded.
    static constexpr u32 DefaultPlayerCount = 5;

    struct Action
    {
        f32 value = 0.0f;
        bool updated = false;
    };

    struct Timer
    {
        f32 startTime = 0.0f;
        f32 elapsed = 0.0f;
        bool running = false;
        bool active = false;
        bool updated = false;
    };

    using ActionMap = map<StringID, Action>;
    using TimerMap = map<StringID, Timer>;

    struct PlayerStats
    {
        ActionMap actions;
        TimerMap timers;
        bool present = false;
        f32 joinTime = 0.0f;
        f32 leaveTime = 0.0f;
    };

    // A global event record: a number or a text.
    struct Event
    {
        f32 number = 0.0f;
        StringID text;

        bool operator==(f32 other) const { return number == other; }
        bool operator==(const StringID& other) const { return text == other; }
    };

    using EventList = vector<Event, MemoryId::mId_Vector>;
    using GlobalEventMap = map<StringID, EventList>;

    struct GameSession
    {
        f64 startTime = 0.0;
        f64 playTime = 0.0;
        bool running = false;
        bool paused = false;
        vector<PlayerStats, MemoryId::mId_Vector> players;
        GlobalEventMap globalEvents;
    };

    // The part of the save game that belongs to statistics and rewards.
    class SaveSession
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(SaveSession)

    public:
        vector<f32, MemoryId::mId_Vector> m_actionTotals;
        vector<f32, MemoryId::mId_Vector> m_timerTotals;
        map<StringID, bool> m_rewardLockState;
        map<StringID, bool> m_rewardSpareState;
        map<StringID, u32> m_rewardActionState;
    };

    // Becomes the instance; empty sessions, no player.
    GameStatsManager();
    virtual ~GameStatsManager();

    GameStatsManager(const GameStatsManager&) = delete;
    GameStatsManager& operator=(const GameStatsManager&) = delete;

    // Once: the player slots (the game's maximum player count, or 5).
    virtual void init();
    bool isInitialized() const { return m_initialized; }
    u32 getPlayerCount() const { return m_playerCount; }

    // Creates the action for every player of both sessions, or resets it.
    void AddAction(const StringID& id);
    // Adds to the action: in the current session when the player is present,
    // in the all-time session always. Sets changed-this-frame in every case.
    void ActionAddValue(const StringID& id, u32 player, f32 amount);
    // The action's value (all-time or current session); -1 when the player
    // has no such action.
    f32 GetTotalOf(const StringID& id, u32 player, bool allTime) const;
    bool IsActionMapValueUpdated(const GameSession* session, const StringID& id, u32 player) const;
    bool IsTimerUpdated(const GameSession* session, const StringID& id, u32 player) const;
    // The elapsed time of a stopped, inactive timer; 0 otherwise.
    f64 GetTimeElapsedTimer(const GameSession* session, const StringID& id, u32 player) const;

    void AddPlayer(u32 player);
    void RemovePlayer(u32 player);
    void Session_Pause();
    void Session_Resume();
    void pauseAllTimers();
    void resumeAllTimers();
    void TimerPause(Timer& timer, u32 player, const StringID& id, bool merge);

    void AddEvent(const StringID& id, const Event& event);
    void GlobalEvent(const StringID& id, f32 number);
    void GlobalEvent(const StringID& id, StringID text);
    bool GetGlobalEventFloatValue(const StringID& id, f32& out) const;
    bool GlobalEventHasFloatValue(const StringID& id, f32 number) const;
    bool GlobalEventHasStringValue(const StringID& id, const StringID& text) const;

    // End of frame: clears the frame's events and flag and the all-time
    // session's updated flags.
    void postUpdate();
    // Zeroes every action and timer of both sessions and relocks the rewards.
    void Reset();
    // The player's all-time totals and the reward state into the save.
    bool backupSaveSession(SaveSession* save, u32 player);
    // The save back into the statistics and the rewards; refused (false,
    // nothing changed) for another action or timer set.
    bool setSaveSessionFromSave(SaveSession* save, u32 player);

    bool hasChangedThisFrame() const { return m_changedThisFrame; }
    const GlobalEventMap& getGlobalEvents() const { return m_currentSession.globalEvents; }
    GameSession* getCurrentSession() { return &m_currentSession; }
    GameSession* getAllTimeSession() { return &m_allTimeSession; }
    const GameSession* getCurrentSession() const { return &m_currentSession; }
    const GameSession* getAllTimeSession() const { return &m_allTimeSession; }

private:
    u32 clampPlayer(u32 player) const { return player >= m_playerCount ? 0 : player; }
    const PlayerStats* playerOf(const GameSession* session, u32 player) const;
    const EventList* eventsOf(const StringID& id) const;
    void resetSession(GameSession& session);

    bool m_initialized = false;
    u32 m_playerCount = 0;
    GameSession m_currentSession;
    GameSession m_allTimeSession;
    bool m_changedThisFrame = false;
};
} // namespace ZOR
