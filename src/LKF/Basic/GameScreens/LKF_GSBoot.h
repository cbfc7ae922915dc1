#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "engine/events/IEventListener.h"
#include "engine/video/MoviePlayer.h"

// The first game screen: it decides where the game goes first (straight into
// a map requested before the first frame, or to the main menu behind the
// intro movie), plays the intro movie with optional subtitles while the main
// menu prepares itself, offers the cinematic skip after a delay, and hands
// over to the next screen with a fade. Coming back to the foreground stops
// the movie.

namespace ZOR
{
class Event;

class LKF_GS_Init : public LKF_GameScreen, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_Init, LKF_GameScreen, 0xD41D9F19u)

public:
    enum State : u32
    {
        State_Start = 0,
        State_PlayIntroMovie = 1,
        State_WaitNextScreen = 4,
    };

    // The skip is offered this long after the movie started.
    static constexpr f32 DefaultSkipDelay = 5.0f;
    // Localisation id of the intro movie's subtitles.
    static constexpr u32 IntroSubtitlesLocId = 1282;
    // Languages (by index) shown the intro without subtitles: English,
    // French, German, Spanish, Italian and Russian. Indices above 11 always
    // get subtitles.
    static constexpr u32 NoSubtitlesLanguageMask = 0x83Bu;

    // Ready from the start; becomes the game manager's current screen and
    // listens to EventSetForeground.
    LKF_GS_Init();
    ~LKF_GS_Init() override;

    void update(f32 dt) override;
    // Base activation; rich presence 0 for every controller; the main menu's
    // next activation is its first.
    void activate() override;
    // Leaves the current screen slot, destroys the world, is marked for
    // deletion and hides the splash screen.
    void deactivate() override;
    bool canDisplayTRCMessages() const override { return true; }
    bool canPause() const override { return false; }
    bool allowPause() const override { return false; }
    // EventSetForeground stops the movie.
    void onEvent(Event* event) override;

    // The next screen is ready, the movie state runs and no movie started
    // or it started more than the skip delay ago.
    bool canDisplaySkipButton() const;
    // Whether a language (index among the supported ones) gets the intro's
    // subtitles.
    static bool languageNeedsIntroSubtitles(u32 languageIndex);

    // A map to start with (the host's "map" option): when the game's manager
    // runs with its configuration, its map-load request, which the boot
    // screen takes on its first update and answers with a loading screen for
    // that map. False (nothing asked) for an empty path, without the game's
    // manager or without its configuration (an engine-only data set: its
    // host loads the map's world itself).
    static bool requestStartMap(const Path& path);

    u32 getState() const { return m_state; }
    LKF_GameScreen* getNextScreen() const { return m_nextScreen; }
    f32 getMovieStartTime() const { return m_movieStartTime; }
    MoviePlayer& getMoviePlayer() { return m_moviePlayer; }

private:
    void updateStart();
    void updatePlayIntroMovie(f32 dt);
    void updateWaitNextScreen();
    // Plays the configured intro for the current language (subtitles when
    // the manager's intro-subtitles flag is set).
    void playIntroMovie();
    bool isMoviePlaying() const;

    MoviePlayer m_moviePlayer;
    u32 m_state = State_Start;
    LKF_GameScreen* m_nextScreen = nullptr;
    f32 m_movieStartTime = 0.0f;
    f32 m_skipDelay = DefaultSkipDelay;
    bool m_listening = false;
};
} // namespace ZOR
