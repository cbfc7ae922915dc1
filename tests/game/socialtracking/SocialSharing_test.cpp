// The social managers: the address of a shared page on the static content
// server (HTTPS unless deployed otherwise), the pages' language codes, the
// invitation text's bytes, and what each manager asks of its online module
// (posts, friend invitations, the achievements screen) once signed in.

#include "FakeSocialModules.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialFriends.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
class SharedPage : public LKF_SocialManager
{
};

class SocialSharing : public ::testing::Test
{
protected:
    SocialSharing()
    {
        String8::createThreadsData();
        m_savedLocalisation = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = nullptr;
    }
    ~SocialSharing() override
    {
        LKF_SocialManager::setContentServerHost(nullptr);
        Singletons::m_this->m_localisationManager = m_savedLocalisation;
        String8::deleteThreadsData();
    }
    LocalisationManager* m_savedLocalisation = nullptr;
};

TEST_F(SocialSharing, PageAddressesAreHttpsUnlessDeployedOtherwise)
{
    EXPECT_EQ(std::string(LKF_SocialManager::getContentServerHost().cStr()).rfind("https://", 0), 0u);
    SharedPage page;
    page.setSharedId(12);
    page.setCollectible(true);
    // Without a language of its own the segment is empty: two slashes.
    EXPECT_STREQ(page.getItemAddress().cStr(), "https://static-content.invalid/larkfall/item/items//12.html");
    LKF_SocialManager::setContentServerHost("https://pages.example");
    page.setCollectible(false);
    EXPECT_STREQ(page.getItemAddress().cStr(), "https://pages.example/larkfall/wiki/wikis//12.html");
    LKF_SocialManager::setContentServerHost(nullptr);
    EXPECT_STREQ(LKF_SocialManager::getContentServerHost().cStr(), LKF_SocialManager::DefaultContentServerHost);
}

TEST_F(SocialSharing, LanguageCodesOfThePages)
{
    struct Row
    {
        i32 language;
        const char* code;
    };
    // Swedish pages are the "cze" ones; 7, 8, 9 and above 17 keep the code.
    const Row rows[] = {{0, "eng"},  {1, "fr"},   {2, "jpn"},  {3, "grm"},  {4, "esp"},   {5, "ita"},  {6, "kor"},
                        {7, "kept"}, {8, "kept"}, {9, "kept"}, {10, "pol"}, {11, "rus"},  {12, "deu"}, {13, "dnk"},
                        {14, "nor"}, {15, "cze"}, {16, "fin"}, {17, "bra"}, {18, "kept"}, {-1, "kept"}};
    for (const Row& row : rows)
    {
        String8 code("kept");
        LKF_SocialManager::getLangCode(static_cast<ZOR_LANGUAGE>(row.language), code);
        EXPECT_STREQ(code.cStr(), row.code) << row.language;
    }
}

// The invitation's lost character is the 'à' of "jouer à": UTF-8 C3 A0.
TEST_F(SocialSharing, TheInvitationTextCarriesTheAGrave)
{
    const unsigned char expected[] = {'V',  'i', 'e', 'n', 't', ' ', 'j', 'o', 'u', 'e', 'r', ' ', 0xC3,
                                      0xA0, ' ', 'L', 'a', 'r', 'k', 'f', 'a', 'l', 'l', ' ', '!'};
    ASSERT_EQ(std::strlen(LKF_SocialFriends::InvitationMessage), sizeof(expected));
    EXPECT_EQ(std::memcmp(LKF_SocialFriends::InvitationMessage, expected, sizeof(expected)), 0);
    EXPECT_EQ(std::string(LKF_SocialFriends::InvitationMessage).find("\xEF\xBF\xBD"), std::string::npos);
}

class SocialSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8("player"); }
    String8 dateTime() const override { return String8("now"); }
    int getCurrentNetworkConnectionType() override { return connection; }
    bool isTwitterAvailable() override { return twitter; }
    void displayWarningDialog(String8& title, String8& text) override
    {
        (void)title, (void)text;
        ++warnings;
    }
    void openURLInAppTwitter(const String8& url) const override { opened.push_back(url.cStr()); }
    void openURLInAppFB(const String8& url) const override { opened.push_back("fb " + std::string(url.cStr())); }
    void disablePadCursor(bool disable) override { padCursorDisabled = disable; }
    int connection = 1;
    bool twitter = false;
    u32 warnings = 0;
    bool padCursorDisabled = false;
    mutable std::vector<std::string> opened;
};

// Twitter: an address asked for while Twitter is not set up waits, and opens
// at the first update where Twitter is available; the player's choice
// follows the platform's availability from one update to the next; without
// a network the player is warned and nothing waits.
TEST_F(SocialSharing, TwitterLinksWaitForTwitterAndTheChoiceFollowsAvailability)
{
    SocialSystem system;
    LKF_SocialTWManager twitter;
    twitter.OpenLink(String8("https://pages.example/a.html"));
    EXPECT_EQ(system.warnings, 1u); // not configured on the device
    EXPECT_FALSE(twitter.isConnected());
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_OpenLink));
    twitter.update();
    EXPECT_TRUE(system.opened.empty());

    system.twitter = true;
    twitter.update();
    EXPECT_EQ(system.opened, (std::vector<std::string>{"https://pages.example/a.html"}));
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_None));
    EXPECT_STREQ(twitter.getPendingArgument().cStr(), "none");
    EXPECT_TRUE(twitter.isConnected());
    twitter.disconnect();
    EXPECT_FALSE(twitter.isConnected());
    twitter.update();
    EXPECT_TRUE(twitter.isConnected());
    twitter.OpenLink(String8("b"));
    EXPECT_EQ(system.opened.size(), 2u);

    system.connection = 0;
    twitter.OpenLink(String8("c"));
    EXPECT_EQ(system.warnings, 2u);
    EXPECT_EQ(system.opened.size(), 2u);
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_None));
}

// Facebook: an address asked for while signed out starts a fresh sign-in
// and opens once the module is connected; signed in, it opens at once.
TEST_F(SocialSharing, FacebookLinksWaitForTheSignIn)
{
    SocialSystem system;
    ZOR::Test::FakeFacebookModule module;
    module.init();
    LKF_SocialFBManager facebook;
    facebook.OpenLink(String8("https://pages.example/f.html"));
    EXPECT_EQ(module.freshSignIns, 1u);
    EXPECT_FALSE(facebook.isConnected());
    facebook.update();
    EXPECT_TRUE(system.opened.empty());
    for (int i = 0; i < 3 && !facebook.isConnected(); ++i)
        module.update(); // the sign-in completes
    ASSERT_TRUE(facebook.isConnected());
    facebook.update();
    EXPECT_EQ(system.opened, (std::vector<std::string>{"fb https://pages.example/f.html"}));
    EXPECT_STREQ(facebook.getPendingArgument().cStr(), "none");
    facebook.OpenLink(String8("g"));
    facebook.connect(); // already connected: nothing
    EXPECT_EQ(module.freshSignIns, 1u);
    EXPECT_EQ(system.opened.size(), 2u);

    system.connection = 0;
    facebook.OpenLink(String8("h"));
    EXPECT_EQ(system.warnings, 1u);
    EXPECT_EQ(system.opened.size(), 2u);
}

// A signed-in social network with its rewards registered, on a network.
class SignedInFacebook : public SocialSharing
{
protected:
    SignedInFacebook()
    {
        messages.init();
        ZOR::Test::setModuleConnected(module, true);
    }
    SocialSystem system;
    LKF_TRCManagerAdapter messages;
    ZOR::Test::FakeFacebookModule module;
    ZOR::Test::RegisteredRewards rewards;
    LKF_SocialFBManager facebook;
};

