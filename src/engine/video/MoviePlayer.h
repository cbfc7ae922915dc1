#pragma once

#include "core/types.h"
#include "engine/resources/ResourceID.h"

// The engine's movie player: plays one movie at a time through the video
// adapter and tells a listener when the movie starts, stops, pauses and when
// its fade-in ended. Its owner sets the options before playing (fade-in and
// fade-out times, loop and two player options handed to the video handle).
// The player fades the movie's alpha in after it opened and out before its
// end when the movie's length is known.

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
    void setFadeInTime(f32 seconds) { m_fadeInTime = seconds; }
    void setFadeOutTime(f32 seconds) { m_fadeOutTime = seconds; }
    void setLoop(bool loop) { m_loop = loop; }
    void setOption1(bool value) { m_option1 = value; }
    void setOption2(bool value) { m_option2 = value; }
    f32 getFadeInTime() const { return m_fadeInTime; }
    f32 getFadeOutTime() const { return m_fadeOutTime; }
    bool getLoop() const { return m_loop; }
    bool getOption1() const { return m_option1; }
    bool getOption2() const { return m_option2; }

    // An empty path does nothing. Otherwise the player has tried to play;
    // the video adapter opens the movie (to the screen, or decoding into a
    // texture): on success the player keeps the handle, hands it the options
    // and tells onMovieStarted (a fade-in time above 0 fades the alpha from
    // 0 to 1); on failure it keeps no movie and tells onMovieStopped. A movie
    // still open is closed first.
    void play(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource);
    void playToTexture(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource);
    // Without a movie, or with its handle already stopped, nothing; otherwise
    // the movie is stopped and closed and onMovieStopped told.
    void stop();
    // Closes a movie whose handle stopped, runs the alpha fade (onFadeInEnded
    // when a fade reaches its target) and starts the fade-out when the
    // movie's remaining time is no longer than the fade-out time.
    void update(f32 dt);

    bool hasMovie() const { return m_handle != nullptr; }
    bool hasTriedToPlay() const { return m_hasTriedToPlay; }
    // The texture the open movie decodes into (invalid when none).
    ResourceID getTexture() const;
    f32 getAlpha() const { return m_alpha; }
    videoHandle* getHandle() const { return m_handle; }

private:
    void open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource, bool toTexture);
    void closeHandle();
    void startFade(f32 from, f32 to, f32 duration);

    IMoviePlayerListener* m_listener = nullptr;
    videoHandle* m_handle = nullptr;
    f32 m_fadeInTime = 0.0f;
    f32 m_fadeOutTime = 0.0f;
    bool m_loop = false;
    bool m_option1 = true;
    bool m_option2 = false;
    bool m_hasTriedToPlay = false;
    f32 m_duration = 0.0f; // seconds, 0 when unknown
    f32 m_alpha = 1.0f;
    f32 m_fadeTarget = 1.0f;
    f32 m_fadeSpeed = 0.0f; // alpha per second, 0 when no fade runs
    bool m_fadingOut = false;
};
} // namespace ZOR
