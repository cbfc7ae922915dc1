#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"

// The screen shown between two maps. While its successor (a gameplay screen
// for the next map, or the main menu on the way back to it) loads in the
// background, it can play a load sequence: a small cinematic scene named by
// the next map's configuration, loaded into a world of its own and played by
// a sequence player. It shows the loading icon after 4 s, offers the
// cinematic skip, fades with the colours of the next map's fade
// configuration and activates its successor once that one is ready and the
// load sequence is done.

namespace ZOR
{
class Color;
struct FadeConfig;
struct MapConfig;

class LKF_GS_Loading : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_Loading, LKF_GameScreen, 0xED694019u)

public:
    enum State : u32
    {
        State_Preloading = 0,
        State_LoadingSound = 1,
        State_Ready = 2,
        State_Active = 3,
        State_FadeOut = 4,
        State_Done = 5,
    };

    // System time after which the loading icon shows.
    static constexpr f64 LoadingIconDelay = 4.0;
    // Voice commands: pause and resume.
    static constexpr u32 VoiceCommand_Pause = 2;
    static constexpr u32 VoiceCommand_Resume = 5;
    // The level whose load does not show the gameplay interface.
    static constexpr u32 NoGameplayInterfaceLevelId = 0x0B2C8160u;
    // Sequence player states: stopped, paused (a sequence holding its last
    // frame pauses there).
    static constexpr u32 SequenceState_Stopped = 0;
    static constexpr u32 SequenceState_Paused = 2;

    LKF_GS_Loading() = default;
    // Unloads the load sequence.
    ~LKF_GS_Loading() override;

    void prepare() override { startPreloading(); }
    void update(f32 dt) override;
    void startReady() override;
    // Base activation; the game manager knows a loading screen is active.
    void activate() override;
    void deactivate() override;
    bool canDisplayTRCMessages() const override;
    bool canPause() const override;
    bool onUserSignedInOut(u32 user, bool signedIn, bool third) override;
    bool canExit() const override { return false; }

    void startPreloading();
    // Starts loading the next map's load-sequence scene into a world.
    void prefetchLoadSequence();
    // Whether the screen may go on: no load sequence, or its world
    // physically ready.
    bool checkLoadSequence();
    void startActive();
    // Plays the load sequence; false without one.
    bool playLoadSequence();
    // The skip was ordered, or the sequence player finished (see the .cpp).
    bool isLoadSequenceDone();
    // The successor: a main menu on the way back to it, else a gameplay
    // screen for the next map; then prepared.
    void prepareNextGameScreen();
    void startFadeOut();
    void stopLoadSequence();
    void unloadLoadSequence();

    u32 getState() const { return m_state; }
    LKF_GameScreen* getNextScreen() const { return m_nextScreen; }
    const ObjectRef& getLoadSequenceActor() const { return m_loadSequenceActor; }
    const ObjectRef& getLoadSequenceWorld() const { return m_loadSequenceWorld; }
    bool isLoadingIconShown() const { return m_loadingIconShown; }
    // The next map: the initialisation parameters' map to load next.
    const Path& getNextMapPath() const;

protected:
    void updatePreloading(f32 dt);
    void updateLoadingSound(f32 dt);
    void updateReady(f32 dt);
    void updateActive(f32 dt);
    void updateFadeOut(f32 dt);
    // Shows the loading icon once the delay since 'since' has run out.
    void updateLoadingIcon(f64 since);
    void hideLoadingIcon();
    // The next map's configuration and fade colours (null without).
    const MapConfig* nextMapConfig() const;
    // A colour of the next map's fade configuration (opaque black without).
    Color fadeColour(u32 index) const;
    // Switches a voice command when its state changes.
    void enableVoiceCommand(u32 command, bool enable, bool& field);
    // The load-sequence actor when it still exists.
    class Actor* loadSequenceActor() const;

    u32 m_state = State_Preloading;
    LKF_GameScreen* m_nextScreen = nullptr;
    f64 m_preloadStartTime = 0.0;
    f64 m_fadeOutStartTime = 0.0;
    ObjectRef m_loadSequenceActor;
    ObjectRef m_loadSequenceWorld;
    bool m_pauseVoiceCommand = false;
    bool m_resumeVoiceCommand = false;
    bool m_loadingIconShown = false;
    bool m_userChangeHandled = false;
    // The load-sequence world's load was seen finalised.
    bool m_loadSequenceFinalized = false;
};
} // namespace ZOR
