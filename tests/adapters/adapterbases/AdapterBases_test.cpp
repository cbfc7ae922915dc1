#include "LogLineCapture.h"

#include "adapters/Adapter_CrossPromotion_iOS/Adapter_CrossPromotion_iOS.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/singleton/Singletons.h"
#include "platform/soundengine/SoundEngine.h"
#include "platform/system/PlatformException.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/PlatformSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
i64 g_virtualCounter = 0;
i64 readVirtualCounter(void*)
{
    return g_virtualCounter;
}
} // namespace

TEST(RewardAdapter, FirstPlatformIdWinsAndUnknownIsInvalid)
{
    RewardAdapter_iOS rewards;
    EXPECT_EQ(RewardAdapter::getptr(), &rewards);
    EXPECT_TRUE(rewards.isEnabled());
    rewards.init(false);
    EXPECT_FALSE(rewards.isEnabled());
    const StringID id("ACH_FIRST");
    rewards.addReward(id, 7);
    rewards.addReward(id, 9);
    EXPECT_EQ(rewards.getRewardPlateform(id), 7u);
    EXPECT_EQ(rewards.getRewardPlateform(StringID("ACH_NEVER")), 0xFFFFFFFFu);
    EXPECT_TRUE(rewards.needsSaveSystemToWork());
    EXPECT_FALSE(rewards.shouldNimbrelWait());

    // Unknown rewards stay locked and cannot be unlocked; known ones queue their id.
    EXPECT_TRUE(rewards.isLocked(StringID("ACH_NEVER")));
    EXPECT_FALSE(rewards.unlock(StringID("ACH_NEVER")));
    EXPECT_TRUE(rewards.isLocked(id));
    EXPECT_TRUE(rewards.unlock(id));
    EXPECT_FALSE(rewards.isLocked(id));
    EXPECT_EQ(rewards.getPendingPostCount(), 1u);
    // Without a game-centre module nothing is posted and nothing is lost.
    rewards.update();
    EXPECT_EQ(rewards.getPendingPostCount(), 1u);
}

TEST(CrossPromotionAdapter, TrackingTagsChangeStateAsTabulated)
{
    ZOR::Test::LogLineCapture capture;
    Adapter_CrossPromotion_iOS promo;
    EXPECT_EQ(CrossPromotionAdapter::getptr(), &promo);
    EXPECT_FALSE(promo.isWebNewsVisible());

    promo.sendTrackingTag(online::CrossPromotion_NewsOpened);
    EXPECT_TRUE(promo.isWaitingForNewsClose());

    // Tag 2 with a pending name: nothing made, but name and waiting flag cleared.
    promo.setPendingPromotion(String8("summer"));
    promo.sendTrackingTag(online::CrossPromotion_NewsClosed);
    EXPECT_EQ(promo.getTrackingEventCount(), 0u);
    EXPECT_TRUE(promo.getPendingPromotion().isEmpty());
    EXPECT_FALSE(promo.isWaitingForNewsClose());

    // Tag 3 keeps the name; 5 clears it.
    promo.setPendingPromotion(String8("winter"));
    promo.sendTrackingTag(online::CrossPromotion_PromotionOpened);
    EXPECT_EQ(promo.getTrackingEventCount(), 1u);
    EXPECT_EQ(promo.getLastTrackingEvent().origin, 1);
    EXPECT_EQ(promo.getLastTrackingEvent().userAction, 2);
    EXPECT_STREQ(promo.getLastTrackingEvent().promotionName.cStr(), "winter");
    EXPECT_STREQ(promo.getPendingPromotion().cStr(), "winter");
    promo.sendTrackingTag(online::CrossPromotion_CatalogPromotionOpened);
    EXPECT_EQ(promo.getLastTrackingEvent().origin, 2);
    EXPECT_TRUE(promo.getPendingPromotion().isEmpty());

    // Tags 4 and 7 do nothing.
    promo.setPendingPromotion(String8("kept"));
    promo.sendTrackingTag(online::CrossPromotion_Reserved4);
    promo.sendTrackingTag(online::CrossPromotion_Reserved7);
    EXPECT_EQ(promo.getTrackingEventCount(), 2u);
    EXPECT_STREQ(promo.getPendingPromotion().cStr(), "kept");

    // Tag 6: (2, 1) with an empty name, cleared.
    promo.sendTrackingTag(online::CrossPromotion_CatalogClosed);
    EXPECT_EQ(promo.getLastTrackingEvent().userAction, 1);
    EXPECT_TRUE(promo.getLastTrackingEvent().promotionName.isEmpty());
    EXPECT_TRUE(promo.getPendingPromotion().isEmpty());

    // update() without a ready catalogue keeps waiting.
    promo.sendTrackingTag(online::CrossPromotion_NewsOpened);
    promo.update();
    EXPECT_TRUE(promo.isWaitingForNewsClose());
}

