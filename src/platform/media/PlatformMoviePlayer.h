#pragma once

#include "core/types.h"

// The platform's movie player on this host. There is no video decoding here:
// a player is made for a movie file, "plays" it by letting the display clock
// (ShellClock) run for the playback duration, shows nothing, and then ends
// through the same did-finish notification a real player sends. Looping
// players (repeat mode one) start again instead. The duration is settable
// for every new player (setPlaybackDuration), so tests and the host choose
// when movies end.
//
// The player's view is described by its frame, centre and background colours
// and by the host view it was added to (an opaque pointer of the caller).

namespace ZOR
{
class ShellDisplayLink;

class PlatformMoviePlayer
{
public:
    enum PlaybackState : i32
    {
        PlaybackState_Stopped = 0,
        PlaybackState_Playing = 1,
        PlaybackState_Paused = 2,
    };
    enum RepeatMode : i32
    {
        RepeatMode_None = 0,
        RepeatMode_One = 1,
    };
    enum Notification : u32
    {
        Notification_PlaybackDidFinish = 0,
        Notification_PlaybackStateDidChange = 1,
        Notification_Count = 2,
    };
    using Observer = void (*)(void* observer, PlatformMoviePlayer* player);

    struct View
    {
        f32 frame[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height
        f32 center[2] = {0.0f, 0.0f};
        f32 backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        f32 backgroundViewColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        void* superview = nullptr; // the host view it was added to
    };

    // Length of the movies of the players made from now on (seconds, at
    // least one display refresh).
    static void setPlaybackDuration(f64 seconds);
    static f64 getPlaybackDuration();
    // Players made since the process started.
    static u32 getCreatedCount();

    explicit PlatformMoviePlayer(const char* filePath);
    ~PlatformMoviePlayer();
    PlatformMoviePlayer(const PlatformMoviePlayer&) = delete;
    PlatformMoviePlayer& operator=(const PlatformMoviePlayer&) = delete;

    // Observers of this player's notifications (up to four per kind).
    bool addObserver(Notification kind, Observer observer, void* user);

    void setRepeatMode(RepeatMode mode) { m_repeatMode = mode; }
    RepeatMode repeatMode() const { return m_repeatMode; }
    void setControlsVisible(bool visible) { m_controlsVisible = visible; }
    bool controlsVisible() const { return m_controlsVisible; }
    void setScalingMode(i32 mode) { m_scalingMode = mode; }
    i32 scalingMode() const { return m_scalingMode; } // 1 (aspect fit) by default
    void setFullscreen(bool fullscreen, bool animated);
    bool isFullscreen() const { return m_fullscreen; }
    View& view() { return m_view; }
    const View& view() const { return m_view; }
    const char* filePath() const { return m_path; }

    // Starts (or resumes) playback: the display clock then drives it.
    void play();
    // Pauses playback; observers of the state change are told.
    void pause();
    // Stops playback (no notification).
    void stop();
    PlaybackState playbackState() const { return m_state; }
    f64 currentPlaybackTime() const { return m_time; }
    f64 playableDuration() const { return m_duration; }

private:
    static void onRefresh(void* player);
    void post(Notification kind);
    void detachClock();

    static constexpr u32 kMaxObservers = 4;
    struct ObserverEntry
    {
        Observer function = nullptr;
        void* user = nullptr;
    };

    char m_path[1024] = "";
    ObserverEntry m_observers[Notification_Count][kMaxObservers] = {};
    u32 m_observerCount[Notification_Count] = {};
    RepeatMode m_repeatMode = RepeatMode_None;
    bool m_controlsVisible = true;
    i32 m_scalingMode = 1;
    bool m_fullscreen = false;
    View m_view;
    PlaybackState m_state = PlaybackState_Stopped;
    f64 m_time = 0.0;
    f64 m_duration = 0.0;
    ShellDisplayLink* m_clock = nullptr;
};
} // namespace ZOR
