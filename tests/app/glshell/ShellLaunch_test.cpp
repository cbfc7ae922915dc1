// Whole launches of the shell in this process: the application loop, the
// delegate, the GL view and the engine, on the virtual display clock.

#include "AppHooksScope.h"
#include "GLTestFixture.h"
#include "LogLineCapture.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "appFramework/iOS/shell/ShellMain.h"
#include "common/ios/AppleNotification.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellProcess.h"
#include "platform/system/ApplicationInfo.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/PlatformSystem.h"

#include <gtest/gtest.h>
#include <json.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ZOR;

namespace
{
struct AfterRun
{
    bool called = false;
    bool frameworkGone = false;
    u32 initComplete = 0;
    u32 closing = 0;
    u32 foreground = 0;
    u32 frameBuffer = 0;
    u64 presents = 0;
    ShellColourFormat format = ShellColourFormat::RGB565;
    bool retained = false;
    u32 centre = 0;

    static void record(AppDelegate& delegate, void* user)
    {
        AfterRun& self = *static_cast<AfterRun*>(user);
        self.called = true;
        self.frameworkGone = applicationFramework == nullptr;
        self.initComplete = MXL_IOSEngine::m_MXLInitComplete;
        self.closing = MXL_IOSEngine::m_isClosing;
        self.foreground = MXL_IOSEngine::m_isForeground;
        self.frameBuffer = MXL_IOSEngine::m_defaultFramebuffer;
        self.presents = delegate.glView->layer().presentCount();
        self.format = delegate.glView->layer().colourFormat();
        self.retained = delegate.glView->layer().retainedBacking();
    }
};

class ShellLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shell makes its own context; this probe only applies the skip rule.
        GLContext probe;
        if (!probe.create())
        {
            if (ZOR::Test::glSetupVerdict(probe.failure(), std::getenv("CI")) == ZOR::Test::GLSetupVerdict::Skip)
                GTEST_SKIP() << "no EGL display on this machine (CI is unset, so the GL test is skipped)";
            FAIL() << "cannot create the headless GLES2 context";
        }
        probe.destroy();
        ShellPlatform::resetOptions();
        // ctest runs each test as its own process, several at once: every run
        // gets its own folder for the script and the application home, so no
        // test reads another's script.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        workFolder = std::filesystem::path(::testing::TempDir()) /
                     ("zor_shell_" + std::to_string(static_cast<long>(::getpid())) + "_" + info->name());
        std::error_code error;
        std::filesystem::create_directories(workFolder, error);
        ASSERT_FALSE(error) << error.message();
        ShellOptions& options = ShellPlatform::options();
        ShellPlatform::copyText(options.homeFolder, ShellOptions::kPathCapacity, (workFolder / "home").c_str());
        MXL_IOSEngine::resetState();
        *MXL_GetDefaultDeviceInfo() = DeviceInfo();
    }

    void TearDown() override
    {
        ShellPlatform::resetOptions();
        MXL_IOSEngine::resetState();
        if (!workFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(workFolder, error);
        }
    }

    int runScript(const char* text, AfterRun& after)
    {
        const std::string path = (workFolder / "shell_script.txt").string();
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (!file)
            return -1;
        std::fputs(text, file);
        std::fclose(file);
        scriptPath = path;
        ShellPlatform::options().script = scriptPath.c_str();
        return run(after);
    }

    int run(AfterRun& after)
    {
        // The shell's table (and every table the run installs), put back
        // after the run.
        const ZOR::Test::AppHooksScope installed;
        ShellMainHooks hooks;
        hooks.afterRun = &AfterRun::record;
        hooks.user = &after;
        setShellMainHooks(hooks);
        return iOSMain(0, nullptr);
    }

    std::filesystem::path workFolder;
    std::string scriptPath;
};
} // namespace

