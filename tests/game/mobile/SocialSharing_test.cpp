// The social managers' shared pieces: the address of a shared page on the
// static content server (HTTPS unless deployed otherwise), the pages'
// language codes, and the invitation text's bytes.

#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialShareState.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
} // namespace
