#pragma once

#include "core/types.h"

// Sends events after a delay. A single handler, made by create() at start-up,
// updated after the world update unless the game is paused, and released by
// destroy() at shutdown.

namespace ZOR
{
class EventDelayHandler
{
public:
    EventDelayHandler() = default;
    ~EventDelayHandler() = default;

    EventDelayHandler(const EventDelayHandler&) = delete;
    EventDelayHandler& operator=(const EventDelayHandler&) = delete;

    // Allocates the handler (null when no memory) into s_instance.
    static void create();
    // Releases it when set and clears s_instance.
    static void destroy();

    void update(f32 dt);
    u32 getUpdateCount() const { return m_updateCount; }

    static EventDelayHandler* s_instance;

private:
    u32 m_updateCount = 0;
};
} // namespace ZOR
