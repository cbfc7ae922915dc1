// The whole engine started and stopped through the framework on a headless
// GL context: the start-up order in the log, frames, the destroy order, a
// second destroy that does nothing, and the fast exit path.

#include "AllocationCount.h"
#include "GLTestFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "appFramework/iOS/ApplicationFramework_iOS.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/compression/unCompressManager.h"
#include "engine/resources/PreloadManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "gameplay/GameInterface.h"
#include "platform/system/PlatformServices.h"

#include <optional>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
struct VirtualClock
{
    static constexpr i64 Frequency = 6000000;
    i64 now = 1000;
    static i64 read(void* user) { return static_cast<VirtualClock*>(user)->now; }
};

class StartStopTest : public GLTest
{
protected:
    StartStopTest() : GLTest(128, 72) {}

    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SystemAdapter::setPerformanceClock(&VirtualClock::read, VirtualClock::Frequency, &m_clock);
        m_log.emplace();
        gDeviceInfo = DeviceInfo();
        // The frames are counted from the program's start: other tests of the
        // program ran frames before.
        Singletons::m_this->m_frameNumber = 0;
        Singletons::m_this->m_secondFrameCounter = 0;
        MXL_SetFrameBufferResolution(128, 72);
        MXL_SetDefaultFrameBuffer(static_cast<int>(m_frameBuffer.handle()), 128, 72);
    }

    void TearDown() override
    {
        m_log.reset();
        SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
        gDeviceInfo = DeviceInfo();
        ZOR::gDefaultFrameBuffer = 0;
        GLTest::TearDown();
    }

    // Index of the first line containing text, or -1.
    int lineOf(const std::string& text) const
    {
        const std::vector<std::string> lines = m_log->lineList();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    int countOf(const std::string& text) const { return static_cast<int>(m_log->count(text)); }

    size_t lineCount() const { return m_log->lineList().size(); }

    void frame()
    {
        m_clock.now += VirtualClock::Frequency / 30;
        MXL_BeginDrawFrame();
        MXL_UpdateOnce();
        MXL_EndDrawFrame();
    }

    VirtualClock m_clock;
    // The engine's threads (resource loading, decompression, preload) log
    // too: the lines are read through the capture's member functions, which
    // take its lock.
    std::optional<LogLineCapture> m_log;
};