// An encyclopaedia entry goes as a link to its page with its caption and
// description, through the share dialog, and takes the pad cursor until the
// post answers; a collectible's link is its item page.
TEST_F(SignedInFacebook, EntrySharesPostALinkToThePage)
{
    facebook.setSharedId(12);
    facebook.setShareText(0, String8("Caption"));
    facebook.setShareText(1, String8("Description"));
    for (const bool collectible : {false, true})
    {
        facebook.setCollectible(collectible);
        facebook.share_FaceBook();
    }
    ASSERT_EQ(module.posts.size(), 2u);
    const ZOR::Test::FakeFacebookModule::Post& page = module.posts[0];
    EXPECT_EQ(page.shareType, online::FacebookPost::Share_Link);
    EXPECT_EQ(page.link, "https://static-content.invalid/larkfall/wiki/wikis//12.html");
    EXPECT_EQ(page.caption, "Caption");
    EXPECT_EQ(page.description, "Description");
    EXPECT_EQ(page.picture, "(null)");
    EXPECT_TRUE(page.useDialog);
    EXPECT_EQ(page.shareContent, 2u);
    EXPECT_EQ(page.shareId, 12);
    EXPECT_EQ(module.posts[1].link, "https://static-content.invalid/larkfall/item/items//12.html");
    EXPECT_EQ(module.posts[1].shareContent, 3u);
    EXPECT_TRUE(system.padCursorDisabled);
    facebook.onFBPostMessageError(8, online::Error());
    EXPECT_FALSE(system.padCursorDisabled);
}

