#include "engine/reward/RewardGame.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"

namespace ZOR
{
namespace RewardGame
{
u32 getMainIndexPlayer()
{
    const auto fn = ZOR_HOOK(trcGameManagerHooks(), getMainIndexPlayer);
    return fn ? fn() : NoPlayer;
}

u32 getMainPlayerControllerId()
{
    const auto fn = ZOR_HOOK(trcGameManagerHooks(), getMainIndexPlayerControllerId);
    return fn ? fn() : NoPlayer;
}

bool isGameStateLoaded()
{
    const auto fn = ZOR_HOOK(rewardGameHooks(), isGameStateLoaded);
    return fn && fn();
}

bool saveGameState(u32 slot, u32 flags)
{
    const auto fn = ZOR_HOOK(rewardGameHooks(), saveGameState);
    if (!fn)
        return false;
    fn(slot, flags);
    return true;
}

u32 getMaxPlayerCount()
{
    const auto fn = ZOR_HOOK(rewardGameHooks(), getMaxPlayerCount);
    return fn ? fn() : 0;
}

f64 getSystemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}
} // namespace RewardGame
} // namespace ZOR
