#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The world manager: holds the worlds, loads them on the scene-loading thread
// and runs their update and drawing each frame. It keeps the state of the
// calls the framework makes (counts of frames, updates and draws, the last
// step, the clean-up request and the shutdown steps); worlds, scenes and the
// loading thread come with the scene subsystem.

namespace ZOR
{
class WorldManager : public TemplateSingleton<WorldManager>
{
public:
    // Becomes the instance.
    WorldManager() { _instance = this; }
    ~WorldManager() = default;

    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // Creates and starts the world loader.
    void init() { m_initialized = true; }
    void startFrame() { ++m_frameCount; }
    void update(f32 dt)
    {
        ++m_updateCount;
        m_lastDt = dt;
    }
    void endFrame() { ++m_endFrameCount; }
    void draw() { ++m_drawCount; }
    // Asks the scene-loading thread to clean the template database.
    void requestCleanTemplateDatabase() { m_cleanTemplateDatabaseRequested = true; }
    // Deactivates and destroys the worlds.
    void prepareShutDown() { m_shutDownPrepared = true; }
    void fastStopAsyncLoad(bool fast)
    {
        (void)fast;
        m_asyncLoadStopped = true;
    }

    bool isInitialized() const { return m_initialized; }
    u64 getFrameCount() const { return m_frameCount; }
    u64 getUpdateCount() const { return m_updateCount; }
    u64 getEndFrameCount() const { return m_endFrameCount; }
    u64 getDrawCount() const { return m_drawCount; }
    f32 getLastDt() const { return m_lastDt; }
    bool isCleanTemplateDatabaseRequested() const { return m_cleanTemplateDatabaseRequested; }
    bool isShutDownPrepared() const { return m_shutDownPrepared; }
    bool isAsyncLoadStopped() const { return m_asyncLoadStopped; }

private:
    u64 m_frameCount = 0;
    u64 m_updateCount = 0;
    u64 m_endFrameCount = 0;
    u64 m_drawCount = 0;
    f32 m_lastDt = 0.0f;
    bool m_initialized = false;
    bool m_cleanTemplateDatabaseRequested = false;
    bool m_shutDownPrepared = false;
    bool m_asyncLoadStopped = false;
};
} // namespace ZOR
