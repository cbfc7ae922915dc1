#pragma once

#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// One controller per game mode, owned by the game manager in an array indexed
// by mode number. It queues players' requests to enter its mode, becomes
// active once every activator player is in the mode, and holds the mode's
// parameters from the current screen's scene configuration. The game
// derives its controllers and fills the hooks.

namespace ZOR
{
class GameModeParameters;
class Player;

class GameModeController
{
public:
    explicit GameModeController(u32 gameMode) : m_gameMode(gameMode) {}
    // Deletes the held parameters.
    virtual ~GameModeController();

    GameModeController(const GameModeController&) = delete;
    GameModeController& operator=(const GameModeController&) = delete;

    // A controller of the class T for the mode.
    template <typename T>
    static T* CreateController(u32 gameMode)
    {
        return new (MemoryId::mId_System) T(gameMode);
    }

    // Moves the queued players who can now change into the mode (last
    // request first).
    virtual void update();
    virtual void onPlayerGameModeHasChanged(Player* player);
    // While active: tells everyone that the mode is on (no activator).
    virtual void onCheckPointLoaded(ObjectRef checkpoint);
    virtual void onCheckpointLoadedFinished(ObjectRef checkpoint) { (void)checkpoint; }
    // A player activated while the mode is active joins it.
    virtual void onPlayerActivationChanged(Player* player, bool activated);
    virtual void onPlayerSwapped(u32 first, u32 second) { (void)first, (void)second; }
    virtual void spawnPlayerActors(const StringID& screenId) { (void)screenId; }
    virtual void onPlayerActorsRemoved(const StringID& screenId) { (void)screenId; }
    // True when the controller takes the request over.
    virtual bool teleportToNextCheckpoint(bool forward) { return (void)forward, false; }
    // Whether the player must be in the mode for it to be active.
    virtual bool isPlayerGameModeActivator(const Player* player) const { return (void)player, true; }
    virtual void reloadMap() {}
    virtual void onActivated() {}
    virtual void onDesactivated() {}
    // False refuses the parameters just copied.
    virtual bool onGameModeParametersCreated() { return true; }
    virtual void onGameModeParametersBeforeDestroy() {}

    // The player has a live main actor for this mode in the current screen.
    bool isPlayerCanChangeToCurMode(const Player* player) const;
    // True when the player can change now; otherwise, with queue, the
    // player's index is queued (once).
    bool requestPlayerModeChange(Player* player, bool queue);
    void removePlayerModeChangeRequest(const Player* player);
    // Keeps a copy of the parameters for the screen (the same screen's
    // parameters are kept as they are) and, when accepted, has the players'
    // actors of this mode spawned.
    void registerGameModeParameters(const GameModeParameters* parameters, const StringID& screenId);
    void unregisterGameModeParameters(const StringID& screenId);
    // Active when every activator player (at least one) is in the mode.
    void checkGameModeActivation();

    u32 getGameMode() const { return m_gameMode; }
    bool isActive() const { return m_isActive; }
    const GameModeParameters* getParameters() const { return m_parameters; }
    const StringID& getParametersScreenId() const { return m_parametersScreenId; }
    const vector<u32, MemoryId::mId_Vector>& getPendingRequests() const { return m_pendingRequests; }

protected:
    void processPlayerModeChangeRequests();
    void deleteParameters();

    u32 m_gameMode;
    bool m_isActive = false;
    GameModeParameters* m_parameters = nullptr;
    StringID m_parametersScreenId;
    vector<u32, MemoryId::mId_Vector> m_pendingRequests;
};
} // namespace ZOR
