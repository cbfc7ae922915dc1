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
class GameScreen;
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
    Path m_cameraShakeConfigPath;
    ActorRef m_mainActivePlayer;
    vector<World*, MemoryId::mId_Vector> m_enabledMaps;

    // ==== pause levels and game screens (GameManager_pause.cpp) ====
public:
    // ---- pause by level: a stack of levels, each with its owner
    // (a controller id, 0xFFFFFFFF for any). The top level freezes the world
    // update layers below it (all five above level 5), pauses the audio
    // category of its level, and from level 2 stops metronome 0. Only a
    // stronger level can be pushed; false (nothing changed) otherwise or for
    // a level of 0 or less. With showMenu the pause menu is shown.
    virtual bool pause(GamePauseLevel level, bool showMenu, u32 owner);
    // Removes the top level when it is `level` and `owner` owns it (or
    // either is 0xFFFFFFFF); false (nothing changed) otherwise. The level
    // below takes over; leaving the last one resumes everything.
    virtual bool resume(GamePauseLevel level, bool hideMenu, u32 owner);
    // The top level, 0 when not paused.
    u32 getCurrentPauseLevel() const { return m_pauseLevels.empty() ? 0u : static_cast<u32>(m_pauseLevels.back()); }
    bool isPaused() const { return !m_pauseLevels.empty(); }
    bool isInPauseMode() const { return m_inPauseMode; }
    u32 getPauseLevelCount() const { return m_pauseLevels.size(); }
    // Every update layer runs again, then for a level above 0 the layers
    // 0 to min(level, 5) - 1 freeze (their objects get a zero step) and the
    // pause mode is entered; level 0 leaves it.
    void setPause(u32 level);
    // Pause mode: physics, the statistics session, gameplay input, touch
    // environment 1 and the cameras stop (start again); nothing when already
    // in (out of) it.
    virtual void enterPause();
    virtual void leavePause();
    // The pause step of every update: the system pause drops the game into
    // level 2 (with the menu when the screen can show it); a screen that
    // does not allow pausing is resumed from level 2.
    virtual void updatePauseMode();
    // The top level's owner (0xFFFFFFFF when not paused).
    u32 getIndexPauseOwner() const { return m_pauseOwners.empty() ? 0xFFFFFFFFu : m_pauseOwners.back(); }
    // The top level's owner becomes the main player's controller (the
    // argument is not used); nothing when not paused.
    void setIndexMainPauseOwner(u32 controller);
    // Audio category paused at a level (0: none).
    static u32 audioPauseIdForLevel(u32 level);

    // ---- game screens: the current screen (not owned) answers the pause,
    // tutorial and checkpoint questions and is updated every frame.
    void setGameScreen(GameScreen* screen);
    // Clears the current screen (the arguments are not used).
    void resetCurrentGameScreen(GameScreen* screen, u32 id);
    GameScreen* getCurrentGameScreen() const { return m_currentGameScreen; }
    u32 getCurrentGameScreenClassId() const { return m_currentGameScreenClassId; }
    virtual bool hasGameScreen() const { return m_currentGameScreen != nullptr; }
    virtual u32 getDefaultGameScreenID() const { return 0xFFFFFFFFu; }
    virtual void updateGameScreen(f32 dt);
    virtual bool canPause() const;
    virtual void displayPauseMenu(bool show);
    virtual bool isPauseMenuDisplayed() const;

protected:
    vector<GamePauseLevel, MemoryId::mId_Vector> m_pauseLevels;
    vector<u32, MemoryId::mId_Vector> m_pauseOwners;
    bool m_inPauseMode = false;
    bool m_metronomePausedByGame = false; // metronome 0 stopped by pause()
    GameScreen* m_currentGameScreen = nullptr;
    u32 m_currentGameScreenClassId = 0xFFFFFFFFu;
};
} // namespace ZOR