TEST(VideoAdapter, EmptyAdapterAndUnknownHandles)
{
    VideoAdapter* video = VideoAdapter::create();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(VideoAdapter::getptr(), video);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(video->isPlayingFromTexture());
    videoHandle stranger;
    video->close(&stranger); // not in the list: nothing
    f32 t = 1.0f;
    EXPECT_FALSE(video->getCurrentTime(&stranger, t));
    EXPECT_FALSE(video->isPlaying(&stranger));

    // Only mp4 movies open: other files keep nothing.
    ResourceID id;
    EXPECT_EQ(video->open(Path("video/intro.bik"), 0, 0, false, id), nullptr);
    EXPECT_EQ(video->openToTexture(Path("video/intro.webm"), 0, 0, false, id), nullptr);
    EXPECT_EQ(video->getHandleCount(), 0u);
    // An mp4 opens; with no platform movie playing, the frame's render
    // closes it.
    videoHandle* handle = video->openToTexture(Path("video/intro.mp4"), 0, 0, true, id);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(video->isPlayingFromTexture());
    EXPECT_TRUE(handle->getFlag());
    EXPECT_TRUE(video->isPlaying(handle));
    video->update(0.1f);
    video->render();
    EXPECT_FALSE(video->isPlaying(handle));
    EXPECT_EQ(video->getHandleCount(), 1u);
    video->destroy();
    delete video;
    EXPECT_EQ(VideoAdapter::getptr(), nullptr);
}

namespace
{
// A handle that plays: what a decoder's open would leave behind.
class PlayingHandle : public videoHandle
{
public:
    PlayingHandle(bool toTexture, std::vector<int>* closed, int id) : m_closed(closed), m_id(id)
    {
        m_stopped = false;
        m_toTexture = toTexture;
    }
    void close(bool fast) override
    {
        videoHandle::close(fast);
        m_closed->push_back(fast ? -m_id : m_id);
    }

private:
    std::vector<int>* m_closed;
    int m_id;
};

// Gives the test the adapter's way of keeping an opened handle.
class OpenedVideos : public VideoAdapter
{
public:
    videoHandle* keep(videoHandle* handle) { return keepIfOpened(handle, true); }
};
} // namespace

TEST(VideoAdapter, ClosingKeepsTheOthersInOrder)
{
    std::vector<int> closed;
    OpenedVideos video;
    videoHandle* first = video.keep(new PlayingHandle(false, &closed, 1));
    videoHandle* middle = video.keep(new PlayingHandle(false, &closed, 2));
    videoHandle* last = video.keep(new PlayingHandle(true, &closed, 3));
    ASSERT_EQ(video.getHandleCount(), 3u);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_TRUE(video.isPlaying(middle));
    EXPECT_TRUE(video.isPlayingFromTexture());

    video.close(middle);
    EXPECT_EQ(closed, std::vector<int>{2});
    ASSERT_EQ(video.getHandleCount(), 2u);
    EXPECT_EQ(video.getHandle(0), first);
    EXPECT_EQ(video.getHandle(1), last);

    // The fast form closes every handle and deletes none.
    video.fastDestroy();
    EXPECT_EQ(closed, (std::vector<int>{2, -1, -3}));
    EXPECT_EQ(video.getHandleCount(), 2u);
    EXPECT_FALSE(video.isPlaying());

    video.destroy();
    EXPECT_EQ(closed, (std::vector<int>{2, -1, -3, 1, 3}));
    EXPECT_EQ(video.getHandleCount(), 0u);
}

