#include "engine/reward/RewardGameHooks.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"

namespace ZOR
{
namespace
{
RewardGameHooks s_hooks;
} // namespace

namespace RewardGame
{
void setHooks(const RewardGameHooks& hooks)
{
    s_hooks = hooks;
}

const RewardGameHooks& getHooks()
{
    return s_hooks;
}

u32 getMainIndexPlayer()
{
    return s_hooks.getMainIndexPlayer ? s_hooks.getMainIndexPlayer() : NoPlayer;
}

u32 getMainPlayerControllerId()
{
    return s_hooks.getMainPlayerControllerId ? s_hooks.getMainPlayerControllerId() : NoPlayer;
}

bool isGameStateLoaded()
{
    return s_hooks.isGameStateLoaded && s_hooks.isGameStateLoaded();
}

bool saveGameState(u32 slot, u32 flags)
{
    if (!s_hooks.saveGameState)
        return false;
    s_hooks.saveGameState(slot, flags);
    return true;
}

u32 getMaxPlayerCount()
{
    return s_hooks.getMaxPlayerCount ? s_hooks.getMaxPlayerCount() : 0;
}

f64 getSystemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}
} // namespace RewardGame
} // namespace ZOR
