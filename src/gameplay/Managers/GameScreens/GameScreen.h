#pragma once

#include "core/object/IRTTIObject.h"
#include "core/types.h"

// Base of the game's screens (boot, loading, menu, gameplay, sequences).
// Exactly one is current in the game manager, which forwards to it every
// question about pausing, tutorials, checkpoint loads and reloads, and
// updates it every frame. The game creates its screens by class id through
// the game interface's factory "gameScreen"; the defaults below are what a
// screen that answers nothing of its own gives.

namespace ZOR
{
class SceneConfig;
class World;

// The parameters a screen is started with (the game derives its own).
class GSInitializationParameters : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GSInitializationParameters, IRTTIObject)
};

class GameScreen : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameScreen, IRTTIObject)

public:
    GameScreen() = default;
    // Deletes both owned objects.
    ~GameScreen() override;

    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    virtual void update(f32 dt) { (void)dt; }
    virtual void activate() {}
    virtual void deactivate() {}
    virtual bool canDisplayTRCMessages() const { return false; }
    virtual bool canPause() const { return false; }
    virtual bool allowPause() const { return true; }
    virtual void showPauseMenu(bool show) { (void)show; }
    virtual bool isPauseMenuDisplayed() const { return false; }
    virtual bool inTutorial() const { return false; }
    virtual void showTutorial() {}
    virtual void hideTutorial() {}
    virtual void onCheckpointLoad() {}
    virtual void onStartReload() {}
    virtual void onReload() {}
    virtual void onMapReloaded() {}
    virtual void onExitRestartSequence() {}
    virtual World* getWorld() const { return nullptr; }
    virtual void setWorld(World* world) { (void)world; }
    // World::setActive / setAllowUpdate on getWorld()'s world, when any.
    virtual void activateWorlds(bool active);
    virtual void allowWorldsUpdate(bool allow);
    virtual bool onUserSignedInOut(u32 controller, bool signedIn, bool primary)
    {
        (void)controller, (void)signedIn, (void)primary;
        return false;
    }
    virtual void backFromSystemPauseMode() {}
    virtual bool isActive() const { return false; }
    virtual bool isReadyToFadeIn() const { return true; }

    // Both owned. The scene configuration (may be absent) is given to the
    // game manager when the screen spawns the players.
    void setSceneConfig(SceneConfig* sceneConfig);
    SceneConfig* getSceneConfig() const { return m_sceneConfig; }
    void setInitializationParameters(GSInitializationParameters* parameters);
    GSInitializationParameters* getInitializationParameters() const { return m_initParameters; }

private:
    SceneConfig* m_sceneConfig = nullptr;
    GSInitializationParameters* m_initParameters = nullptr;
};
} // namespace ZOR
