#pragma once

#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"

// The front end's social pages reach the social managers only through these
// calls. A missing manager answers not connected and does nothing. The
// managers' connection, link and invitation operations belong to them; a
// manager that does not offer one yet leaves that call without effect.

namespace ZOR::LKF_SocialPageNetworks
{
template <typename Manager>
bool isConnected(const Manager* manager)
{
    return manager != nullptr && manager->isConnected();
}

template <typename Manager>
void toggleConnection(Manager* manager)
{
    if (manager == nullptr)
        return;
    if constexpr (requires(Manager & m) {
                      m.connect();
                      m.disconnect();
                  })
    {
        if (manager->isConnected())
            manager->disconnect();
        else
            manager->connect();
    }
}

template <typename Manager>
void openLink(Manager* manager, const String8& address)
{
    if constexpr (requires(Manager & m, const String8& a) { m.OpenLink(a); })
        if (manager != nullptr)
            manager->OpenLink(address);
}

template <typename Manager>
void inviteFriends(Manager* manager)
{
    if constexpr (requires(Manager & m) { m.GetFriendsList(); })
        if (manager != nullptr)
            manager->GetFriendsList();
}

template <typename Manager>
bool friendsInvited(const Manager* manager)
{
    if constexpr (requires(const Manager& m) { m.isInvitFriendsDone(); })
        return manager != nullptr && manager->isInvitFriendsDone();
    else
        return false;
}

// True (after the manager's warning) when the current network connection is
// of that type; without the manager's check, the system adapter's type.
template <typename Manager>
bool checkNetworkType(Manager* manager, int type)
{
    if constexpr (requires(Manager & m, int t) { m.checkCurrentNetworkConnectionType(t); })
        return manager != nullptr && manager->checkCurrentNetworkConnectionType(type);
    else
        return SystemAdapter::getptr() != nullptr && SystemAdapter::getptr()->getCurrentNetworkConnectionType() == type;
}
} // namespace ZOR::LKF_SocialPageNetworks
