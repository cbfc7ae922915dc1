#pragma once

#include "core/file/Path.h"
#include "core/types.h"
#include "engine/resources/ResourceID.h"

// One open video. Movies of the type "mp4" are played by the platform's movie
// player, outside the renderer: the handle asks the engine driver to play the
// movie by its base name, polls whether it still plays (its per-frame render
// closes it once the movie ended) and asks the driver to stop it. Other
// files cannot be played.
//
// The engine driver lives above the engine: it installs its movie functions
// here at start-up (tests install their own). Without them nothing plays.

namespace ZOR
{
class videoHandle
{
public:
    // The engine driver's movie operations.
    struct PlatformMovieFunctions
    {
        void (*playMovie)(const char* name) = nullptr;
        void (*stopMovie)() = nullptr;
        bool (*isMoviePlaying)() = nullptr;
    };
    // Installs the driver's functions (copied); null removes them.
    static void setPlatformMovieFunctions(const PlatformMovieFunctions* functions);

    videoHandle() = default;
    virtual ~videoHandle() = default;

    videoHandle(const videoHandle&) = delete;
    videoHandle& operator=(const videoHandle&) = delete;

    // Closes any previous movie; an "mp4" path asks the platform to play the
    // movie named by its base name (without extension), the handle is then
    // open and playing and true is returned; other paths return false.
    virtual bool open(const Path& path, int audioTrack, int videoTrack, bool toTexture);
    // Marks the handle stopped and closed and releases its video resource.
    virtual void close(bool fast);
    virtual void update();
    // Closes the handle once the platform's movie no longer plays.
    virtual void render();
    // False when the handle is stopped.
    virtual bool getCurrentTime(f32& time) const;
    // Stops the platform's movie; the handle is stopped (still open until
    // its owner closes it).
    virtual void stop();

    bool isStopped() const { return m_stopped; }
    bool isOpen() const { return m_open; }
    bool hasTextureTarget() const { return m_toTexture; }
    // The texture a decoder writes the movie into (invalid when none: the
    // platform player shows movies on screen and decodes into no texture).
    const ResourceID& getTexture() const { return m_texture; }
    void setTexture(const ResourceID& texture) { m_texture = texture; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    const ResourceID& getResourceID() const { return m_resourceId; }
    void setResourceID(const ResourceID& id) { m_resourceId = id; }

    // The options the movie player hands over.
    void setOptions(bool loop, bool option1, bool option2)
    {
        m_loop = loop;
        m_option1 = option1;
        m_option2 = option2;
    }
    bool getLoop() const { return m_loop; }
    bool getOption1() const { return m_option1; }
    bool getOption2() const { return m_option2; }

protected:
    bool m_stopped = true;
    bool m_open = false;
    bool m_toTexture = false;
    bool m_flag = false;
    bool m_loop = false;
    bool m_option1 = true;
    bool m_option2 = false;
    f32 m_currentTime = 0.0f;
    ResourceID m_resourceId;
    ResourceID m_texture;
};
} // namespace ZOR
