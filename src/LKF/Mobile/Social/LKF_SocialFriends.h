#pragma once

#include "LKF/online/LKF_Module.h"
#include "core/types.h"
#include "engine/online/SocialModuleEvents.h"

// The social network's friends as the game uses them: the last friends list
// the SDK friends module sent, and the invitation to play sent to them.
// Owned by the social-network manager.

namespace ZOR
{
class LKF_SocialFriends : public online::LKF_Module, public online::FriendsMSDKModuleListener
{
public:
    // The text of the invitation to play: "Vient jouer à Larkfall !" in
    // UTF-8 (the 'à' is the two bytes C3 A0).
    static constexpr const char* InvitationMessage = "Vient jouer \xC3\xA0 Larkfall !";
    static constexpr const char* InvitationTitle = "Invitation";

    // Built over the SDK friends module of the moment, and listening to it.
    LKF_SocialFriends();

    void init() override {}
    // Sends the invitation to play to the last friends list received (empty
    // unless a list was asked for).
    void inviteFriends();
    // Sets busy: type 25 sends the invitation, 24 asks for the social
    // network's friends; any other type clears busy again.
    void startRequest(RequestType type) override;

    const online::FriendList& getFriendList() const { return friendList; }

    void onRequestFriendsDone(u32 id, const online::FriendList& friends) override;
    void onRequestFriendsError(u32 id, const online::Error& error) override;
    void onSendInvitationToPlayGameDone(u32 id) override;
    void onSendInvitationToPlayGameError(u32 id, const online::Error& error) override;

private:
    // The module of the moment: the one listened to (registering late when
    // the module came after the manager).
    online::FriendsMSDKModuleEvents* friendsModule();

    online::FriendList friendList;
};
} // namespace ZOR
