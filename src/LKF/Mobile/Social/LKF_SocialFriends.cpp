#include "LKF/Mobile/Social/LKF_SocialFriends.h"

#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR
{
LKF_SocialFriends::LKF_SocialFriends()
    : online::LKF_Module(dynamic_cast<online::Module*>(online::liveFriendsMSDK())), online::FriendsMSDKModuleListener(
                                                                                        true)
{
}

online::FriendsMSDKModuleEvents* LKF_SocialFriends::friendsModule()
{
    online::FriendsMSDKModuleEvents* friends = online::liveFriendsMSDK();
    if (friends != nullptr)
    {
        module = dynamic_cast<online::Module*>(friends);
        registerFriendsMSDKModuleEvent();
    }
    return friends;
}

void LKF_SocialFriends::inviteFriends()
{
    if (online::FriendsMSDKModuleEvents* friends = friendsModule())
        friends->callSendInvitationToPlayGame(friendList, String8(InvitationTitle), String8(InvitationMessage),
                                              nullptr);
}

void LKF_SocialFriends::startRequest(RequestType type)
{
    busy = true;
    online::FriendsMSDKModuleEvents* friends = friendsModule();
    if (friends != nullptr && type == RequestType_SendInvitation)
        inviteFriends();
    else if (friends != nullptr && type == RequestType_RequestFriends)
        friends->callRequestFriends(online::SocialNetwork_Facebook, nullptr);
    else
        busy = false;
}

void LKF_SocialFriends::onRequestFriendsDone(u32 id, const online::FriendList& friends)
{
    (void)id;
    friendList = friends;
    busy = false;
}

void LKF_SocialFriends::onRequestFriendsError(u32 id, const online::Error& error)
{
    (void)id, (void)error;
    busy = false;
}

void LKF_SocialFriends::onSendInvitationToPlayGameDone(u32 id)
{
    (void)id;
    busy = false;
}

void LKF_SocialFriends::onSendInvitationToPlayGameError(u32 id, const online::Error& error)
{
    (void)id, (void)error;
    busy = false;
}
} // namespace ZOR
