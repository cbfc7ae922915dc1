#pragma once

// Tracks the cinematic sequences that run. A single manager, made by create()
// at start-up; the game interface deletes it at shutdown.

namespace ZOR
{
class CinematicManager
{
public:
    CinematicManager() = default;
    virtual ~CinematicManager() = default;

    CinematicManager(const CinematicManager&) = delete;
    CinematicManager& operator=(const CinematicManager&) = delete;

    // Allocates the manager (null when no memory) into s_instance.
    static void create();

    static CinematicManager* s_instance;
};
} // namespace ZOR
