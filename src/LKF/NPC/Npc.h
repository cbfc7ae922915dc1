#pragma once

#include "engine/actors/ActorComponent.h"

// A non-player character: registered with the characters' registry while it
// is active. The soldiers among them read the faction the player's disguise
// gives it.

namespace ZOR
{
class Npc : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Npc, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onBecomeActive() override;
    void onBecomeInactive() override;

    // The faction of the game's main active player, as its disguise makes
    // it (0 without a main player or when it is no player character).
    static u32 getPlayerFaction();
};
} // namespace ZOR
