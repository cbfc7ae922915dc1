#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "engine/events/IEventListener.h"

// The screen of a played map. Prepared by the loading screen, it loads the
// gameplay base world and the map, prefetches the region around the starting
// checkpoint, spawns the players, the dog and the camera and reports itself
// ready once all of them are; activated, it puts the players at their
// checkpoint and starts the level. While it runs it drives the gameplay
// interface, and a map-load request makes it fade out and hand over to a new
// loading screen (or, on the way back, to the main menu). From its start to
// its deactivation it records the requests to launch and to stop the
// credits.

namespace ZOR
{
class Actor;
class LKF_GameManager;

class LKF_GS_Gameplay : public LKF_GameScreen, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_Gameplay, LKF_GameScreen, 0x123FB11Fu)

public:
    enum State : u32
    {
        State_Preload = 0,
        State_Loading = 1,
        State_Prefetch = 2,
        State_Ready = 3,
        State_Active = 4,
        State_FadeToMap = 5,
        State_Deactivated = 7,
    };
    // The scene of the gameplay base world.
    static constexpr const char* BaseWorldScene = "_gameplayBaseWorld.isc";
    // The level that plays without the HUD.
    static constexpr u32 NoHudLevelId = 0x0B2C8160u;
    // The maps whose main camera sees up to FarMapCameraFar while the
    // screen is active.
    static constexpr u32 FarMapTagA = 0xE2E91863u;
    static constexpr u32 FarMapTagB = 0x12F560D3u;
    static constexpr f32 FarMapCameraFar = 1500.0f;
    // Voice commands: pause, resume and clue.
    static constexpr u32 VoicePause = 2;
    static constexpr u32 VoiceResume = 5;
    static constexpr u32 VoiceClue = 8;

    LKF_GS_Gameplay() = default;
    ~LKF_GS_Gameplay() override;

    // A deactivated screen goes straight back to its prefetch; otherwise
    // the map's logic data is preloaded first.
    void prepare() override;
    void update(f32 dt) override;
    void deactivate() override;
    void startPrefetch() override;
    void startReady() override;
    // The player actors again when the map has a first checkpoint.
    void onReload() override;
    bool onUserSignedInOut(u32 user, bool signedIn, bool third) override;
    bool isActive() const override { return m_state == State_Active; }
    void activateWorlds(bool active) override;
    void allowWorldsUpdate(bool allow) override;
    bool canPause() const override;
    bool allowPause() const override;
    bool canDisplayTRCMessages() const override;

    // QD2_EventLaunchCredits (with its flag) and QD2_EventStopCredits are
    // recorded.
    void onEvent(Event* event) override;
    virtual u32 getLevelType() const { return 0; }

    u32 getState() const { return m_state; }
    World* getBaseWorld() const { return m_baseWorld; }
    LKF_GameScreen* getNextScreen() const { return m_nextScreen; }
    bool isFadeToMapColoured() const { return m_fadeToMapColoured; }
    bool isCreditsLaunched() const { return m_creditsLaunched; }
    bool getCreditsLaunchFlag() const { return m_creditsLaunchFlag; }
    bool isCreditsStopped() const { return m_creditsStopped; }
    f32 getSavedCameraFar() const { return m_savedCameraFar; }

protected:
    void startPreload();
    virtual void startLoading();
    virtual void startActive();
    virtual void updateLoading(f32 dt);
    // The map world is active and the prefetch view, the players, the dog
    // and the cameras are ready.
    virtual bool isPrefetchDone();
    virtual void updateActive(f32 dt);
    void startFadeToMap();
    void updateFadeToMap(f32 dt);
    // The base world, then the secondary world: made inactive, deleted
    // (those the world manager still lists).
    void destroyBaseWorld();
    // The stored current checkpoint (while "savCurrentCheckPoint" is on),
    // else the map's first checkpoint; null when the map has none.
    Actor* findStartCheckpoint() const;
    // The dog's check: ready, or none. A dog whose spawn the loading thread
    // refused has been deleted by the world manager: the game manager's
    // reference to it is cleared (logged) and the map goes on without it.
    bool checkSpawnedDog(LKF_GameManager& manager);
    // Switches a voice command when its wanted state changes.
    void setVoiceCommand(u32 command, bool& enabled, bool wanted);
    void updateVoiceCommands();
    void listenToCredits(bool listen);
    // On the far maps: the main camera sees further, its own far kept.
    void widenCameraFar();
    void restoreCameraFar();

    u32 m_state = State_Loading;
    World* m_baseWorld = nullptr;
    World* m_secondaryWorld = nullptr;
    LKF_GameScreen* m_nextScreen = nullptr;
    bool m_creditsLaunched = false;
    bool m_creditsLaunchFlag = false;
    bool m_creditsStopped = false;
    bool m_listensToCredits = false;
    bool m_fadeToMapColoured = false;
    f32 m_savedCameraFar = 0.0f;
    bool m_pauseVoiceCommand = false;
    bool m_clueVoiceCommand = false;
    bool m_resumeVoiceCommand = false;
};
} // namespace ZOR
