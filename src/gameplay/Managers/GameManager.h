#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"
#include "gameplay/Job/JobAsyncCheckPointSave.h"

// The game manager: player slots, checkpoints, pause and game screens, the
// map-load request and the audio parameters of the frame. The frame reaches
// it through s_instance (null while the game has none). The game derives its
// own manager and fills the hooks whose base does nothing.

namespace ZOR
{
class Actor;
class GameModeController;
class GameModeParameters;
class GameScreen;
enum GamePauseLevel : i32;
class ArchiveMemory;
class Event;
class GameManagerConfig_Template;
class Pickable;
class Player;
class ObjectPath;
class Scene;
class SceneConfig;
class Vec2d;
class PlayerIDInfo;
struct RewardGameHooks;
struct TRCGameManagerHooks;
class World;

// Told when a map world is enabled or disabled.
class Interface_GameManagerEventListener
{
public:
    virtual ~Interface_GameManagerEventListener() = default;
    virtual void onMapEnabled(World* world) = 0;
    virtual void onMapDisabled(World* world) = 0;
};

class GameManager : public IEventListener, public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameManager, IRTTIObject)

public:
    // An audio parameter to send at the end of the update.
    struct s_RTPC
    {
        u32 ownerKey = 0;
        StringID rtpcId;
        f32 value = 0.0f;
    };
    using RTPCList = vector<s_RTPC, MemoryId::mId_Vector>;
    using PlayerList = vector<Player*, MemoryId::mId_Vector>;

    // What the configuration says when there is none.
    static constexpr u32 DefaultMaxLocalPlayers = 5;
    static constexpr u32 DefaultMaxPlayers = 10;
    static constexpr f32 DefaultSequenceBlendTime = 2.0f;
    static constexpr u32 TutorialMenuId = 594804231u;

    // Stored by the game when it creates its manager (not by the
    // constructor); the destructor forgets it while it is still this.
    static GameManager* s_instance;

    // Sets the defaults.
    GameManager();
    ~GameManager() override;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // EventPlayerModeChanged: the player owning the activator changes mode;
    // EventLoadMap: loadMap with its path; EventTimeFactor: a world speed
    // factor above 0.00001 becomes the speed factor.
    void onEvent(Event* event) override;

    // ---- start-up and shutdown
    // Resolves the alias "gameconfig" and keeps what loadConfig answers.
    void loadTemplate();
    // Requests the configuration template at that path (null when missing).
    virtual const GameManagerConfig_Template* loadConfig(const Path& path);
    const GameManagerConfig_Template* getConfig() const { return m_config; }
    // Player slots, player world, event registration.
    virtual void init();
    virtual void initPlayers();
    virtual Player* allocPlayer();
    // Copies the sequences' blend time to the game interface and makes the
    // always-active player world.
    virtual void postLoadInit();
    // Deletes the players and the checkpoint archive, releases the
    // configuration and leaves the event registrations.
    virtual void destroyInternal();
    virtual void unloadGameResources();
    virtual void mute(bool) {}
    bool isInitDone() const { return m_initDone; }
    // The players' world; null once it is gone (the world manager deletes
    // every world at shutdown, before the game lets its own go).
    World* getPlayerWorld() const;

    // ---- the configuration's values; without a configuration, its
    // defaults (logged once)
    u32 getMaxLocalPlayers() const;
    u32 getMaxPlayers() const;
    f32 getDefaultSequenceBlendTime() const;
    const String8& getTouchScreenPlayerIDName() const;
    u32 getNameCount() const;
    const String8& getName(u32 index) const;
    u32 getPlayerIDInfoCount() const;
    const PlayerIDInfo* getPlayerIDInfo(u32 index) const;

    // ---- per-frame update
    virtual void update(f32 dt);
    virtual void updateGameScreen(f32 dt);
    // Multiplier of the logic step (1 by default).
    virtual f32 getSpeedFactor() const { return m_speedFactor; }
    virtual void setSpeedFactor(f32 factor) { m_speedFactor = factor; }
    f32 getDt() const { return m_dt; }
    f32 getTotalTime() const { return m_totalTime; }
    u32 getUpdateCount() const { return m_updateCount; }
    f32 getLastUpdateDt() const { return m_dt; }

    // ---- audio parameters: one per owner and id per update, the smallest
    // value asked for
    void AddRTPC(const s_RTPC& rtpc);
    const RTPCList& getRTPCList() const { return m_rtpcList; }

    // ---- map-load request (one pending path, the latest)
    virtual bool loadMap(const Path& path);
    virtual void invalidateMapLoadRequest();
    bool isMapLoadRequested() const { return m_mapLoadRequested; }
    const Path& getMapToLoad() const { return m_mapToLoad; }
    virtual Path getMapPathFromTag(const StringID&) const { return Path(); }
    virtual StringID getMapTagFromPath(const Path&) const { return StringID::Invalid; }

    // ---- players (GameManager_players.cpp)
    Player* getPlayer(u32 index) const;
    u32 getPlayerSlotCount() const { return m_players.size(); }
    const PlayerIDInfo* getPlayerIDInfoFromPlayerIndex(u32 index) const;
    // The player's actor when the player is active.
    Actor* getActivePlayer(u32 index) const;
    // The actor of the first active player (by slot) whose actor's name is
    // name; null when none. A sound event addresses a playable character so.
    Actor* getActivePlayerByName(const StringID& name) const;
    // The same through s_instance (nobody without a game manager), for the
    // audio adapter (installed as AudioAdapterHooks::playerByName).
    static Actor* activePlayerOfInstanceByName(const StringID& name);
    u32 getNumActivePlayers() const;
    Player* getPlayerFromActor(ActorRef actor) const;
    bool isPlayerActor(ActorRef actor) const;
    Player* getPlayerFromActiveActor(ActorRef actor) const;
    virtual Player* getLocalPlayerFromControllerId(u32 controller) const;
    // Its slot index, -1 when there is none.
    virtual i32 getLocalPlayerIndexFromControllerId(u32 controller) const;
    virtual Player* getDRCPlayer() const;
    u32 getNextAvailablePlayerConnectedController() const;
    virtual u32 getNextAvailablePlayerIndex(bool requireConnectedPad) const;
    // 0xFFFFFFFF gives the previous main player back to joining; another
    // index takes the new main player out of it.
    void setMainIndexPlayer(u32 index, u32 controllerId);
    u32 getMainIndexPlayer() const { return m_mainPlayerIndex; }
    u32 getMainPlayerControllerId() const { return m_mainControllerId; }
    virtual void changePlayerIdInfoForPlayer(Player* player, const PlayerIDInfo* info);
    void connectPlayer(u32 index, u32 controllerId, bool flag, bool flag2);
    void activatePlayer(u32 index);
    void deactivatePlayer(u32 index);
    void disconnectPlayer(u32 index);
    // 0xFFFFFFFF stands for the default index; answers the index used.
    virtual i32 changePlayerConnection(bool connect, u32 index, u32 controllerId, bool flag);
    void setDefaultConnectIndex(u32 index) { m_defaultConnectIndex = index; }
    const vector<u32, MemoryId::mId_Vector>& getFreeControllerIds() const { return m_freeControllerIds; }
    u32 getPlayerIteratorBase() const { return m_playerIteratorBase; }
    void setPlayerIteratorBase(u32 base) { m_playerIteratorBase = base; }
    // The players' actors, for the persistent data restore.
    virtual u32 getPlayerActorCount() const;
    virtual Actor* getPlayerActor(u32 index) const;
    // The main player's actor: the one set by setMainActivePlayer, else the
    // actor of the active main player.
    ActorRef getMainActivePlayer() const;
    void setMainActivePlayer(ActorRef player) { m_mainActivePlayer = player; }

    // ---- the players' actors
    // Every slot's actors for the screen in the player world's root scene,
    // then the scene configuration's game-mode parameters go to their
    // controllers, then every controller spawns its own.
    virtual void spawnPlayerActors(const SceneConfig* sceneConfig, const StringID& screenId);
    // The player's identity's actors for the screen (its default entry when
    // the screen is not listed); nothing without an identity.
    virtual void spawnPlayerActorFromIndex(u32 index, u32 playerIndex, const StringID& screenId, Scene* scene,
                                           bool activate);
    void spawnGameModePlayersActors(u32 mode, const StringID& screenId);
    // The controllers give back the screen's parameters, every player's
    // actors of the screen go, then every controller is told.
    virtual void removePlayerActors(const StringID& screenId);

    // ---- game modes
    void changePlayerGameModeWithControllers(Player* player, u32 mode, bool sendEvent);
    virtual void changePlayerGameMode(Player* player, u32 mode, bool sendEvent);
    bool areAllActivePlayersInGameMode(u32 mode) const;
    void processPlayerGameModeChanged(Event* event);
    void initPlayersActors(const StringID& screenId, u32 mode);
    // The bridge to the game-mode controllers (one per mode, in mode order):
    // how many there are; asking the mode's controller to take the player
    // (false: the request stays queued with it); dropping the player's
    // requests with the other controllers; telling them all of a player's
    // mode or activation change. Without controllers, no mode is served.
    // (GameManager_modes.cpp)
    virtual u32 getGameModeControllerCount() const;
    virtual bool requestPlayerModeChange(u32 mode, Player* player);
    virtual void dropPlayerModeRequests(Player* player, u32 keptMode);
    virtual bool isPlayerGameModeActivator(u32 mode, const Player* player) const;
    virtual void onPlayerGameModeHasChanged(Player* player);
    virtual void onPlayerActivationChanged(Player* player, bool active);
    virtual void updateGameModeControllers();
    // Asks the controllers in order to take a teleport to the next
    // checkpoint; true when one did.
    virtual bool controllersTeleportToNextCheckpoint(bool forward);
    // Class id of the current game screen (invalid while there is none).
    const StringID& getCurrentGameScreenClassId() const { return m_currentGameScreenClassId; }
    void setCurrentGameScreenClassId(const StringID& id) { m_currentGameScreenClassId = id; }

    // ---- checkpoints and checkpoint saves (GameManager_checkpoints.cpp)
    struct CheckpointEntry
    {
        ObjectRef world;
        ObjectRef checkpoint;
    };
    // The asynchronous save of the checkpoint data of a scene's objects.
    struct checkpointSceneAsyncInfo
    {
        static constexpr u32 JobCount = 2;
        bool pending = false;
        Scene* scene = nullptr;
        JobAsyncCheckPointSave jobs[JobCount];
        u32 jobCount = JobCount;
        JobAsyncCheckPointSave::PickableList pickables;
    };
    enum CheckpointOperation : u32
    {
        CheckpointOperation_None = 0,
        CheckpointOperation_Save = 1,
        CheckpointOperation_Load = 2,
    };

    // Lists the pair once.
    void registerCheckpoint(ObjectRef world, ObjectRef checkpoint);
    void unregisterCheckpoint(ObjectRef world, ObjectRef checkpoint);
    const vector<CheckpointEntry, MemoryId::mId_Vector>& getCheckpoints() const { return m_checkpoints; }
    // Among the world's live checkpoints: the one of that index, else the
    // nearest (the earlier registered on a tie); null when none.
    Actor* getCheckpointFromIndex(ObjectRef world, u32 index) const;
    // The nearest at or past the index in the direction, wrapping to the
    // lowest (forward) or highest index when none lies that way.
    Actor* getNextCheckpointFromIndex(ObjectRef world, u32 index, bool forward) const;
    Actor* getFirstCheckpoint(ObjectRef world) const;
    void setFirstCheckpointIndex(u32 index) { m_firstCheckpointIndex = index; }
    Actor* getCurrentCheckpoint() const;
    Actor* getNextCheckpoint(bool forward) const;
    virtual void setCurrentCheckpoint(Pickable* checkpoint);
    virtual void setCurrentSceneReference(Scene* scene);
    ObjectRef getCurrentCheckpointScene() const { return m_currentCheckpointScene; }
    ObjectRef getCurrentCheckpointWorld() const { return m_currentCheckpointWorld; }
    // Broadcasts EventCheckpointReached unless the checkpoint is already the
    // current one and force is off.
    virtual void onReachedCheckpoint(ObjectRef checkpoint, ObjectRef world, bool force);
    // The character the game is playing, as the game numbers its characters
    // (a checkpoint records it when reached); -1 when the game has none.
    virtual i32 getCurrentMainCharacter() const { return -1; }
    // Moves the active player's actor; the moved actor, or null.
    virtual Actor* teleportPlayer(u32 index, const Vec2d& position, f32 zOffset, f32 angle, bool moveCamera,
                                  bool notifyComponents, bool applyFlip, bool flip, bool unused);
    // The checkpoint teleports offered as one call by the cheat manager.
    enum teleportTarget : u32
    {
        TeleportNext = 1,          // requestTeleportToNextCheckpoint(true)
        TeleportPrevious = 2,      // requestTeleportToNextCheckpoint(false)
        TeleportWorldFirst = 3,    // requestTeleportToCurWorldFirstCheckpoint(false)
        TeleportReloadCurrent = 4, // checkpointLoad, then teleportToCurrentCheckpoint(false)
    };
    virtual void teleportToCheckpoint(Actor* checkpoint);
    void teleportToCurrentCheckpoint(bool saveAfter);
    void teleportToFirstCheckpoint(ObjectRef world, bool saveAfter);
    virtual void requestTeleportToCurWorldFirstCheckpoint(bool saveAfter);
    bool canTeleportToNextCheckpoint(bool forward);
    virtual void requestTeleportToNextCheckpoint(bool forward);

    // The manager's own checkpoint archive (the base writes no field).
    virtual void checkpointSave();
    virtual void checkpointLoad();
    ArchiveMemory* getCheckpointArchive() const { return m_checkpointArchive; }
    // Queues the save of the scene's objects for the next display and saves
    // the active players' actors now.
    void checkpointSaveSceneActorsData(Scene* scene);
    virtual void setCheckPointSceneOperation(Scene* scene);
    void savePlayersCheckpointData();
    // The display's call: the players' actors and the scene's collected
    // objects are split over the save jobs, which run now.
    virtual void triggerCheckPointSceneOperation();
    // The frame's end: the pending save is over.
    virtual void waitCheckpointSceneOperation();
    // Called by the next update after the last save job ran.
    virtual void onCheckpointSceneOperationDone() {}
    void setCheckpointOperationDone() { m_checkpointOperationDone = true; }
    bool isCheckpointOperationDone() const { return m_checkpointOperationDone; }
    const checkpointSceneAsyncInfo& getCheckpointSceneAsyncInfo() const { return m_checkpointSceneAsyncInfo; }
    // Reloads the scene's world from its checkpoint data, then the active
    // players' actors.
    void checkpointLoadSceneActorsData(Scene* scene);
    void loadPlayersCheckpointData();
    void setNextCheckpointOperation(u32 operation) { m_nextCheckpointOperation = operation; }
    u32 getNextCheckpointOperation() const { return m_nextCheckpointOperation; }
    // The queued operation, then the done hook.
    void processNextOperation();

    // ---- screenshot requests, processed one at a time by the graphics
    // adapter's asynchronous capture
    struct ScreenShotRequest
    {
        u32 refCount = 1;
        bool releaseRequested = false;
        bool inProgress = true;
        bool requested = false;
        bool dataReceived = false;
        u32 width = 0;
        u32 height = 0;
        u32 capturePoint = 0;
        u32 userValue = 0;
        u32* pixels = nullptr; // owned, freed on release
        u32 size = 0;
    };
    // Adds a request under the id (a second request of the id adds a
    // reference); false for a request already released.
    bool requestScreenShot(u32 id, u32 width, u32 height, u32 capturePoint, u32 userValue);
    void updateScreenShotManager(f32 dt);
    // False when there is no such request.
    bool releaseScreenShotData(u32 id);
    bool isScreenShotInProgress(u32 id) const;
    // The request's captured pixels, or null.
    const ScreenShotRequest* getScreenShot(u32 id) const;
    u32 findScreenshotToProcess() const;
    u32 getCurrentScreenShotId() const { return m_currentScreenShotId; }

    // ---- rich presence (nothing without network services)
    void setRichPresenceForAllControllers(u32 state);
    void updateRichPresenceForActivePlayers(u32 state, bool force);
    u32 getRichPresenceState() const { return m_richPresenceState; }
    void setDefaultPresenceState(u32 state) { m_defaultPresenceState = state; }

    // ---- display and other services
    virtual void displaySaveNotification(bool show, bool force);
    void setSaveNotificationActor(ActorRef actor) { m_saveNotificationActor = actor; }
    void showTutorialText(LocalisationId textId, i32 padType);
    void hideTutorialText();
    void setTutorialTextActor(ActorRef actor) { m_tutorialTextActor = actor; }
    const ObjectRef& getTutorialTextActor() const { return m_tutorialTextActor; }
    u32 getTutorialMenuId() const { return TutorialMenuId; }
    bool is_16_9_Version() const;
    void setIsTouchScreenGame(bool touch) { m_isTouchScreenGame = touch; }
    virtual bool isTouchScreenGame() const { return m_isTouchScreenGame; }
    virtual void setIsTvOffEnabled(bool enabled) { m_tvOffEnabled = enabled; }
    virtual StringID getDefaultGameScreenID() const { return StringID::Invalid; }
    // Drops the checkpoint state of every actor record and puts the tutorial
    // text's actor to sleep.
    virtual void emptyCurrentLevelGameState();
    virtual void setDisplaySubtitles(bool display);
    virtual bool getDisplaySubtitles() const;
    // The actor at the absolute object path, or null.
    Actor* getCheckpointFromPath(const ObjectPath& path) const;
    // ---- hooks for the game's manager (the base does nothing or answers a
    // constant)
    virtual void initPlayerActivation() {}
    virtual void onPlayerSwapped() {}
    virtual void onPlayerPadDisconnected(u32 controller) { (void)controller; }
    virtual void onPlayerPadReconnected(u32 controller) { (void)controller; }
    virtual void onDisableSequencePlayers() {}
    virtual void makeLevelStateFromPersistentUniverse() {}
    virtual void commitLevelStateToPersistentUniverse() {}
    virtual void SkipCine_SetAvailable(bool) {}
    virtual void SkipCine_SetReady(bool) {}
    virtual bool SkipCine_IsOrdered() const { return true; }
    virtual void ReportCinePlaying(ActorRef, bool) {}
    virtual bool isFadeValid(const StringID&) const { return false; }
    virtual f32 getFadeDuration(const StringID&) const { return 0.0f; }
    virtual f32 getFadeOutProgress(const StringID&) const { return 1.0f; }
    virtual bool areFadeFinished() const { return true; }
    virtual bool areFadeInProgress() const { return false; }
    virtual bool areFadeOutInProgress() const { return false; }
    // Of one fade, or of all with the invalid id.
    virtual bool isFadeInFinished(const StringID&) const { return true; }
    virtual bool isFadeOutFinished(const StringID&) const { return true; }
    virtual bool UI_UpdateSelectionMap() { return false; }
    virtual void UI_StartSelectionMap() {}
    virtual void UI_StopSelectionMap() {}
    virtual void UI_CloseSelectionMap() {}
    virtual void UI_UpdateGameplay() {}
    virtual void UI_StartWalkingLoading() {}
    virtual void UI_UpdateLoading() {}
    virtual void UI_StartLoading() {}
    virtual void UI_StopLoading() {}
    virtual bool UI_IsLoadingMap() const { return false; }
    virtual bool UI_ReadyToFlush() const { return true; }
    virtual bool UI_IsActiveMap() const { return false; }
    // Save names (the game gives its own).
    virtual void getFileGameNameWithoutSlot(String8& name) const;
    virtual void getFileGameName(String8& name, u32 slot) const;
    virtual void getSaveDisplayedGameName(String8& name, bool empty) const;
    virtual u32 getSavegameMaxSize() const { return 0; }
    virtual u32 getLatestSavegameVersion() const { return 1; }
    [[nodiscard]] virtual bool loadGameState() { return false; }
    // Erases the save of the slot; the game's manager does it.
    virtual bool deleteSaveGame(u32 slot)
    {
        (void)slot;
        return false;
    }
    virtual void clearGameState() {}
    virtual void onSaveGameInit() { m_saveGameInitialized = true; }
    // Whether the current game screen lets system messages show (false
    // without a screen).
    virtual bool canDisplayTRCMessages() const;
    virtual void startFadeIn(const StringID& fadeId, bool instant);
    virtual void startFadeOut(const StringID& fadeId, bool instant);
    virtual void goToTheMainMenu() {}
    virtual void UI_StartGameplay() { m_gameplayStarted = true; }
    virtual void UI_StopGameplay() { m_gameplayStarted = false; }
    virtual bool UI_isGameplayStarted() const { return m_gameplayStarted; }
    // ---- camera
    // Multiplies the camera's field of view (1 by default).
    virtual f32 getCameraZoom() const { return 1.0f; }
    // The camera-shake configuration template named by the game's
    // configuration; empty: no shakes.
    const Path& getCameraShakeConfigPath() const { return m_cameraShakeConfigPath; }
    void setCameraShakeConfigPath(const Path& path) { m_cameraShakeConfigPath = path; }

    // ---- maps (GameManager_maps.cpp)
    // A world became active (inactive): it joins (leaves) the enabled maps
    // and every map listener is told, in order.
    virtual void broadcastMapEnabled(World* world);
    virtual void broadcastMapDisabled(World* world);
    bool isMapEnabled(const World* world) const;
    u32 getEnabledMapCount() const { return m_enabledMaps.size(); }
    void addMapListener(Interface_GameManagerEventListener* listener);
    void removeMapListener(Interface_GameManagerEventListener* listener);
    // The engine's system-message manager's way to this manager (pause,
    // resume, display permission, main player), installed by
    // gameplay::installEngineHooks.
    static TRCGameManagerHooks makeSystemMessageHooks();
    // The engine's rewards' and statistics' way to this manager (main player,
    // game-state flag, save), installed by gameplay::installEngineHooks.
    static RewardGameHooks makeRewardHooks();
    // Writes the save game of the slot with the tag (why it is saved); the
    // game's manager, which owns the save data, does it, and the base writes
    // nothing (false). The reward manager asks for (0, 0).
    virtual bool saveGameState(u32 tag, u32 slot);
    void setGameStateLoaded(bool loaded) { m_gameStateLoaded = loaded; }

    // ---- persistent actor data (actor persistent id -> archive)
    using PersistentActorDataMap = map<StringID, ArchiveMemory>;
    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;
    // Empties the map, then stores, for each actor of the list, the archive
    // of its persistent data (flags 0x20080) under its persistent id.
    virtual void RecordPersistentActorData(PersistentActorDataMap& data, PickableList& pickables);
    // Nothing without a world. For each scene of the world, each of its
    // actors, then each player's actor (an empty slot in the scene list
    // ends it all there): when the map holds the actor's
    // persistent id, the actor reads it back (flags 0x20040) and is told.
    // Actors without an archive keep their values; a damaged archive is
    // logged and its actor is not told.
    virtual void RestorePersistentActorData(PersistentActorDataMap& data, World* world);

    void setLoadingScreenActive(bool active);
    bool isLoadingScreenActive() const { return m_loadingScreenActive; }
    bool isSaveGameInitialized() const { return m_saveGameInitialized; }
    bool isGameStateLoaded() const { return m_gameStateLoaded; }

