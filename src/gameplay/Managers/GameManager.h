#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The game manager: players, checkpoints, pause and game screens. The frame
// reaches it through s_instance (null while the game has none). This class
// holds the hooks and values the framework and the engine services use; the
// game's flow fills them in.

namespace ZOR
{
class Actor;
enum GamePauseLevel : i32;
class ArchiveMemory;
class Pickable;
class World;

class GameManager
{
public:
    static GameManager* s_instance;

    // Becomes s_instance; the destructor forgets it while it is still this.
    GameManager();
    virtual ~GameManager();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    virtual void update(f32 dt);
    // Multiplier of the logic step (1 by default).
    virtual f32 getSpeedFactor() const { return m_speedFactor; }
    void setSpeedFactor(f32 factor) { m_speedFactor = factor; }
    virtual void onSaveGameInit() { m_saveGameInitialized = true; }
    virtual void waitCheckpointSceneOperation() {}
    virtual void triggerCheckPointSceneOperation() {}
    // Whether the current game screen lets system messages show.
    virtual bool canDisplayTRCMessages() const { return true; }
    virtual void startFadeIn(const StringID& fadeId, bool instant);
    virtual void startFadeOut(const StringID& fadeId, bool instant);
    virtual void goToTheMainMenu() {}
    // ---- camera
    // Multiplies the camera's field of view (1 by default).
    virtual f32 getCameraZoom() const { return 1.0f; }
    // The camera-shake configuration template named by the game's
    // configuration; empty: no shakes.
    const Path& getCameraShakeConfigPath() const { return m_cameraShakeConfigPath; }
    void setCameraShakeConfigPath(const Path& path) { m_cameraShakeConfigPath = path; }
    // The main active player's actor.
    ActorRef getMainActivePlayer() const { return m_mainActivePlayer; }
    void setMainActivePlayer(ActorRef player) { m_mainActivePlayer = player; }

    // ---- pause by level (GameManager_pause.cpp)
    // Sets the level's bit; the game is paused while any bit is set. The
    // flag and the player mask are kept for the game's own pause screens.
    virtual void pause(GamePauseLevel level, bool flag, u32 playerMask);
    // Clears the level's bit.
    virtual void resume(GamePauseLevel level, bool flag, u32 playerMask);
    bool isPaused() const { return m_pauseLevels != 0; }
    bool isPausedAtLevel(GamePauseLevel level) const;
    u32 getPauseLevels() const { return m_pauseLevels; }
    // Pause of the world update by level: every update layer runs again,
    // then, for a level above 0, layers 0 to level - 1 freeze (their objects
    // get a zero step), so level n freezes every layer below n.
    void setPause(u32 level);
    u32 getCurrentPauseLevel() const { return m_currentPauseLevel; }
    // ---- maps (GameManager_maps.cpp)
    // A world became active (inactive): it joins (leaves) the enabled maps.
    // The game's manager extends these to tell its own listeners.
    virtual void broadcastMapEnabled(World* world);
    virtual void broadcastMapDisabled(World* world);
    bool isMapEnabled(const World* world) const;
    u32 getEnabledMapCount() const { return m_enabledMaps.size(); }
    // The local player using that controller (the game's manager has
    // players; this one none).
    virtual Actor* getLocalPlayerFromControllerId(u32 controller) const
    {
        (void)controller;
        return nullptr;
    }
    // The player index of the local player using that controller, -1 when
    // there is none or it has no index (the game's manager has players).
    virtual i32 getLocalPlayerIndexFromControllerId(u32 controller) const
    {
        (void)controller;
        return -1;
    }
    // Connects or disconnects a player (the game's manager has players).
    virtual i32 changePlayerConnection(bool connect, u32 player, u32 controller, bool flag)
    {
        (void)connect, (void)player, (void)controller, (void)flag;
        return -1;
    }
    // The controller that paused the game, and the one the pause belongs to
    // when that controller goes away (0xFFFFFFFF: none).
    u32 getIndexPauseOwner() const { return m_indexPauseOwner; }
    void setIndexPauseOwner(u32 controller) { m_indexPauseOwner = controller; }
    u32 getIndexMainPauseOwner() const { return m_indexMainPauseOwner; }
    void setIndexMainPauseOwner(u32 controller) { m_indexMainPauseOwner = controller; }
    // Gives the engine's system-message manager its way to this manager
    // (pause, resume, display permission, main player); done by the
    // constructor.
    static void installSystemMessageHooks();
    // Gives the engine's rewards and statistics their way to this manager
    // (main player, game-state flag, save); done by the constructor.
    static void installRewardHooks();
    // Writes the save game; the game's manager, which owns the save data,
    // extends it. The reward manager asks for (0, 0).
    virtual void saveGameState(u32 slot, u32 flags);
    void setGameStateLoaded(bool loaded) { m_gameStateLoaded = loaded; }

    // ---- persistent actor data (actor persistent id -> archive)
    using PersistentActorDataMap = map<StringID, ArchiveMemory>;
    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;
    // Empties the map, then stores, for each actor of the list, the archive
    // of its persistent data (flags 0x20080) under its persistent id.
    virtual void RecordPersistentActorData(PersistentActorDataMap& data, PickableList& pickables);
    // For each scene of the world (up to the first empty slot), each of its
    // actors, then each player's actor: when the map holds the actor's
    // persistent id, the actor reads it back (flags 0x20040) and is told.
    // Actors without an archive keep their values; a damaged archive is
    // logged and its actor is not told.
    virtual void RestorePersistentActorData(PersistentActorDataMap& data, World* world);
    // The players' actors (the game's manager has players; this one none).
    virtual u32 getPlayerActorCount() const { return 0; }
    virtual Actor* getPlayerActor(u32) const { return nullptr; }

    void setMainIndexPlayer(u32 player, u32 controller)
    {
        m_mainPlayerIndex = player;
        m_mainPlayerControllerId = controller;
    }
    u32 getMainIndexPlayer() const { return m_mainPlayerIndex; }
    u32 getMainPlayerControllerId() const { return m_mainPlayerControllerId; }
    void setLoadingScreenActive(bool active) { m_loadingScreenActive = active; }
    bool isLoadingScreenActive() const { return m_loadingScreenActive; }
    bool isSaveGameInitialized() const { return m_saveGameInitialized; }
    bool isGameStateLoaded() const { return m_gameStateLoaded; }

    u32 getUpdateCount() const { return m_updateCount; }
    f32 getLastUpdateDt() const { return m_lastUpdateDt; }

protected:
    u32 m_mainPlayerIndex = 0xFFFFFFFFu;
    u32 m_mainPlayerControllerId = 0xFFFFFFFFu;
    f32 m_speedFactor = 1.0f;
    u32 m_updateCount = 0;
    f32 m_lastUpdateDt = 0.0f;
    bool m_loadingScreenActive = false;
    bool m_saveGameInitialized = false;
    bool m_gameStateLoaded = false;
    u32 m_pauseLevels = 0; // bit n: paused at level n
    Path m_cameraShakeConfigPath;
    ActorRef m_mainActivePlayer;
    vector<World*, MemoryId::mId_Vector> m_enabledMaps;
    u32 m_currentPauseLevel = 0;
    u32 m_indexPauseOwner = 0xFFFFFFFFu;
    u32 m_indexMainPauseOwner = 0xFFFFFFFFu;
    bool m_metronomePausedByGame = false; // metronome 0 stopped by pause()
};
} // namespace ZOR
