#pragma once

#include "LKF/Player/Tavish/LKF_Tavish.h"

// A playable character with a reduced set of interactions, her own hand
// and carry bones, ladder exit distances and approach offsets; she never
// digs.

namespace ZOR
{
class LKF_Daska : public LKF_Tavish
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Daska, LKF_Tavish)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 k_handBone = 0xE77B9D0Du;
    static constexpr u32 k_carryBone = 0xD356CA20u;
    static constexpr f32 k_ladderTopLimit = 1.7f;
    static constexpr f32 k_ladderBottomLimit = 0.35f;

    LKF_Daska() = default;
    ~LKF_Daska() override = default;
    LKF_Daska(const LKF_Daska&) = delete;
    LKF_Daska& operator=(const LKF_Daska&) = delete;

    void onBecomeActive() override;
    // The base resets the ladder exit distances: hers come back after it.
    void onCheckpointLoaded() override;
    bool isAbleToDig() override { return false; }
    void handleInteraction(bool onlyOwnKinds) override;
    // The base's offset; a generic interaction (item type 26) is
    // approached at her own distance from the right; the interactive's side
    // constraint has the last word.
    Vec2d getInteractionOffset(ActorRef target, bool nearSide) override;
};
} // namespace ZOR