protected:
    // Logs, once per manager, that the configuration is missing.
    void noteMissingConfig() const;

    RTPCList m_rtpcList;
    StringID m_currentGameScreenClassId;
    f32 m_speedFactor = 1.0f;
    bool m_tvOffEnabled = false;
    u32 m_mainPlayerIndex = 0xFFFFFFFFu;
    u32 m_mainControllerId = 0xFFFFFFFFu;
    u32 m_defaultConnectIndex = 0;
    u32 m_defaultPresenceState = 0;
    u32 m_richPresenceState = 0;
    World* m_playerWorld = nullptr;
    ObjectRef m_playerWorldRef; // tells whether m_playerWorld still lives
    bool m_initDone = false;
    PlayerList m_players;
    vector<u32, MemoryId::mId_Vector> m_freeControllerIds;
    u32 m_playerIteratorBase = 0;
    bool m_loadingScreenActive = false;
    ObjectRef m_saveNotificationActor;
    bool m_gameplayStarted = false;
    const GameManagerConfig_Template* m_config = nullptr;
    vector<Interface_GameManagerEventListener*, MemoryId::mId_Vector> m_mapListeners;
    bool m_mapLoadRequested = false;
    Path m_mapToLoad;
    ObjectRef m_tutorialTextActor;
    bool m_mapLoadExtraFlag = false;
    f32 m_dt = 0.0f;
    bool m_isTouchScreenGame = true;
    f32 m_totalTime = 0.0f;
    bool m_checkpointOperationDone = false;
    map<u32, ScreenShotRequest> m_screenShotRequests;
    u32 m_currentScreenShotId = 0xFFFFFFFFu;
    vector<CheckpointEntry, MemoryId::mId_Vector> m_checkpoints;
    u32 m_firstCheckpointIndex = 0xFFFFFFFFu;
    ObjectRef m_currentCheckpoint;
    ObjectRef m_currentCheckpointScene;
    ObjectRef m_currentCheckpointWorld;
    u32 m_nextCheckpointOperation = CheckpointOperation_None;
    checkpointSceneAsyncInfo m_checkpointSceneAsyncInfo;
    ArchiveMemory* m_checkpointArchive = nullptr;

    mutable bool m_missingConfigLogged = false;
    bool m_eventsRegistered = false;
    u32 m_updateCount = 0;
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
    // Whether the audio adapter is told of the level's pause and resume
    // (always here; the category may be 0).
    virtual bool pausesAudioAtLevel(u32 level) const
    {
        (void)level;
        return true;
    }

    // ---- game screens: the current screen (not owned) answers the pause,
    // tutorial and checkpoint questions and is updated every frame
    // (updateGameScreen); its class id is the screen id of the players'
    // actors (getCurrentGameScreenClassId).
    void setGameScreen(GameScreen* screen);
    // Clears the current screen, whichever screen is given.
    void resetCurrentGameScreen(GameScreen* screen, u32 id);
    GameScreen* getCurrentGameScreen() const { return m_currentGameScreen; }
    virtual bool hasGameScreen() const { return m_currentGameScreen != nullptr; }
    virtual bool canPause() const;
    virtual void displayPauseMenu(bool show);
    virtual bool isPauseMenuDisplayed() const;
    // The current screen's tutorial (false, or nothing, without a screen).
    bool inTutorial() const;
    void showTutorial();
    void hideTutorial();
    // A checkpoint was loaded: every controller is told (in mode order) when
    // there is a checkpoint, then the current screen.
    virtual void onCheckpointLoaded(Pickable* checkpoint);
    // Every controller is told the current checkpoint once the load is over.
    virtual void onCheckpointLoadedFinished();
    // Reloads the current screen's world from scratch; nothing without a
    // screen or a world. The screen, the cameras' subjects and every
    // controller are reset, then EventMapRestart is broadcast.
    virtual void reloadMap();
    virtual void onMapReloaded();

    // ---- game-mode controllers (GameManager_modes.cpp): one per mode,
    // owned, indexed by mode number.
    // Takes the controller for the mode (deleting one it replaces); null
    // empties the slot.
    void setGameModeController(u32 mode, GameModeController* controller);
    GameModeController* getGameModeController(u32 mode) const;
    void deleteGameModeControllers();
    // Each parameters object goes to the controller of its mode; one whose
    // mode has no controller (0xFFFFFFFF included) is skipped with a log
    // line (scene configurations can come from downloads).
    void registerAllGameModeParameters(const vector<GameModeParameters*, MemoryId::mId_Vector>& parameters,
                                       const StringID& screenId);
    void unregisterAllGameModeParameters(const StringID& screenId);

