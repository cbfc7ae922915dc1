// The social managers' shared pieces: the address of a shared page on the
// static content server (HTTPS unless deployed otherwise), the pages'
// language codes, and the invitation text's bytes.

#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialShareState.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
class SharedPage : public LKF_SocialShareState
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
        LKF_SocialShareState::setContentServerHost(nullptr);
        Singletons::m_this->m_localisationManager = m_savedLocalisation;
        String8::deleteThreadsData();
    }
    LocalisationManager* m_savedLocalisation = nullptr;
};

TEST_F(SocialSharing, PageAddressesAreHttpsUnlessDeployedOtherwise)
{
    EXPECT_EQ(std::string(LKF_SocialShareState::getContentServerHost().cStr()).rfind("https://", 0), 0u);
    SharedPage page;
    page.setSharedId(12);
    page.setCollectible(true);
    // Without a language of its own the segment is empty: two slashes.
    EXPECT_STREQ(page.getItemAddress().cStr(), "https://static-content.invalid/larkfall/item/items//12.html");
    LKF_SocialShareState::setContentServerHost("https://pages.example");
    page.setCollectible(false);
    EXPECT_STREQ(page.getItemAddress().cStr(), "https://pages.example/larkfall/wiki/wikis//12.html");
    LKF_SocialShareState::setContentServerHost(nullptr);
    EXPECT_STREQ(LKF_SocialShareState::getContentServerHost().cStr(), LKF_SocialShareState::DefaultContentServerHost);
}

TEST_F(SocialSharing, LanguageCodesOfThePages)
{
    struct Row
    {
        i32 language;
        const char* code;
    };
    // Swedish pages are the "cze" ones; 7, 8, 9 and above 17 keep the code.
    const Row rows[] = {{0, "eng"}, {1, "fr"},  {2, "jpn"}, {3, "grm"},  {4, "esp"},  {5, "ita"},
                        {6, "kor"}, {7, "kept"}, {8, "kept"}, {9, "kept"}, {10, "pol"}, {11, "rus"},
                        {12, "deu"}, {13, "dnk"}, {14, "nor"}, {15, "cze"}, {16, "fin"}, {17, "bra"},
                        {18, "kept"}, {-1, "kept"}};
    for (const Row& row : rows)
    {
        String8 code("kept");
        LKF_SocialShareState::getLangCode(static_cast<ZOR_LANGUAGE>(row.language), code);
        EXPECT_STREQ(code.cStr(), row.code) << row.language;
    }
}

// The invitation's lost character is the 'à' of "jouer à": UTF-8 C3 A0.
TEST_F(SocialSharing, TheInvitationTextCarriesTheAGrave)
{
    const unsigned char expected[] = {'V', 'i', 'e', 'n', 't', ' ', 'j', 'o', 'u', 'e', 'r', ' ', 0xC3, 0xA0, ' ',
                                      'L', 'a', 'r', 'k', 'f', 'a', 'l', 'l', ' ', '!'};
    ASSERT_EQ(std::strlen(LKF_SocialFBManager::InvitationMessage), sizeof(expected));
    EXPECT_EQ(std::memcmp(LKF_SocialFBManager::InvitationMessage, expected, sizeof(expected)), 0);
    EXPECT_EQ(std::string(LKF_SocialFBManager::InvitationMessage).find("\xEF\xBF\xBD"), std::string::npos);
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
    int connection = 1;
    bool twitter = false;
    u32 warnings = 0;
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
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialShareState::PendingRequest_OpenLink));
    twitter.update();
    EXPECT_TRUE(system.opened.empty());

    system.twitter = true;
    twitter.update();
    EXPECT_EQ(system.opened, (std::vector<std::string>{"https://pages.example/a.html"}));
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialShareState::PendingRequest_None));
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
    EXPECT_EQ(twitter.getPendingRequest(), u32(LKF_SocialShareState::PendingRequest_None));
}

// The social network's module as the Facebook manager sees it.
class FakeFacebookModule : public online::Module, public online::FacebookModuleEvents
{
public:
    FakeFacebookModule() { online::OnlineHooks::s_facebook = this; }
    ~FakeFacebookModule() override { online::OnlineHooks::s_facebook = nullptr; }
    bool addListener(online::FacebookModuleListener*) override { return true; }
    void removeListener(online::FacebookModuleListener*) override {}
    void initConnection() override { ++freshSignIns; }
    u32 freshSignIns = 0;
};

// Facebook: an address asked for while signed out starts a fresh sign-in
// and opens once the module is connected; signed in, it opens at once.
TEST_F(SocialSharing, FacebookLinksWaitForTheSignIn)
{
    SocialSystem system;
    FakeFacebookModule module;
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
} // namespace