TEST_F(ShellLaunch, LaunchesRunsThreeFramesAndTerminates)
{
    ShellOptions& options = ShellPlatform::options();
    options.frames = 3;
    ShellPlatform::copyText(options.trackerAdvertiserId, ShellOptions::kTextCapacity, "4321");
    ShellPlatform::copyText(options.trackerConversionKey, ShellOptions::kTextCapacity,
                            "0123456789abcdef0123456789abcdef");
    // Launched from a remote notification: the launch options carry its payload.
    const char launchText[] = R"({"UIApplicationLaunchOptionsRemoteNotificationKey":{"msg":"launch"}})";
    json_value* launchValues = json_parse(launchText, sizeof(launchText) - 1);
    ASSERT_NE(launchValues, nullptr);
    NSDictionary launchOptions;
    launchOptions.values = launchValues;
    options.launchRemoteNotification = true;
    options.launchOptions = &launchOptions;
    MobileSDKAPI::Notifications::AppleNotification_Reset();
    LocalNotifications::setApplicationBadgeNumber(7);
    ZOR::Test::LogLineCapture log;
    AfterRun after;
    NotificationCenter::reset();
    InstallTracker::reset();
    const u64 before = ShellGLLayer::totalPresents();
    EXPECT_EQ(run(after), 0);
    options.launchOptions = nullptr;
    // The mobile SDK got the launch options and handled their payload, which
    // clears the application's badge.
    EXPECT_EQ(LocalNotifications::getApplicationBadgeNumber(), 0);
    MobileSDKAPI::Notifications::AppleNotification_Reset();
    json_value_free(launchValues);
    // The launch asked for alert notifications only, then for remote ones.
    EXPECT_EQ(NotificationCenter::getSettingsRequestCount(), 1u);
    EXPECT_EQ(NotificationCenter::currentAllowedTypes(), NotificationCenter::kTypeAlert);
    EXPECT_GE(NotificationCenter::getRemoteRegistrationCount(), 1u);

    ASSERT_TRUE(after.called);
    EXPECT_EQ(after.presents, 3u);
    EXPECT_EQ(ShellGLLayer::totalPresents() - before, 3u);
    EXPECT_TRUE(after.frameworkGone);
    EXPECT_EQ(after.initComplete, 1u);
    EXPECT_EQ(after.closing, 1u);
    EXPECT_EQ(after.foreground, 0u);
    EXPECT_NE(after.frameBuffer, 0u);

    // The default device: 568 x 320 points at scale 2.
    EXPECT_EQ(log.count("Detected frame buffer size 1136 by 640"), 1u);
    EXPECT_EQ(log.count("Detected hardware platform is iPhone6,1 - iPhone 5S"), 1u);
    EXPECT_EQ(log.count("Using color depth: kEAGLColorFormatRGBA8"), 1u);
    EXPECT_EQ(log.count("[MSDK_Adapter] call to msdk_Uninit()"), 1u);
    EXPECT_EQ(log.count("install tracker set up"), 1u);
    // The rating prompt as the launch set it up.
    const RatingPrompt::Settings rating = RatingPrompt::getSettings();
    EXPECT_EQ(rating.appIdentifier, ApplicationInfo::get().bundleIdentifier);
    EXPECT_FALSE(rating.onlyPromptLatestVersion);
    EXPECT_FALSE(rating.promptAtLaunch);
    EXPECT_EQ(rating.eventsUntilPrompt, 1u);
    // Then the device's advertising identity (none on this host).
    EXPECT_TRUE(InstallTracker::hasAdvertisingIdentifier());
    EXPECT_FALSE(InstallTracker::isAdvertisingTrackingEnabled());
    // The tracker's settings are never logged.
    EXPECT_EQ(log.count("0123456789abcdef"), 0u);
    EXPECT_EQ(log.count("4321"), 0u);
    EXPECT_EQ(log.count("[EXCEPTION]"), 0u);
    // The process entry gave the sound engine its roots.
    EXPECT_EQ(std::string(WWISE_documentRoot), std::string(options.homeFolder) + "/Documents");
}

TEST_F(ShellLaunch, LifeCycleStopsAndResumesFrames)
{
    ZOR::Test::LogLineCapture log;
    AfterRun after;
    // Twenty refreshes in the background would give ten frames if frames ran.
    EXPECT_EQ(runScript("frames 2\n"
                        "resign\n"
                        "background\n"
                        "refreshes 20\n"
                        "foreground\n"
                        "refreshes 20\n" // foreground alone does not run frames
                        "active\n"
                        "frames 2\n"
                        "touch began 10 20\n"
                        "touch moved 10 20 15.9 25.2\n"
                        "touch ended 15 25\n"
                        "terminate\n",
                        after),
              0);
    ASSERT_TRUE(after.called);
    EXPECT_EQ(after.presents, 4u);
    EXPECT_EQ(log.count("AK::SoundEngine::iOS::WakeupFromSuspend == AK_Success"), 1u);
    EXPECT_EQ(log.count("[EXCEPTION]"), 0u);
    EXPECT_EQ(log.count("install tracker not configured"), 1u);
}

TEST_F(ShellLaunch, ResignedApplicationPresentsNothing)
{
    AfterRun after;
    ShellPlatform::options().script = nullptr;
    // Frames awaited while resigned never come: the run ends as starved.
    EXPECT_EQ(runScript("resign\nframes 1\n", after), 1);
    EXPECT_EQ(after.presents, 0u);
}

TEST_F(ShellLaunch, LayoutRebuildsTheFrameBufferAndLowTierKeepsRGBA8)
{
    ShellOptions& options = ShellPlatform::options();
    ShellPlatform::copyText(options.model, ShellOptions::kTextCapacity, "iPhone3,1");
    options.boundsWidth = 480.0f;
    options.boundsHeight = 320.0f;
    ZOR::Test::LogLineCapture log;
    AfterRun after;
    EXPECT_EQ(runScript("frames 1\nlayout\nframes 1\n", after), 0);
    // The layout's own frame and the next one.
    EXPECT_EQ(after.presents, 3u);
    EXPECT_EQ(log.count("Detected frame buffer size 960 by 640"), 2u);
    EXPECT_EQ(log.count("Using color depth: kEAGLColorFormatRGB565"), 1u);
    EXPECT_EQ(after.format, ShellColourFormat::RGBA8);
    EXPECT_TRUE(after.retained);
}

// Handing the driver the context it already keeps changes nothing, not even
// the current context; another context replaces it and becomes current.
TEST_F(ShellLaunch, SettingTheKeptContextAgainChangesNothing)
{
    ShellGLContext kept;
    ShellGLContext other;
    ASSERT_TRUE(kept.create());
    ASSERT_TRUE(other.create());
    MXL_IOSEngine::m_context = &kept;
    ASSERT_TRUE(ShellGLContext::setCurrentContext(&other));
    MXL_IOSEngine::setContext(&kept);
    EXPECT_EQ(MXL_IOSEngine::m_context, &kept);
    EXPECT_EQ(ShellGLContext::currentContext(), &other);

    ASSERT_TRUE(ShellGLContext::setCurrentContext(nullptr));
    MXL_IOSEngine::setContext(&other);
    EXPECT_EQ(MXL_IOSEngine::m_context, &other);
    EXPECT_EQ(ShellGLContext::currentContext(), &other);
    ShellGLContext::setCurrentContext(nullptr);
    MXL_IOSEngine::m_context = nullptr;
}
