#pragma once

#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>

// The players a decider looks at around its actor.

namespace ZOR
{
// Calls visit(Actor* player) for every active player slot (local or not)
// holding a player in the depth range of `self` that does not answer dead;
// nothing without a game manager.
template <typename Visit>
void forEachLivePlayerAtDepth(const GameManager* game, const Actor& self, Visit&& visit)
{
    if (game == nullptr)
        return;
    const DepthRange range(self.getDepth());
    const u32 slots = std::max(game->getMaxLocalPlayers(), game->getMaxPlayers());
    for (u32 slot = 0; slot < slots; ++slot)
    {
        Actor* player = game->getActivePlayer(slot);
        if (player == nullptr || !(DepthRange(player->getDepth()) == range))
            continue;
        EventQueryIsDead query;
        player->onEvent(&query);
        if (query.getIsDead())
            continue;
        visit(player);
    }
}
} // namespace ZOR