TEST_F(StartStopTest, StartRunsTheBootOrderAndStopTearsDown)
{
    ASSERT_EQ(applicationFramework, nullptr);
    EXPECT_EQ(MXL_Start(0, nullptr), 1);
    ASSERT_NE(applicationFramework, nullptr);
    ASSERT_TRUE(Singletons::m_this->isInitialized());
    ASSERT_NE(lineOf("[INIT] engine started"), -1) << "start-up did not finish";

    // Adapters requested in the init factory's order, with their masks.
    const char* requests[] = {"adapter TCPAdapter_ZOR mask 0xEE7",
                              "adapter NetworkServices mask 0xF47",
                              "adapter FileManager_ZOR mask 0xFF7",
                              "adapter RewardAdapter_iOS mask 0x400",
                              "adapter Adapter_CrossPromotion_iOS mask 0x400",
                              "adapter GFXAdapter_OpenGLES2 mask 0x400",
                              "adapter SystemAdapter_iOS mask 0x400",
                              "adapter Adapter_Savegame mask 0xFF7",
                              "adapter Adapter_WWISE mask 0xFD7"};
    int previous = lineOf("[INIT] manager registry initialised");
    ASSERT_NE(previous, -1);
    for (const char* request : requests)
    {
        const int at = lineOf(request);
        ASSERT_NE(at, -1) << request;
        EXPECT_GT(at, previous) << request;
        previous = at;
    }
    EXPECT_NE(lineOf("[INIT] window title: Kestrin Framework - OpenGLES2  - BETA (LKF) - Port 0"), -1);
    EXPECT_GT(lineOf("[INIT] graphics opened 128x72"), lineOf("[INIT] window title"));
    EXPECT_NE(Singletons::m_this->m_gfxAdapter, nullptr);
    EXPECT_NE(Singletons::m_this->m_systemAdapter, nullptr);
    // The file server's flags: the framework's file-server mode copied in, and
    // templates read binary and in place.
    ASSERT_NE(Singletons::m_this->m_fileServer, nullptr);
    EXPECT_TRUE(Singletons::m_this->m_fileServer->m_useCookedData);
    ASSERT_NE(Singletons::m_this->m_templateDatabase, nullptr);
    EXPECT_EQ(Singletons::m_this->m_templateDatabase->getLoadFlags(),
              TemplateDatabase::LoadFlag_Binary | TemplateDatabase::LoadFlag_LoadInPlace);

    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(Singletons::m_this->m_frameNumber, 3u);
    // The boot process ran its five steps in the first frame.
    EXPECT_LT(lineOf("[BOOT] step 0"), lineOf("[BOOT] step 4"));
    EXPECT_EQ(countOf("[BOOT] step 4"), 1);
    // Once the first frames have grown the engine's lists, a steady frame
    // allocates nothing.
    for (int i = 0; i < 10; ++i)
        frame();
    {
        AllocationCount count;
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(AllocationCount::s_count, 0u);
    }

    MXL_setClosing();
    EXPECT_EQ(MXL_Stop(), 1);
    EXPECT_EQ(applicationFramework, nullptr);
    EXPECT_FALSE(Singletons::m_this->isInitialized());
    EXPECT_EQ(Singletons::m_this->m_gfxAdapter, nullptr);
    const char* destroyOrder[] = {"[DESTROY] start",
                                  "[DESTROY] resource loading stopped",
                                  "[DESTROY] worlds shut down",
                                  "[DESTROY] scheduler and init factory",
                                  "[DESTROY] bundles unregistered",
                                  "[DESTROY] manager registry",
                                  "[DESTROY] done"};
    previous = -1;
    for (const char* step : destroyOrder)
    {
        const int at = lineOf(step);
        ASSERT_NE(at, -1) << step;
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    // Stopping again finds no framework and does nothing.
    EXPECT_EQ(MXL_Stop(), 1);
    EXPECT_EQ(countOf("[DESTROY] start"), 1);
}

TEST_F(StartStopTest, SecondDestroyDoesNothing)
{
    ApplicationFramework_iOS framework;
    ASSERT_TRUE(framework.init(String8("iOS"), String8(""), Path()));
    framework.preUpdate();
    framework.updateOnce();
    framework.destroy();
    EXPECT_FALSE(Singletons::m_this->isInitialized());
    EXPECT_FALSE(framework.eventsAlive());
    const size_t linesAfterFirst = lineCount();
    framework.destroy();
    EXPECT_EQ(lineCount(), linesAfterFirst);
    EXPECT_EQ(countOf("[DESTROY] start"), 1);
}

TEST_F(StartStopTest, DestroyBeforeInitDoesNothing)
{
    ApplicationFramework_iOS framework;
    framework.destroy();
    // applyExit did not run: the events are still there.
    EXPECT_TRUE(framework.eventsAlive());
    EXPECT_EQ(countOf("[DESTROY]"), 0);
    String8::deleteThreadsData();
}

TEST_F(StartStopTest, FastExitTakesOnlyTheFastPath)
{
    ApplicationFramework_iOS framework;
    ASSERT_TRUE(framework.init(String8("iOS"), String8(""), Path()));
    framework.setFastExitRequested(true);
    framework.destroy();
    EXPECT_NE(lineOf("[DESTROY] fast exit"), -1);
    EXPECT_EQ(lineOf("[DESTROY] start"), -1);
    EXPECT_FALSE(Singletons::m_this->isInitialized());
    EXPECT_FALSE(framework.eventsAlive());
    // The fast path frees nothing (the process is about to end); the test
    // process goes on, so it releases the registry itself, and what the
    // framework keeps outside it: the decompression manager and the video
    // adapter (the next start-up makes new ones), the preload manager and the
    // scheduler whose threads it stopped (the next start-up would keep them,
    // stopped), and the subtitles manager (one that a later test makes would
    // take its place and leak it).
    EXPECT_NE(Singletons::m_this->m_gfxAdapter, nullptr);
    Singletons::m_this->m_initialized = true;
    Singletons::m_this->destroy();
    delete unCompressManager::_instance;
    unCompressManager::_instance = nullptr;
    if (VideoAdapter* video = VideoAdapter::_instance)
    {
        video->destroy();
        delete video;
    }
    PreloadManager::destroy();
    Scheduler::destroySingleton();
    delete SubtitlesManager::_instance;
}
// A game whose update asks for a fatal message box in one chosen frame.
class BoxingGame : public GameInterface
{
public:
    void preWorldUpdate(f32 dt) override
    {
        ++started;
        if (started == boxInFrame)
            SystemAdapter::getptr()->messageBox(String8("Fatal"), String8("Data damaged"), 0, ZOR_MESSAGEBOX_RESULT_OK,
                                                true);
        ++finished;
        GameInterface::preWorldUpdate(dt);
    }
    u32 boxInFrame = 2;
    u32 started = 0;
    u32 finished = 0;
};

TEST_F(StartStopTest, MainThreadMessageBoxEndsItsFrameAndTheNextFrameRuns)
{
    ASSERT_EQ(MXL_Start(0, nullptr), 1);
    ASSERT_NE(lineOf("[INIT] engine started"), -1) << "start-up did not finish";
    auto* system = dynamic_cast<SystemAdapter_iOS*>(Singletons::m_this->m_systemAdapter);
    ASSERT_NE(system, nullptr);
    AlertView::reset();
    GameInterface* const ownGame = Singletons::m_this->m_gameInterface;
    BoxingGame game;
    Singletons::m_this->m_gameInterface = &game;
    const u64 presents = system->getPresentCount();

    for (int i = 0; i < 3; ++i)
        frame();
    Singletons::m_this->m_gameInterface = ownGame;

    // The second frame stopped at the box: nothing after it ran, nothing was
    // presented; the third frame ran in full.
    EXPECT_EQ(game.started, 3u);
    EXPECT_EQ(game.finished, 2u);
    EXPECT_EQ(system->getPresentCount() - presents, 2u);
    EXPECT_EQ(countOf("[EXCEPTION][MXL][UPDATE]"), 1);
    String8 title;
    String8 text;
    String8 button;
    ASSERT_TRUE(AlertView::getWaitingAlert(&title, &text, &button));
    EXPECT_STREQ(title.cStr(), "Fatal");
    EXPECT_STREQ(text.cStr(), "Data damaged");
    EXPECT_STREQ(button.cStr(), "Ok");
    EXPECT_EQ(AlertView::getWaitingCount(), 1u);
    AlertView::reset();

    MXL_setClosing();
    EXPECT_EQ(MXL_Stop(), 1);
    EXPECT_EQ(applicationFramework, nullptr);
}
} // namespace
} // namespace ZOR::Test
