#pragma once

#include "core/types.h"

// The game manager: players, checkpoints, pause and game screens. The frame
// reaches it through s_instance (null while the game has none). This class
// holds the hooks and values the framework and the engine services use; the
// game's flow fills them in.

namespace ZOR
{
class StringID;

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
};
} // namespace ZOR