// What stops a share, in order: no network (warned), signed out (a sign-in
// starts), an entry that may not be shared (message 819), the module not
// fully connected or the rewards not registered (nothing at all).
TEST_F(SignedInFacebook, WhatStopsAShare)
{
    struct Case
    {
        const char* name;
        int connection;
        bool connected;
        bool allowed;
        bool rewardsReady;
        u32 warnings;
        u32 signIns;
        bool message819;
    };
    const Case cases[] = {
        {"no network", 0, true, true, true, 1, 0, false},
        {"signed out", 1, false, true, true, 0, 1, false},
        {"not allowed", 1, true, false, true, 0, 0, true},
        {"rewards not registered", 1, true, true, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        system.connection = c.connection;
        system.warnings = 0;
        module.freshSignIns = 0;
        ZOR::Test::setModuleConnected(module, c.connected);
        facebook.setShareAllowed(c.allowed);
        rewards.setRewardsReady(c.rewardsReady);
        facebook.share_FaceBook();
        if (c.connection != 0)
        {
            EXPECT_FALSE(facebook.shareScreenShot_faceBook());
        }
        EXPECT_TRUE(module.posts.empty());
        EXPECT_EQ(system.warnings, c.warnings);
        EXPECT_EQ(module.freshSignIns, c.connection != 0 ? c.signIns * 2 : 0u);
        EXPECT_EQ(messages.existsMessage(LKF_SocialManager::ShareNotAllowedMessage) != nullptr, c.message819);
        EXPECT_FALSE(system.padCursorDisabled);
        messages.killAllTRCOrSaveOperation();
        messages.update(0.0f);
    }
}

// The screenshot goes as a photo with its own texts; a second one waits for
// the first one's answer, and only that post's answer ends it.
TEST_F(SignedInFacebook, ScreenshotPostsWaitForTheirAnswer)
{
    ASSERT_TRUE(facebook.shareScreenShot_faceBook());
    ASSERT_EQ(module.posts.size(), 1u);
    const ZOR::Test::FakeFacebookModule::Post& shot = module.posts[0];
    EXPECT_EQ(shot.shareType, online::FacebookPost::Share_Photo);
    EXPECT_EQ(shot.picture, std::string(facebook.getPathTextureScreenShot().cStr()));
    // The application-support folder (which ends in "/"), "/" and the name.
    system.getDeviceInfo().applicationSupportDirectory = "/app/Library/Application Support/";
    EXPECT_EQ(std::string(facebook.getPathTextureScreenShot().cStr()),
              "/app/Library/Application Support//tempscreenShot.jpg");
    EXPECT_EQ(shot.link, "(null)");
    EXPECT_TRUE(shot.useDialog);
    EXPECT_EQ(shot.shareContent, 1u);
    EXPECT_EQ(shot.shareId, -1);
    EXPECT_EQ(facebook.getScreenshotPostId(), 7u);
    EXPECT_FALSE(facebook.shareScreenShot_faceBook());
    facebook.onFBPostMessageDone(6);
    EXPECT_FALSE(facebook.shareScreenShot_faceBook());
    facebook.onFBPostMessageDone(7);
    EXPECT_TRUE(facebook.shareScreenShot_faceBook());
    EXPECT_EQ(facebook.getScreenshotPostId(), 8u);
}

// Friends are invited at once when signed in, after the sign-in otherwise;
// the invitation goes to the last friends list received, with the game's
// title and text.
TEST_F(SignedInFacebook, FriendInvitationsWaitForTheSignIn)
{
    ZOR::Test::FakeFriendsModule friendsModule;
    LKF_SocialFriends* friends = facebook.getFriends();
    ASSERT_NE(friends, nullptr);

    ZOR::Test::setModuleConnected(module, false);
    facebook.GetFriendsList();
    EXPECT_EQ(facebook.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_InviteFriends));
    EXPECT_EQ(module.freshSignIns, 1u);
    facebook.update();
    EXPECT_TRUE(friendsModule.invitations.empty());
    ZOR::Test::setModuleConnected(module, true);
    facebook.update();
    ASSERT_EQ(friendsModule.invitations.size(), 1u);
    EXPECT_TRUE(friendsModule.invitations[0].friends.empty());
    EXPECT_EQ(friendsModule.invitations[0].title, "Invitation");
    EXPECT_EQ(friendsModule.invitations[0].message, LKF_SocialFriends::InvitationMessage);
    EXPECT_TRUE(system.padCursorDisabled);
    EXPECT_EQ(facebook.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_None));
    ASSERT_EQ(friendsModule.listeners.size(), 1u); // registered once the module was there

    // A friends request fills the list the next invitation goes to.
    friends->startRequest(online::LKF_Module::RequestType_RequestFriends);
    EXPECT_TRUE(friends->isBusy());
    EXPECT_EQ(friendsModule.friendRequests, std::vector<online::SocialNetwork>{online::SocialNetwork_Facebook});
    online::FriendList list;
    list.push_back(online::Friend(String8("Ada"), String8("1"), nullptr));
    list.push_back(online::Friend(String8("Bo"), String8("2"), nullptr));
    friendsModule.listeners[0]->onRequestFriendsDone(30, list);
    EXPECT_FALSE(friends->isBusy());
    facebook.GetFriendsList();
    ASSERT_EQ(friendsModule.invitations.size(), 2u);
    EXPECT_EQ(friendsModule.invitations[1].friends, (std::vector<std::string>{"Ada", "Bo"}));
    friends->startRequest(online::LKF_Module::RequestType(3));
    EXPECT_FALSE(friends->isBusy());

    system.connection = 0;
    facebook.GetFriendsList();
    EXPECT_EQ(friendsModule.invitations.size(), 2u);
    EXPECT_EQ(system.warnings, 1u);
}

