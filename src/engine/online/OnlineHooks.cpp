#include "engine/online/OnlineHooks.h"

namespace ZOR::online
{
GameCenterModuleListener::~GameCenterModuleListener()
{
    unregisterGameCenterModuleEvent();
}

bool GameCenterModuleListener::registerGameCenterModuleEvent()
{
    return OnlineHooks::s_gameCenter && OnlineHooks::s_gameCenter->addListener(this);
}

void GameCenterModuleListener::unregisterGameCenterModuleEvent()
{
    if (OnlineHooks::s_gameCenter)
        OnlineHooks::s_gameCenter->removeListener(this);
}

FacebookModuleListener::~FacebookModuleListener()
{
    unregisterFacebookModuleEvent();
}

bool FacebookModuleListener::registerFacebookModuleEvent()
{
    return OnlineHooks::s_facebook && OnlineHooks::s_facebook->addListener(this);
}

void FacebookModuleListener::unregisterFacebookModuleEvent()
{
    if (OnlineHooks::s_facebook)
        OnlineHooks::s_facebook->removeListener(this);
}
} // namespace ZOR::online
