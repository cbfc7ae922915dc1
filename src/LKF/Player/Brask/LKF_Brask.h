#pragma once

#include "LKF/Player/Tavish/LKF_Tavish.h"

// A playable character who cuts barbed wire by hand (no cutting tool) and
// chooses among a reduced set of interactions; he never digs.

namespace ZOR
{
class LKF_Brask : public LKF_Tavish
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Brask, LKF_Tavish)
    ZOR_DECLARE_SERIALIZE()

public:
    // The wire's animations: entering, the cutting loop, one cut, leaving.
    static constexpr u32 k_animWireEnter = 0xDF18B275u;
    static constexpr u32 k_animWireLoop = 0x21018519u;
    static constexpr u32 k_animWireCut = 0x2298DF2Au;
    static constexpr u32 k_animWireLeave = 0x074D55A1u;

    LKF_Brask() = default;
    ~LKF_Brask() override = default;
    LKF_Brask(const LKF_Brask&) = delete;
    LKF_Brask& operator=(const LKF_Brask&) = delete;

    void onBecomeActive() override;
    bool isAbleToDig() override { return false; }
    void handleInteraction(bool onlyOwnKinds) override;
    // The base's answer, and barbed wire is always usable.
    bool checkUseConditions(ActorRef target) override;
    void enterBarbedWire() override;
    void updateBarbedWire() override;
    void exitBarbedWire(bool cancelled) override;
};
} // namespace ZOR
