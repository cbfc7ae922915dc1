#pragma once

#include "engine/stats/GameStatsManager.h"

// The game's statistics, made by create (memory category 18) in m_singleton;
// constructing it also makes it the engine's statistics singleton.

namespace ZOR
{
class LKF_GameStatsManager : public GameStatsManager
{
public:
    static LKF_GameStatsManager* m_singleton;

    // Replaces m_singleton by a new manager (null when it cannot be made).
    static void create();

    LKF_GameStatsManager() = default;
    // Forgets m_singleton when it is this manager.
    ~LKF_GameStatsManager() override;

    // The base's start-up, then the game's three statistic actions.
    void init() override;
    // Once per frame, after the world update: the end-of-frame clean-up.
    void update() { postUpdate(); }

    // The game's statistic actions (the second counts collectibles found).
    static constexpr u32 k_actionIds[3] = {0x934F9C16u, 0x4719A6EEu, 0xB803CB89u};
};
} // namespace ZOR