TEST(SpeechRecognition, NeverRaisesACommand)
{
    SpeechRecognition::enableCmd(3, true);
    EXPECT_FALSE(SpeechRecognition::isCmdRaised(SpeechRecognition::Cmd_None));
}

TEST(SystemAdapter, LanguageNames)
{
    const struct
    {
        const char* text;
        i32 language;
    } cases[] = {
        {"english", 0}, {"English", 0}, {"EN-us", 0}, {"zor_language_english", 0},
        {"FRENCH", 1},  {"pt-BR", 17},  {"zh-TW", 7}, {"en", 18},
        {"EN_US", 18},  {"eng", 18},    {"", 18},     {"ZOR_LANGUAGE_UNKNOWN", 18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemAdapter::stringToLanguage(String8(c.text)), c.language) << c.text;
    // The length counts: a name followed by a terminator and more is no name.
    EXPECT_EQ(SystemAdapter::stringToLanguage(String8("de-DE\0x", 7)), 18);
    EXPECT_EQ(SystemAdapter::stringToLanguage(String8("de-DE", 5)), 3);
    String8 out;
    SystemAdapter::languageToString(ZOR_LANGUAGE_UNKNOWN, out);
    EXPECT_STREQ(out.cStr(), "ZOR_LANGUAGE_UNKNOWN");
    SystemAdapter::languageToString(static_cast<ZOR_LANGUAGE>(-1), out);
    EXPECT_STREQ(out.cStr(), "ZOR_LANGUAGE_UNKNOWN");
    SystemAdapter::getLanguageToCodeStr(ZOR_LANGUAGE_UNKNOWN, out);
    EXPECT_STREQ(out.cStr(), "en_US");
    EXPECT_STREQ(SystemAdapter::getLanguageISOCode(static_cast<ZOR_LANGUAGE>(-1)), "en");
    EXPECT_STREQ(SystemAdapter::getLanguageISOCode(ZOR_LANGUAGE_NORWEGIAN), "no");
    const ZOR_LANGUAGE supported[] = {ZOR_LANGUAGE_ENGLISH, ZOR_LANGUAGE_FRENCH};
    EXPECT_EQ(SystemAdapter::filterSupportedLanguages(ZOR_LANGUAGE_GERMAN, supported, 2, ZOR_LANGUAGE_FRENCH),
              ZOR_LANGUAGE_FRENCH);
    EXPECT_EQ(SystemAdapter::filterSupportedLanguages(ZOR_LANGUAGE_GERMAN, nullptr, 2, ZOR_LANGUAGE_FRENCH),
              ZOR_LANGUAGE_GERMAN);
    const ZOR_LANGUAGE german[] = {ZOR_LANGUAGE_GERMAN};
    EXPECT_EQ(SystemAdapter::filterSupportedLanguages(ZOR_LANGUAGE_GERMAN, german, 0, ZOR_LANGUAGE_ITALIAN),
              ZOR_LANGUAGE_ITALIAN);
}

// The oldest waiting alert as "title|text|button", then pressed away.
static std::string takeAlert()
{
    String8 title;
    String8 text;
    String8 button;
    if (!AlertView::getWaitingAlert(&title, &text, &button))
        return "<none>";
    AlertView::pressButton(0);
    return std::string(title.cStr()) + "|" + text.cStr() + "|" + button.cStr();
}

TEST(SystemAdapter, MainThreadBoxShowsAnAlertAndEndsTheStepWithThePlatformException)
{
    ZOR::Test::LogLineCapture capture;
    SystemAdapter_iOS system;
    AlertView::reset();

    // Silent and not forced: the default, nothing shown.
    system.setSilent(true);
    EXPECT_EQ(system.messageBox(String8("T"), String8("text"), 3, ZOR_MESSAGEBOX_RESULT_CANCEL, false),
              ZOR_MESSAGEBOX_RESULT_CANCEL);
    EXPECT_EQ(AlertView::getWaitingCount(), 0u);

    // Forced: the alert is up before the exception leaves the call.
    EXPECT_THROW(system.messageBox(String8("Version error"), String8("old"), 0x22, ZOR_MESSAGEBOX_RESULT_YES, true),
                 PlatformException);
    EXPECT_EQ(takeAlert(), "Version error|old|Ok");
    // Shown once: nothing waits for the next frame.
    system.updateOniOSThtread();
    EXPECT_EQ(AlertView::getWaitingCount(), 0u);
    bool logged = false;
    for (const std::string& line : capture.lineList())
        logged = logged || line.find("Version error") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(SystemAdapter, BoxFromAnotherThreadWaitsForTheMainThread)
{
    ZOR::Test::LogLineCapture capture;
    SystemAdapter_iOS system;
    AlertView::reset();
    std::thread worker(
        [&system]
        {
            EXPECT_EQ(system.messageBox(String8("first"), String8("a"), 0), ZOR_MESSAGEBOX_RESULT_OK);
            EXPECT_EQ(system.messageBox(String8("second"), String8("b"), 0), ZOR_MESSAGEBOX_RESULT_OK);
        });
    worker.join();
    EXPECT_EQ(AlertView::getWaitingCount(), 0u);

    // The main thread's frame shows the box that waits (the later one), once.
    system.updateOniOSThtread();
    system.updateOniOSThtread();
    EXPECT_EQ(AlertView::getWaitingCount(), 1u);
    EXPECT_EQ(takeAlert(), "second|b|Ok");
    bool replaced = false;
    for (const std::string& line : capture.lineList())
        replaced = replaced || line.find("\"first\" replaced before it was shown") != std::string::npos;
    EXPECT_TRUE(replaced);
}

TEST(SystemAdapter, VirtualClockDrivesThePerformanceCounterAndFrameClock)
{
    g_virtualCounter = 0;
    SystemAdapter::setPerformanceClock(&readVirtualCounter, 1000, nullptr);
    {
        SystemAdapter_iOS system;
        i64 frequency = 0;
        i64 counter = -1;
        system.queryPerformanceFrequency(&frequency);
        system.queryPerformanceCounter(&counter);
        EXPECT_EQ(frequency, 1000);
        EXPECT_EQ(counter, 0);

        // Two frames of 1/30 s on the virtual clock.
        g_virtualCounter = 500;
        system.present();
        g_virtualCounter = 1000;
        system.present();
        EXPECT_DOUBLE_EQ(system.getTime(), 1.0);
        EXPECT_DOUBLE_EQ(system.getElapsedTime(), 0.5);
        system.queryPerformanceCounter(&counter);
        EXPECT_EQ(counter, 1000);
        EXPECT_EQ(system.getPresentCount(), 2u);
    }
    SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
    EXPECT_FALSE(SystemAdapter::hasCustomPerformanceClock());
    EXPECT_EQ(SystemAdapter::readClockFrequency(), 1000000000);
}

TEST(SystemAdapter, SoundPausesOncePerAbsenceAndExitRequest)
{
    SystemAdapter_iOS system;
    Adapter_WWISE audio;
    EXPECT_EQ(Adapter_AudioMiddleware::getptr(), &audio);
    // A foreground without an absence resumes nothing.
    system.setForeground();
    EXPECT_FALSE(system.isSoundPaused());

    system.setResignActive();
    system.setBackground();
    EXPECT_TRUE(system.isSoundPaused());
    EXPECT_EQ(audio.getPauseMask(), 1u << 8);
    Adapter_Savegame_iOS savegame;
    Singletons::m_this->m_savegameAdapter = &savegame;
    system.setForeground();
    Singletons::m_this->m_savegameAdapter = nullptr;
    EXPECT_FALSE(system.isSoundPaused());
    EXPECT_EQ(audio.getPauseMask(), 0u);
    // The return to the foreground re-checks the cloud container.
    EXPECT_EQ(savegame.getCloudCheckCount(), 1u);

    EXPECT_FALSE(system.exitRequested());
    system.requestExit();
    EXPECT_TRUE(system.exitRequested());
    EXPECT_TRUE(system.gameUpdateAllowed());
    int w = 0, h = 0;
    EXPECT_FALSE(system.getWindowSize(w, h));
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 1536);
    EXPECT_STREQ(system.getPlatformName(), "IOS");
    Time time;
    system.getTime(time);
    EXPECT_GE(time.year(), 2000u);
    EXPECT_GE(time.month(), 1u);
    EXPECT_LE(time.month(), 12u);
}

namespace
{
// Counts the life-cycle calls the system adapter passes on.
class LifeCycleGraphics : public GFXAdapter
{
public:
    const char* getRenderName() override { return "life cycle"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    void setBackground() override { ++backgrounds; }
    void setForeground() override { ++foregrounds; }
    bool createDevice(bool fullScreen, void*) override
    {
        calls += fullScreen ? "device(full);" : "device;";
        return deviceMade;
    }
    void createDebugFonts(ZOR::u32 width, ZOR::u32 height) override
    {
        calls += "fonts(" + std::to_string(width) + "x" + std::to_string(height) + ");";
    }
    bool init() override
    {
        calls += "init;";
        return initWorks;
    }
    void present() override { presentedFps.push_back(getDisplayedFps()); }
    bool initWorks = true;
    int backgrounds = 0;
    int foregrounds = 0;
    bool deviceMade = true;
    std::string calls;
    std::vector<float> presentedFps;
};
} // namespace

TEST(SystemAdapter, OpenGraphicsStartsTheDeviceAtTheFrameBufferSize)
{
    ZOR::Test::LogLineCapture capture;
    AlertView::reset();
    const DeviceInfo saved = gDeviceInfo;
    gDeviceInfo.defaultFrameBufferWidth = 1334;
    gDeviceInfo.defaultFrameBufferHeight = 750;
    {
        SystemAdapter_iOS system;
        LifeCycleGraphics graphics;
        ASSERT_TRUE(system.openGraphics(640, 480, 16, 0, 0, true, false, String8("title"), true,
                                        String8("shaders/es2/"), true));
        // The device first, then the debug fonts at the device's size, then the renderer.
        EXPECT_EQ(graphics.calls, "device(full);fonts(1334x750);init;");
        EXPECT_TRUE(graphics.getWaitVBL());
        EXPECT_STREQ(graphics.getShaderFolder().cStr(), "shaders/es2/");
        int w = 0, h = 0;
        system.getWindowSize(w, h);
        EXPECT_EQ(w, 1334);
        EXPECT_EQ(h, 750);

        // A device that cannot be made: nothing else starts. Silent, the box
        // is not shown and the call fails; otherwise the box ends the step.
        graphics.calls.clear();
        graphics.deviceMade = false;
        system.setSilent(true);
        EXPECT_FALSE(system.openGraphics(640, 480, 16, 0, 0, false, false, String8(), false, String8("s/"), true));
        EXPECT_EQ(graphics.calls, "device;");
        EXPECT_FALSE(graphics.getWaitVBL());
        EXPECT_EQ(AlertView::getWaitingCount(), 0u);
        system.setSilent(false);
        EXPECT_THROW(
            static_cast<void>(system.openGraphics(640, 480, 16, 0, 0, false, false, String8(), false, String8(), true)),
            PlatformException);
        EXPECT_EQ(takeAlert(), "Failed to create OpenGL ES2|Your drivers may be outdated|Ok");

        // A device whose renderer cannot start (no current context) fails the
        // same way rather than reporting a start-up that draws nothing.
        graphics.calls.clear();
        graphics.deviceMade = true;
        graphics.initWorks = false;
        system.setSilent(true);
        EXPECT_FALSE(system.openGraphics(640, 480, 16, 0, 0, false, false, String8(), false, String8("s/"), true));
        EXPECT_EQ(graphics.calls, "device;fonts(1334x750);init;");
    }
    gDeviceInfo = saved;
}

TEST(SystemAdapter, PresentShowsTheMeasuredFrameRate)
{
    g_virtualCounter = 0;
    SystemAdapter::setPerformanceClock(&readVirtualCounter, 1000, nullptr);
    {
        SystemAdapter_iOS system;
        LifeCycleGraphics graphics;
        // Measured once more than a second has passed: 2 frames in 1.5 s.
        for (i64 counter : {500, 1500, 2000})
        {
            g_virtualCounter = counter;
            system.present();
        }
        EXPECT_EQ(graphics.presentedFps, (std::vector<float>{0.0f, 2.0f / 1.5f, 2.0f / 1.5f}));
    }
    SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
}

TEST(SystemAdapter, BackgroundAndForegroundReachTheGraphicsAdapter)
{
    SystemAdapter_iOS system;
    LifeCycleGraphics graphics;
    Singletons::m_this->m_gfxAdapter = &graphics;
    system.setBackground();
    system.setForeground();
    system.setResignActive();
    Singletons::m_this->m_gfxAdapter = nullptr;
    EXPECT_EQ(graphics.backgrounds, 1);
    EXPECT_EQ(graphics.foregrounds, 1);
    // Without a graphics adapter both steps still run.
    system.setBackground();
    system.setForeground();
}

TEST(TRCManagerAdapter, StartsClosedAndCountsTheResetPowerLock)
{
    TRCManagerAdapter_iOS trc;
    EXPECT_EQ(TRCManagerAdapter::getptr(), &trc);
    EXPECT_FALSE(trc.isEnabled());
    trc.update(0.1f); // disabled: no update
    EXPECT_EQ(trc.getUpdateCount(), 0u);
    trc.init();
    EXPECT_TRUE(trc.isEnabled());
    EXPECT_TRUE(trc.areMessagesAccepted());
    trc.update(0.1f);
    EXPECT_EQ(trc.getUpdateCount(), 1u);
    EXPECT_FALSE(trc.isDisplayingError());
    trc.disableRESETandPOWER();
    EXPECT_EQ(trc.getResetPowerLock(), 1);
    trc.enableRESETandPOWER();
    EXPECT_EQ(trc.getResetPowerLock(), 0);
    EXPECT_EQ(trc.internal_buildAndAddMessage(5), nullptr);
    EXPECT_TRUE(trc.checkSpaceDisk(1, 2)); // there is always room
}

TEST(AudioMiddleware, WwiseRecordsItsState)
{
    Adapter_WWISE audio;
    EXPECT_FALSE(audio.isRunning());
    audio.update(0.1f);
    EXPECT_EQ(audio.getUpdateCount(), 0u);
    audio.init(true);
    EXPECT_TRUE(audio.isRunning());
    EXPECT_TRUE(audio.isRecordingOutput());
    audio.update(0.1f);
    audio.pauseImmediate(40); // outside the mask: ignored
    EXPECT_EQ(audio.getPauseMask(), 0u);
    audio.unregisterObjectRef(ObjectRef());
    EXPECT_EQ(audio.getUnregisteredCount(), 1u);
    audio.destroy();
    EXPECT_FALSE(audio.isRunning());
}

TEST(PlatformStandIns, TrackerNeedsBothSettingsAndNeverLogsThem)
{
    ZOR::Test::LogLineCapture capture;
    InstallTracker::reset();
    EXPECT_FALSE(InstallTracker::setUp("advertiser-123", ""));
    EXPECT_FALSE(InstallTracker::setUp(nullptr, "secret-key-456"));
    EXPECT_FALSE(InstallTracker::isSetUp());
    EXPECT_TRUE(InstallTracker::setUp("advertiser-123", "secret-key-456"));
    EXPECT_TRUE(InstallTracker::isSetUp());
    InstallTracker::trackLaunch();
    bool setUpLogged = false;
    for (const std::string& line : capture.lineList())
    {
        EXPECT_EQ(line.find("advertiser-123"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-key-456"), std::string::npos) << line;
        setUpLogged = setUpLogged || line.find("install tracker set up") != std::string::npos;
    }
    EXPECT_TRUE(setUpLogged);
    InstallTracker::reset();

    SoundEngine::Suspend(true);
    EXPECT_TRUE(SoundEngine::IsSuspended());
    SoundEngine::WakeupFromSuspend();
    EXPECT_FALSE(SoundEngine::IsSuspended());
}