protected:
    // The steps of pause and resume, shared with the game's manager.
    // Whether the level may be pushed (above 0 and above the top).
    bool canPushPauseLevel(GamePauseLevel level) const;
    // Whether the level is the top and the owner may remove it.
    bool canPopPauseLevel(GamePauseLevel level, u32 owner) const;
    // Pushes the level and its owner and applies the level.
    void pushPauseLevel(GamePauseLevel level, u32 owner);
    void popPauseLevel();
    // Pauses (resumes) the audio category of the level, when it has one.
    void pauseAudioForLevel(u32 level, bool pause);
    // Stops metronome 0 when it runs.
    void pauseGameMetronome();
    // After a removal: the remaining top level pauses its audio again and
    // is applied (the metronome stays stopped from level 2); with none left
    // the game runs again and the metronome stopped by a pause resumes.
    bool applyTopPauseLevel();

    vector<GamePauseLevel, MemoryId::mId_Vector> m_pauseLevels;
    vector<u32, MemoryId::mId_Vector> m_pauseOwners;
    bool m_inPauseMode = false;
    bool m_metronomePausedByGame = false; // metronome 0 stopped by pause()
    GameScreen* m_currentGameScreen = nullptr;
    vector<GameModeController*, MemoryId::mId_Vector> m_gameModeControllers;
};
} // namespace ZOR
