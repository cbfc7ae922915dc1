#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"
#include "core/types.h"

// Defusing a buried mine: the character kneels, and the first touch of the
// defuse step either defuses the mine or, while the mine's animation holds
// its danger window open, sets it off. The player's transition code keeps
// the character in STATE_MINE_DEFUSE and calls onUpdate on every update.

namespace ZOR
{
class MineState : public LKF_SimpleState
{
public:
    static constexpr u32 k_animEnter = 0x5756B12Du;   // MINE_DEFUSE_ENTER
    static constexpr u32 k_animIdle = 0xB95F464Du;    // MINE_DEFUSE_IDLE
    static constexpr u32 k_animSuccess = 0x0194FAA7u; // MINE_DEFUSE_SUCCESS
    static constexpr u32 k_animExplode = 0x1F247F4Cu; // EXPLODE, on the mine

    explicit MineState(LKF_Tavish* owner);
    void onUpdate(float dt) override;
};
} // namespace ZOR
