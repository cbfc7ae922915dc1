// Start-up options: defaults of the configuration, every key group read from
// an injected command line, the forced language, the version texts.

#include "FrameworkTestSupport.h"

#include "core/error/AssertManager.h"
#include "core/system/CommandArgs.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR::Test
{
namespace
{
class CommandOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Singletons::m_this->m_config = &m_config;
        Singletons::m_this->m_templateDatabase = &m_templates;
        Singletons::m_this->m_systemAdapter = &m_system;
        Singletons::m_this->m_gfxAdapter = &m_gfx;
    }

    void TearDown() override
    {
        Singletons::m_this->m_config = nullptr;
        Singletons::m_this->m_templateDatabase = nullptr;
        Singletons::m_this->m_systemAdapter = nullptr;
        Singletons::m_this->m_gfxAdapter = nullptr;
        AssertManager::m_bAssertEnabled = 0xFFFFFFFFu;
        NetworkServices::m_waitingTimeBeforeConnection = 0;
        resetRegistryValues();
        String8::deleteThreadsData();
    }

    void readAll(const char* commandLine)
    {
        CommandArgs args(String8("map"), String8(commandLine));
        m_framework.readStartOptions(args);
        String8 platform("iOS");
        m_framework.readPlatformOptions(args, platform);
        m_platform = platform;
        m_framework.readAdapterOptions(args);
        m_framework.readLateOptions(args);
        m_framework.readGraphicsOptions(args);
        m_framework.setupFrameRates(args);
    }

    TestFramework m_framework;
    XMLConfig m_config;
    TemplateDatabase m_templates;
    RecordingSystemAdapter m_system;
    RecordingGFXAdapter m_gfx;
    String8 m_platform;
};

TEST_F(CommandOptionsTest, EmptyCommandLineKeepsDefaultsExceptSound)
{
    readAll("");
    const XMLConfig defaults;
    EXPECT_TRUE(m_config.soundEnabled);
    EXPECT_FALSE(defaults.soundEnabled);
    EXPECT_EQ(m_config.requiredDataVersion, 0u);
    EXPECT_EQ(m_config.appLoopFps, 0.0f);
    EXPECT_EQ(m_config.logicFps, 0.0f);
    EXPECT_FALSE(m_config.useFixedDt);
    EXPECT_EQ(m_config.defaultLanguage, 18u);
    EXPECT_FALSE(m_config.noWarnings);
    EXPECT_FALSE(m_config.recordAudioOutput);
    EXPECT_TRUE(m_config.waitVBlank);
    EXPECT_FALSE(m_config.skipWorldDraw);
    EXPECT_EQ(m_config.screenWidth, 2048u);
    EXPECT_EQ(m_config.screenHeight, 1536u);
    EXPECT_FALSE(m_config.fullScreen);
    EXPECT_EQ(m_config.windowX, 0);
    EXPECT_EQ(m_config.windowY, 0);
    EXPECT_FALSE(m_config.topmost);
    EXPECT_FALSE(m_config.windowOption);
    EXPECT_FALSE(m_config.uselessFriezeWarning);
    EXPECT_TRUE(m_config.systemMessagesEnabled);
    EXPECT_TRUE(m_config.saveEnabled);
    EXPECT_TRUE(m_config.rewardsEnabled);
    EXPECT_TRUE(m_config.logosEnabled);
    EXPECT_TRUE(m_config.mapLoadingEnabled);
    EXPECT_FALSE(m_config.onlineEnabled);
    EXPECT_FALSE(m_config.playtestModeAlt);
    EXPECT_EQ(m_config.onlineSessionName.getLen(), 0u);
    EXPECT_EQ(m_config.nimbrelUserName.getLen(), 0u);
    EXPECT_EQ(m_config.onlineModeValue, 0u);
    EXPECT_EQ(m_config.onlineDebug, 0u);
    EXPECT_TRUE(m_config.networkEnabled);
    EXPECT_FALSE(m_config.playtestMode);
    EXPECT_FALSE(m_config.autoSkipCinematics);
    EXPECT_TRUE(m_config.saveCurrentCheckpoint);

    EXPECT_EQ(m_framework.getFastExitMode(), -1);
    EXPECT_EQ(m_framework.getPort(), 0);
    EXPECT_STREQ(m_platform.cStr(), "iOS");
    EXPECT_EQ(m_templates.getLoadFlags(), 0);
    EXPECT_FALSE(m_system.isSilent());
    EXPECT_TRUE(m_system.isAutoFocus());
    EXPECT_TRUE(m_gfx.m_statisticsEnabled);
    EXPECT_FALSE(m_gfx.m_shaderCompilationAllowed);
    EXPECT_EQ(m_framework.getShadersFolder().getLen(), 0u);
    EXPECT_EQ(AssertManager::m_bAssertEnabled, 0xFFFFFFFFu);
    // Rates from the display refresh rate, fixed step off.
    EXPECT_EQ(Singletons::m_this->m_appLoopFPS, 60.0f);
    EXPECT_EQ(Singletons::m_this->m_logicFPS, 60.0f);
    EXPECT_FALSE(Singletons::m_this->m_useFixedDT);
}

