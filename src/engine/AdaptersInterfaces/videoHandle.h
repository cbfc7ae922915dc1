#pragma once

#include "core/file/Path.h"
#include "core/types.h"
#include "engine/resources/ResourceID.h"

// One open video. It keeps the options the player hands over and its state
// (stopped, playing into a texture). This platform has no video decoder yet:
// open reports failure and leaves the handle stopped.

namespace ZOR
{
class videoHandle
{
public:
    videoHandle() = default;
    virtual ~videoHandle() = default;

    videoHandle(const videoHandle&) = delete;
    videoHandle& operator=(const videoHandle&) = delete;

    // Opens the movie (to the screen, or into a texture); false when it
    // cannot be played.
    virtual bool open(const Path& path, int audioTrack, int videoTrack, bool toTexture);
    virtual void close(bool fast);
    virtual void update();
    virtual void render();
    virtual bool getCurrentTime(f32& time) const;

    bool isStopped() const { return m_stopped; }
    bool hasTextureTarget() const { return m_toTexture; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    const ResourceID& getResourceID() const { return m_resourceId; }
    void setResourceID(const ResourceID& id) { m_resourceId = id; }

protected:
    bool m_stopped = true;
    bool m_toTexture = false;
    bool m_flag = false;
    f32 m_currentTime = 0.0f;
    ResourceID m_resourceId;
};
} // namespace ZOR