// The short message of an entry: the share title and caption, the entry's
// picture (a collectible's from the items folder) and its page; asked while
// Twitter is not chosen, it goes at the next update; an entry that may not
// be shared shows message 819.
TEST_F(SocialSharing, TwitterPostsTheEntry)
{
    SocialSystem system;
    system.twitter = true;
    LKF_TRCManagerAdapter messages;
    messages.init();
    ZOR::Test::FakeTwitterModule module;
    LKF_SocialTWManager twitter;
    EXPECT_EQ(module.listeners.size(), 1u);
    twitter.setSharedId(40);
    twitter.setText(0, String8("pict"));
    twitter.setText(1, String8("Caption"));

    twitter.postMessage(); // not chosen yet: connects, posts at the update
    EXPECT_TRUE(module.posts.empty());
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_Post));
    twitter.update();
    twitter.setCollectible(true);
    twitter.postMessage();
    ASSERT_EQ(module.posts.size(), 2u);
    struct Expected
    {
        const char* image;
        const char* url;
        u32 content;
    };
    const Expected expected[] = {
        {"wikipict/pict.jpg", "https://static-content.invalid/larkfall/wiki/wikis//40.html", 2},
        {"wikipict/items/pict.png", "https://static-content.invalid/larkfall/item/items//40.html", 3},
    };
    for (u32 i = 0; i < 2; ++i)
    {
        EXPECT_STREQ(module.posts[i].text.cStr(), "\nCaption");
        EXPECT_STREQ(module.posts[i].image.cStr(), expected[i].image);
        EXPECT_STREQ(module.posts[i].url.cStr(), expected[i].url);
        EXPECT_EQ(module.posts[i].shareContent, expected[i].content);
        EXPECT_EQ(module.posts[i].shareId, 40);
    }
    EXPECT_TRUE(system.padCursorDisabled);

    // A waiting post that finds Twitter switched off is tried once and
    // dropped.
    system.twitter = false;
    twitter.postMessage();
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_Post));
    system.twitter = true;
    twitter.disconnect();
    twitter.update();
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_None));
    twitter.update();
    EXPECT_EQ(module.posts.size(), 2u);

    twitter.setShareAllowed(false);
    twitter.postMessage();
    EXPECT_EQ(module.posts.size(), 2u);
    EXPECT_NE(messages.existsMessage(LKF_SocialManager::ShareNotAllowedMessage), nullptr);
}

// The game-centre button: no network warns; connected, the achievements
// screen opens (without the pad cursor until it fails) unless the sign-in
// was cancelled, which shows the cancel dialog; signed out, the screen
// waits for the connection.
TEST_F(SocialSharing, GameCentreButtonOpensTheAchievementsOnceSignedIn)
{
    SocialSystem system;
    ZOR::Test::FakeGameCenterModule module;
    module.init();
    LKF_SocialGCManager gameCentre;
    gameCentre.init();
    EXPECT_TRUE(module.banners);
    EXPECT_EQ(module.listeners.size(), 1u);

    gameCentre.connect();
    EXPECT_TRUE(module.isConnecting());
    EXPECT_EQ(gameCentre.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_Achievements));
    system.connection = 0;
    module.setState(online::Module::State_Connected);
    gameCentre.update(); // no network: it waits
    EXPECT_EQ(module.screensOpened, 0u);
    system.connection = 1;
    gameCentre.update();
    EXPECT_EQ(module.screensOpened, 1u);
    EXPECT_EQ(gameCentre.getPendingRequest(), u32(LKF_SocialManager::PendingRequest_None));

    gameCentre.connect();
    EXPECT_EQ(module.screensOpened, 2u);
    EXPECT_TRUE(system.padCursorDisabled);
    gameCentre.onGCAchievementShowNativeInterfaceError(2, online::Error());
    EXPECT_FALSE(system.padCursorDisabled);

    module.cancelled = true;
    gameCentre.connect();
    EXPECT_EQ(module.screensOpened, 2u);
    EXPECT_EQ(system.warnings, 1u);
    system.connection = 0;
    gameCentre.connect();
    EXPECT_EQ(system.warnings, 2u);
    EXPECT_EQ(module.screensOpened, 2u);
}
} // namespace
