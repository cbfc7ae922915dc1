#pragma once

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/resources/ResourceID.h"

// One open video. Movies of the type "mp4" are played by the platform's movie
// player, outside the renderer: the handle asks the engine driver to play the
// movie by its base name, polls whether it still plays (its per-frame render
// closes it once the movie ended) and asks the driver to stop it. Other
// files cannot be played.
//
// While the handle is open the graphics adapter's screen protection is off
// (unless the handle keeps it) and the 2D pass writes the alpha channel, so
// that the movie view under the game view shows through; both return when
// the handle closes or its movie ends.
//
// The engine driver lives above the engine: its movie functions come through
// EngineDriverHooks (engine/hooks; tests install their own). Without them
// nothing plays.

namespace ZOR
{
class Resource;

class videoHandle
{
public:
    videoHandle() = default;
    // Closes the handle and gives back the attached resource.
    virtual ~videoHandle();

    videoHandle(const videoHandle&) = delete;
    videoHandle& operator=(const videoHandle&) = delete;

    // Closes any previous movie. The movie played is the attached video
    // resource's file when one is attached, else the path. An "mp4" movie
    // is handed to the platform by its base name (without extension): the
    // handle is then open and playing, the screen protection is switched off
    // (unless kept) and forced alpha writing on, and true is returned. Other
    // types play nothing and return false.
    [[nodiscard]] virtual bool open(const Path& path, int audioTrack, int videoTrack, bool toTexture);
    // The platform's player does not report its position: 0 and false.
    virtual bool getCurrentTime(f32& time) const;

    // Follows the game's pause: from pause level 2 on a running movie is
    // paused by the game; below it, a movie the game paused runs again.
    virtual void update(f32 dt);
    // Once the platform's movie no longer plays, the open handle gives back
    // the screen protection, the forced alpha writing and its resource, and
    // is stopped and closed.
    virtual void render();
    // The same for an open handle, at once (with keepResource the attached
    // resource stays attached until the handle is deleted); any handle is
    // then stopped and closed.
    virtual void close(bool keepResource);
    virtual void pause() { m_paused = true; }
    // Stops the platform's movie; the handle is stopped (still open until
    // its owner closes it).
    virtual void stop();

    // Attaches the resource of the movie (a video or streamed video resource
    // names the file to play): the handle holds a client and a load reference
    // on it until it gives it back.
    void attachResource(const ResourceID& id);
    const ResourceID& getResourceID() const { return m_resource; }
    Resource* getVideoResource() const { return m_videoResource; }

    bool isStopped() const { return m_stopped; }
    bool isOpen() const { return m_open; }
    bool isPaused() const { return m_paused; }
    bool isPausedByGame() const { return m_pausedByGame; }
    void setPaused(bool paused) { m_paused = paused; }
    bool hasTextureTarget() const { return m_toTexture; }
    // The texture a decoder writes the movie into (invalid when none: the
    // platform player shows movies on screen and decodes into no texture).
    const ResourceID& getTexture() const { return m_texture; }
    void setTexture(const ResourceID& texture) { m_texture = texture; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    const String8& getPathText() const { return m_pathText; }
    f32 getOpacity() const { return m_opacity; }
    void setOpacity(f32 opacity) { m_opacity = opacity; }
    f32 getDuration() const { return m_duration; }
    bool getKeepScreenProtection() const { return m_keepScreenProtection; }
    void setKeepScreenProtection(bool keep) { m_keepScreenProtection = keep; }

    // The three flags the movie player hands over when the movie opened
    // (loop and two player options).
    void setFlags(bool flag1, bool flag2, bool flag3)
    {
        m_flag1 = flag1;
        m_flag2 = flag2;
        m_flag3 = flag3;
    }
    bool getLoop() const { return m_flag1; }
    bool getOption1() const { return m_flag2; }
    bool getOption2() const { return m_flag3; }

    // The id the video adapter gave the handle when it kept it (0 before).
    u32 getId() const { return m_id; }

protected:
    friend class VideoAdapter;

    // Screen protection back (unless kept) and forced alpha writing off.
    void restoreDisplay();
    // Drops the references attachResource took.
    void releaseResource();

    bool m_open = false;
    bool m_flag1 = false;
    bool m_flag2 = true;
    bool m_flag3 = false;
    bool m_stopped = true;
    bool m_paused = false;
    f32 m_opacity = 1.0f;
    f32 m_duration = 0.0f; // seconds, 0 when the platform does not say
    ResourceID m_resource;
    Resource* m_videoResource = nullptr;
    String8 m_pathText;
    bool m_pausedByGame = false;
    bool m_keepScreenProtection = false;
    bool m_toTexture = false;
    bool m_flag = false;
    bool m_resourceHeld = false;
    ResourceID m_texture;
    u32 m_id = 0;
};
} // namespace ZOR
