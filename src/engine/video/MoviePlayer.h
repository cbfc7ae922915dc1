#pragma once

#include "core/types.h"
#include "engine/resources/ResourceID.h"

// The engine's movie player: plays one movie at a time through the video
// adapter and tells a listener when the movie starts, stops, pauses and when
// a fade ended. Its owner sets the options before playing (fade-in and
// fade-out durations and the three flags handed to the video handle: loop
// and two player options). Fades drive the handle's opacity; they run only
// where the platform reports the movie's current time.
//
// The player keeps the id the video adapter gave its handle, not the handle:
// it asks the adapter for the handle each time, so a handle closed or
// replaced behind its back (the adapter closing every handle at shutdown,
// say) is never reached.

namespace ZOR
{
class Path;
class videoHandle;

class IMoviePlayerListener
{
public:
    virtual ~IMoviePlayerListener() = default;
    virtual void onMovieStarted() = 0;
    virtual void onMovieStopped() = 0;
    virtual void onMoviePaused() = 0;
    virtual void onFadeInEnded() = 0;
};

class MoviePlayer
{
public:
    explicit MoviePlayer(IMoviePlayerListener* listener = nullptr) : m_listener(listener) {}
    // Closes the open movie without telling the listener.
    ~MoviePlayer();

    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void setListener(IMoviePlayerListener* listener) { m_listener = listener; }

    // Options, set by the owner before playing.
    void setFadeInTime(f32 seconds) { m_fadeInDuration = seconds; }
    void setFadeOutTime(f32 seconds) { m_fadeOutDuration = seconds; }
    void setLoop(bool loop) { m_handleFlag1 = loop; }
    void setOption1(bool value) { m_handleFlag2 = value; }
    void setOption2(bool value) { m_handleFlag3 = value; }
    f32 getFadeInTime() const { return m_fadeInDuration; }
    f32 getFadeOutTime() const { return m_fadeOutDuration; }
    bool getLoop() const { return m_handleFlag1; }
    bool getOption1() const { return m_handleFlag2; }
    bool getOption2() const { return m_handleFlag3; }

    // An empty path does nothing and answers the current handle. Otherwise
    // a movie still open is closed, and the video adapter opens the movie
    // (to the screen, or into a texture): an open handle receives the three
    // flags, its duration is taken and onMovieStarted told; a failure keeps
    // no movie and tells onMovieStopped. Either way the player has started;
    // with a handle and a fade-in duration above 0 a fade from 0 to 1 over
    // that duration begins. Answers the handle.
    videoHandle* play(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource);
    videoHandle* playToTexture(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource);
    // With a handle that is not stopped: stops it, then closeMovie().
    void stop();
    // The adapter closes the handle (when it still has it), the fade state
    // is reset and onMovieStopped told.
    void closeMovie();
    // With a handle: pauses it and tells onMoviePaused.
    void pause();
    // Closes a handle that stopped, or forgets one the adapter closed since
    // (both tell onMovieStopped); where the platform reports the movie's
    // time, runs the fade (onFadeInEnded when it reaches its target) and
    // starts the fade-out (telling onMovieStopped) once the time left is no
    // longer than the fade-out duration.
    void update(f32 dt);

    bool hasMovie() const { return getHandle() != nullptr; }
    bool hasTriedToPlay() const { return m_started; }
    bool isFading() const { return m_fading; }
    f32 getDuration() const { return m_duration; }
    // The texture the open movie decodes into (invalid when none).
    ResourceID getTexture() const;
    // The open movie's handle, asked of the video adapter: null when the
    // player has none or the adapter no longer has it.
    videoHandle* getHandle() const;

private:
    [[nodiscard]] videoHandle* open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource,
                                    bool toTexture);
    void startFade(f32 from, f32 to, f32 duration, f32 time);
    void resetFade();

    f32 m_duration = 0.0f;
    u32 m_handleId = 0; // the video adapter's id of the open movie's handle
    f32 m_fadeDuration = 0.0f;
    f32 m_fadeTime = 0.0f;
    f32 m_fadeFrom = 0.0f;
    f32 m_fadeTo = 0.0f;
    f32 m_fadeInDuration = 0.0f;
    f32 m_fadeOutDuration = 0.0f;
    bool m_started = false;
    bool m_handleFlag1 = false;
    bool m_handleFlag2 = true;
    bool m_handleFlag3 = false;
    bool m_fading = false;
    // The fade-out begins once per movie (its end would otherwise start it
    // again every frame until the movie stops).
    bool m_fadeOutStarted = false;
    IMoviePlayerListener* m_listener = nullptr;
};
} // namespace ZOR
