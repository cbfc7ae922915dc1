#pragma once

// Plays named pad rumbles. A single manager, made by create() and initialised
// at start-up; the game interface deletes it at shutdown.

namespace ZOR
{
class PadRumbleManager
{
public:
    PadRumbleManager() = default;
    virtual ~PadRumbleManager() = default;

    PadRumbleManager(const PadRumbleManager&) = delete;
    PadRumbleManager& operator=(const PadRumbleManager&) = delete;

    // Allocates the manager (null when no memory) into s_instance.
    static void create();

    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    static PadRumbleManager* s_instance;

private:
    bool m_initialized = false;
};
} // namespace ZOR
