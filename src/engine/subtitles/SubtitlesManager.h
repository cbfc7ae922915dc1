#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// Subtitles of the movies: entries queued by the movie player, shown in time
// and drawn over each view. Created by start-up (memory category 26) and
// deleted by shutdown. The subtitle files and their drawing come with the
// movies; until then the list stays empty and update and render count calls.

namespace ZOR
{
class SubtitlesManager : public TemplateSingleton<SubtitlesManager>
{
public:
    // Allocates the manager and makes it the instance (the one that exists is
    // kept when called twice). Null when it cannot be allocated.
    static SubtitlesManager* create();

    SubtitlesManager() { _instance = this; }
    ~SubtitlesManager() = default;

    void update(f32 dt);
    void render();

    u32 getEntryCount() const { return m_entryCount; }
    bool isEnabled() const { return m_enabled; }
    bool hasCurrentEntry() const { return m_currentEntry >= 0; }
    u32 getUpdateCount() const { return m_updateCount; }
    u32 getRenderCount() const { return m_renderCount; }

private:
    u32 m_entryCount = 0;
    bool m_enabled = true;
    i32 m_currentEntry = -1;
    u32 m_updateCount = 0;
    u32 m_renderCount = 0;
};
} // namespace ZOR