TEST_F(CommandOptionsTest, KeysSetTheirFields)
{
    readAll("playtestFlag=1;NIMBRELNAME=tester;uselessfriezewarning=3;no_warnings=1;no_sound=1;nomap=1;"
            "savCurrentCheckPoint=0;nosave=1;notrc=1;inputfocus=1;fastexit=2;networktime=15;graphic=GLES;lip=1;"
            "silent=1;autoskipcine=1;port=70000;disableautofocus=1;disablestats=1;allowShaderCompil=1;waitvbl=0;"
            "shadersFolder=sh;fps=25");
    EXPECT_TRUE(m_config.playtestMode);
    EXPECT_TRUE(m_config.playtestModeAlt);
    // A play-test build has no rewards.
    EXPECT_FALSE(m_config.rewardsEnabled);
    EXPECT_STREQ(m_config.nimbrelUserName.cStr(), "tester");
    EXPECT_TRUE(m_config.uselessFriezeWarning);
    EXPECT_TRUE(m_config.noWarnings);
    EXPECT_FALSE(m_config.soundEnabled);
    EXPECT_FALSE(m_config.mapLoadingEnabled);
    EXPECT_FALSE(m_config.saveCurrentCheckpoint);
    EXPECT_FALSE(m_config.saveEnabled);
    EXPECT_FALSE(m_config.systemMessagesEnabled);
    EXPECT_TRUE(m_config.onlineEnabled);
    EXPECT_EQ(m_framework.getFastExitMode(), 2);
    EXPECT_EQ(NetworkServices::m_waitingTimeBeforeConnection, 15u);
    EXPECT_STREQ(m_platform.cStr(), "GLES");
    EXPECT_EQ(m_templates.getLoadFlags(), TemplateDatabase::LoadFlag_LoadInPlace);
    EXPECT_TRUE(m_system.isSilent());
    EXPECT_TRUE(m_config.autoSkipCinematics);
    EXPECT_EQ(m_framework.getPort(), 70000 & 0xFFFF);
    EXPECT_FALSE(m_system.isAutoFocus());
    EXPECT_FALSE(m_gfx.m_statisticsEnabled);
    EXPECT_TRUE(m_gfx.m_shaderCompilationAllowed);
    EXPECT_FALSE(m_config.waitVBlank);
    EXPECT_STREQ(m_framework.getShadersFolder().cStr(), "sh");
    EXPECT_EQ(Singletons::m_this->m_appLoopFPS, 25.0f);
    EXPECT_EQ(Singletons::m_this->m_logicFPS, 60.0f);
}

TEST_F(CommandOptionsTest, ValueDependentKeys)
{
    struct Case
    {
        const char* commandLine;
        bool systemMessages;
        bool logos;
        bool online;
        u32 onlineMode;
        const char* session;
        u32 onlineDebug;
        bool rewards;
    };
    const Case cases[] = {
        // "notrc": 1 off, 0 on, anything else unchanged.
        {"notrc=2", true, true, false, 0, "", 0, true},
        {"notrc=0", true, true, false, 0, "", 0, true},
        // "nologos" present decides alone, even against "nologo".
        {"nologos=0;nologo=1", true, true, false, 0, "", 0, true},
        {"nologo=1", true, false, false, 0, "", 0, true},
        {"nologos=5", true, true, false, 0, "", 0, true},
        // "onlinemode": online only for 1; the session defaults to UNSET_NAME.
        {"onlinemode=2", true, true, false, 2, "UNSET_NAME", 0, true},
        {"onlinemode=1;onlinesession=room;onlinedebug=3", true, true, true, 1, "room", 3, true},
        // With mode 0 the session and debug keys are not read.
        {"onlinemode=0;onlinesession=room;onlinedebug=3", true, true, false, 0, "", 0, true},
        {"norewards=1", true, true, false, 0, "", 0, false},
        {"norewards=0", true, true, false, 0, "", 0, true},
    };
    for (const Case& c : cases)
    {
        // A fresh configuration for each command line.
        XMLConfig config;
        Singletons::m_this->m_config = &config;
        readAll(c.commandLine);
        Singletons::m_this->m_config = &m_config;
        EXPECT_EQ(config.systemMessagesEnabled, c.systemMessages) << c.commandLine;
        EXPECT_EQ(config.logosEnabled, c.logos) << c.commandLine;
        EXPECT_EQ(config.onlineEnabled, c.online) << c.commandLine;
        EXPECT_EQ(config.onlineModeValue, c.onlineMode) << c.commandLine;
        EXPECT_STREQ(config.onlineSessionName.cStr(), c.session) << c.commandLine;
        EXPECT_EQ(config.onlineDebug, c.onlineDebug) << c.commandLine;
        EXPECT_EQ(config.rewardsEnabled, c.rewards) << c.commandLine;
    }
}

