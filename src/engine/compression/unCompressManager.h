#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The decompression manager: inflates compressed bundle files on its own
// thread during loading batches. It holds its started and exit state; the
// request lists and the thread come with decompression.

namespace ZOR
{
class unCompressManager : public TemplateSingleton<unCompressManager>
{
public:
    // Made the instance by its creator (start-up).
    unCompressManager() = default;
    ~unCompressManager() = default;

    unCompressManager(const unCompressManager&) = delete;
    unCompressManager& operator=(const unCompressManager&) = delete;

    // Starts the manager.
    void init() { m_running = true; }
    // Stops it; noWait does not wait for the thread.
    void destroy(bool noWait)
    {
        (void)noWait;
        m_running = false;
    }

    bool isRunning() const { return m_running; }

private:
    bool m_running = false;
};
} // namespace ZOR
