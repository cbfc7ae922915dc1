#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The reward manager: the game's achievements, unlocked by their triggers and
// reported to the platform's reward adapter. It is the instance while it
// exists and counts its updates; the reward list, the triggers and the
// unlocking come with the rewards subsystem.

namespace ZOR
{
class RewardManager : public TemplateSingleton<RewardManager>
{
public:
    RewardManager() { _instance = this; }
    ~RewardManager() = default;

    RewardManager(const RewardManager&) = delete;
    RewardManager& operator=(const RewardManager&) = delete;

    void update(f32 dt)
    {
        (void)dt;
        ++m_updateCount;
    }
    u64 getUpdateCount() const { return m_updateCount; }

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