TEST_F(CommandOptionsTest, AssertMaskAndLip)
{
    readAll("assert=-1");
    EXPECT_EQ(AssertManager::m_bAssertEnabled, 0xFFFFFFFFu);
    readAll("assert=5;lip=0");
    EXPECT_EQ(AssertManager::m_bAssertEnabled, 5u);
    EXPECT_EQ(m_templates.getLoadFlags(), 0);
}

TEST_F(CommandOptionsTest, ConfiguredRatesAndFixedStep)
{
    m_config.appLoopFps = 50.0f;
    m_config.logicFps = 20.0f;
    m_config.useFixedDt = true;
    readAll("");
    EXPECT_EQ(Singletons::m_this->m_appLoopFPS, 50.0f);
    EXPECT_EQ(Singletons::m_this->m_appLoopDT, 1.0f / 50.0f);
    EXPECT_EQ(Singletons::m_this->m_logicFPS, 20.0f);
    EXPECT_EQ(Singletons::m_this->m_fixedDT, 1.0f / 20.0f);
    EXPECT_TRUE(Singletons::m_this->m_useFixedDT);
}

TEST_F(CommandOptionsTest, ForcedLanguage)
{
    struct Case
    {
        const char* commandLine;
        u32 language;
    };
    const Case cases[] = {
        {"", 18},          {"language=FRENCH", 1}, {"language=25", 18},
        {"language=4", 4}, {"language=-1", 18},    {"language=18", 18},
    };
    for (const Case& c : cases)
    {
        CommandArgs args(String8("map"), String8(c.commandLine));
        EXPECT_EQ(m_framework.getForceLanguage(args), c.language) << c.commandLine;
    }
    m_config.defaultLanguage = 3;
    CommandArgs none(String8("map"), String8(""));
    EXPECT_EQ(m_framework.getForceLanguage(none), 3u);
}

TEST_F(CommandOptionsTest, MissingScreenSizeComesFromTheSystemOrIs1280By720)
{
    class FullScreenSystem : public RecordingSystemAdapter
    {
    public:
        bool getFullScreenSize(int& w, int& h) override
        {
            w = 2732;
            h = 2048;
            return m_hasSize;
        }
        bool m_hasSize = false;
    };
    FullScreenSystem system;
    Singletons::m_this->m_systemAdapter = &system;
    struct Case
    {
        u32 width;
        u32 height;
        bool fullScreen;
        bool systemHasSize;
        u32 expectedWidth;
        u32 expectedHeight;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 600, true, true, 2732, 2048},
        {0xFFFFFFFFu, 600, true, false, 1280, 720},
        {800, 0xFFFFFFFFu, false, true, 1280, 720},
        {800, 600, true, true, 800, 600},
    };
    for (const Case& c : cases)
    {
        m_config.screenWidth = c.width;
        m_config.screenHeight = c.height;
        m_config.fullScreen = c.fullScreen;
        system.m_hasSize = c.systemHasSize;
        m_framework.resolveScreenSize();
        EXPECT_EQ(m_config.screenWidth, c.expectedWidth) << c.fullScreen << c.systemHasSize;
        EXPECT_EQ(m_config.screenHeight, c.expectedHeight) << c.fullScreen << c.systemHasSize;
    }
}

TEST(VersionText, BetaOrChangeListWithTag)
{
    EXPECT_STREQ(ApplicationFramework::buildVersionText(0, String8("LKF")).cStr(), " - BETA (LKF)");
    EXPECT_STREQ(ApplicationFramework::buildVersionText(4321, String8("LKF")).cStr(), " - CL 4321 (LKF)");
    EXPECT_EQ(ApplicationFramework::buildVersionErrorText(0, 5).getLen(), 0u);
    EXPECT_EQ(ApplicationFramework::buildVersionErrorText(5, 5).getLen(), 0u);
    const String8 text = ApplicationFramework::buildVersionErrorText(3, 5);
    EXPECT_NE(text.strstr("Your version is:\t3\nVersion needed:\t5"), nullptr);
    EXPECT_NE(text.strstr("ENGINE IS TOO OLD for this data folder."), nullptr);
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR::Test
