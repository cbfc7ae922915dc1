// The platform entry functions: device data, frame-buffer and touch sizes and
// orientation changes, before start (gDeviceInfo) and after start (the system
// adapter's copy), and the home folders.

#include "FrameworkTestSupport.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "core/file/DeviceFolders.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
class EntryFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override { gDeviceInfo = DeviceInfo(); }

    void TearDown() override
    {
        Singletons::m_this->m_systemAdapter = nullptr;
        Singletons::m_this->m_gfxAdapter = nullptr;
        Singletons::m_this->m_gameInterface = nullptr;
        applicationFramework = nullptr;
        gDeviceInfo = DeviceInfo();
        gDeviceInfo.setAppHomeDirectory(nullptr);
        String8::deleteThreadsData();
    }
};

TEST_F(EntryFunctionsTest, OrientationBeforeStartSwapsTouchSizeAlways)
{
    ASSERT_EQ(applicationFramework, nullptr);
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_PortraitUpsideDown);
    EXPECT_EQ(gDeviceInfo.orientation, 1u);
    EXPECT_EQ(gDeviceInfo.touchScreenWidth, 720u);
    EXPECT_EQ(gDeviceInfo.touchScreenHeight, 1280u);
    // Whatever the value, before start the touch size swaps.
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_Portrait);
    EXPECT_EQ(gDeviceInfo.orientation, 0u);
    EXPECT_EQ(gDeviceInfo.touchScreenWidth, 1280u);
    EXPECT_EQ(gDeviceInfo.touchScreenHeight, 720u);
}

TEST_F(EntryFunctionsTest, DefaultFrameBufferAndTouchSizeAreStoredLandscape)
{
    struct Case
    {
        DeviceInfo::DeviceOrientation orientation;
        u32 width;
        u32 height;
    };
    const Case cases[] = {
        {DeviceInfo::Orientation_LandscapeLeft, 768, 1024},
        {DeviceInfo::Orientation_LandscapeRight, 768, 1024},
        {DeviceInfo::Orientation_Portrait, 1024, 768},
        {DeviceInfo::Orientation_PortraitUpsideDown, 1024, 768},
    };
    for (const Case& c : cases)
    {
        gDeviceInfo.orientation = c.orientation;
        MXL_SetDefaultFrameBuffer(7, 768, 1024);
        EXPECT_EQ(ZOR::gDefaultFrameBuffer, 7);
        EXPECT_EQ(gDeviceInfo.defaultFrameBufferWidth, c.width) << c.orientation;
        EXPECT_EQ(gDeviceInfo.defaultFrameBufferHeight, c.height) << c.orientation;
        MXL_SetTouchScreenRes(768, 1024);
        EXPECT_EQ(gDeviceInfo.touchScreenWidth, c.width) << c.orientation;
        EXPECT_EQ(gDeviceInfo.touchScreenHeight, c.height) << c.orientation;
    }
    ZOR::gDefaultFrameBuffer = 0;
}

TEST_F(EntryFunctionsTest, FrameBufferResolutionReachesTheSystemAdapterCopy)
{
    gDeviceInfo.orientation = DeviceInfo::Orientation_Portrait;
    // Before the system adapter exists: only the device data.
    MXL_SetFrameBufferResolution(640, 1136);
    EXPECT_EQ(gDeviceInfo.frameBufferWidth, 640u);
    EXPECT_EQ(gDeviceInfo.frameBufferHeight, 1136u);
    // No orientation swap here.
    EXPECT_EQ(gDeviceInfo.defaultFrameBufferWidth, 640u);
    EXPECT_EQ(gDeviceInfo.defaultFrameBufferHeight, 1136u);

    RecordingSystemAdapter system;
    Singletons::m_this->m_systemAdapter = &system;
    MXL_SetFrameBufferResolution(1136, 640);
    EXPECT_EQ(system.getDeviceInfo().frameBufferWidth, 1136u);
    EXPECT_EQ(system.getDeviceInfo().frameBufferHeight, 640u);
    EXPECT_EQ(gDeviceInfo.frameBufferWidth, 1136u);
}

class StartedEntryTest : public EntryFunctionsTest
{
protected:
    void SetUp() override
    {
        EntryFunctionsTest::SetUp();
        Singletons& registry = *Singletons::m_this;
        registry.m_systemAdapter = &m_system;
        registry.m_gfxAdapter = &m_gfx;
        registry.m_gameInterface = &m_game;
        DeviceInfo& copy = m_system.getDeviceInfo();
        copy.frameBufferWidth = 1136;
        copy.frameBufferHeight = 640;
        copy.touchScreenWidth = 568;
        copy.touchScreenHeight = 320;
        copy.orientation = DeviceInfo::Orientation_LandscapeLeft;
        // Started: the entry functions see the framework object.
        applicationFramework = &m_framework;
    }

    RecordingSystemAdapter m_system;
    RecordingGFXAdapter m_gfx;
    RecordingGameInterface m_game;
    TestFramework m_framework;
};

TEST_F(StartedEntryTest, ChangesWithinAFamilyOnlyRecordTheValue)
{
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_LandscapeRight);
    EXPECT_EQ(m_system.getDeviceInfo().orientation, 3u);
    EXPECT_EQ(m_system.getDeviceInfo().touchScreenWidth, 568u);
    EXPECT_TRUE(m_system.m_calls.empty());
    EXPECT_EQ(m_game.m_portrait + m_game.m_landscape, 0u);
    // gDeviceInfo is not the one the running engine uses.
    EXPECT_EQ(gDeviceInfo.orientation, 2u);
}

TEST_F(StartedEntryTest, ChangesOfFamilySwapResizeAndTellTheGame)
{
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_LandscapeRight);
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_Portrait);
    const DeviceInfo& copy = m_system.getDeviceInfo();
    EXPECT_EQ(copy.orientation, 0u);
    EXPECT_EQ(copy.touchScreenWidth, 320u);
    EXPECT_EQ(copy.touchScreenHeight, 568u);
    ASSERT_EQ(m_system.m_calls.size(), 1u);
    EXPECT_EQ(m_system.m_calls[0], "setSize 1136x640");
    EXPECT_EQ(m_gfx.getResolutionWidth(), 1136u);
    EXPECT_EQ(m_gfx.getResolutionHeight(), 640u);
    EXPECT_EQ(m_game.m_portrait, 1u);

    // Portrait to portrait: nothing more.
    MXL_SetDeviceOrientation(DeviceInfo::Orientation_PortraitUpsideDown);
    EXPECT_EQ(m_system.m_calls.size(), 1u);
    EXPECT_EQ(m_game.m_portrait, 1u);

    MXL_SetDeviceOrientation(DeviceInfo::Orientation_LandscapeLeft);
    EXPECT_EQ(copy.orientation, 2u);
    EXPECT_EQ(copy.touchScreenWidth, 568u);
    ASSERT_EQ(m_system.m_calls.size(), 2u);
    EXPECT_EQ(m_system.m_calls[1], "setSize 640x1136");
    EXPECT_EQ(m_gfx.getResolutionWidth(), 640u);
    EXPECT_EQ(m_game.m_landscape, 1u);
}

TEST_F(StartedEntryTest, UnknownOrientationChangesNothing)
{
    MXL_SetDeviceOrientation(static_cast<DeviceInfo::DeviceOrientation>(7));
    EXPECT_EQ(m_system.getDeviceInfo().orientation, 2u);
    EXPECT_TRUE(m_system.m_calls.empty());
    EXPECT_EQ(m_game.m_portrait + m_game.m_landscape, 0u);
}

// Records the raw touches the entry functions push.
class RecordingTouchScreen : public TouchScreenAdapter
{
public:
    u32 getScreenWidth() const override { return 1136; }
    u32 getScreenHeight() const override { return 640; }
    void pushTouchCoordinates(u32 index, const Vec2d& previous, const Vec2d& current, bool pressed) override
    {
        m_calls.push_back(std::to_string(index) + " (" + std::to_string(static_cast<int>(previous.x)) + "," +
                          std::to_string(static_cast<int>(previous.y)) + ") (" +
                          std::to_string(static_cast<int>(current.x)) + "," +
                          std::to_string(static_cast<int>(current.y)) + ") " + (pressed ? "down" : "up"));
    }
    std::vector<std::string> m_calls;
};

TEST(TouchEntryTest, TouchesReachTheTouchScreenOnIndexZero)
{
    // Without an input adapter the entries do nothing.
    MXL_TouchScreenStart(1, 2);

    InputAdapter input;
    RecordingTouchScreen touchScreen;
    input.getTouchScreenController().setDevice(&touchScreen);
    Singletons::m_this->m_inputAdapter = &input;
    MXL_TouchScreenStart(10, 20);
    MXL_TouchScreenMove(10, 20, 30, 40);
    MXL_TouchScreenMoveEnd(30, 40);
    MXL_TouchScreenMoveCancel(30, 40);
    Singletons::m_this->m_inputAdapter = nullptr;
    input.getTouchScreenController().setDevice(nullptr);

    const std::vector<std::string> expected = {"0 (10,20) (10,20) down", "0 (10,20) (30,40) down",
                                               "0 (30,40) (30,40) up", "0 (30,40) (30,40) up"};
    EXPECT_EQ(touchScreen.m_calls, expected);
    String8::deleteThreadsData();
}

TEST_F(StartedEntryTest, DrawFrameEntriesAcceptASystemAdapterOfAnotherClass)
{
    // The registry's system adapter here is not the iOS one: its main-thread
    // jobs are not run, and nothing is called through the wrong class.
    MXL_BeginDrawFrame();
    MXL_EndDrawFrame();
    EXPECT_TRUE(m_system.m_calls.empty());
}

TEST_F(StartedEntryTest, SecondStartKeepsTheRunningFramework)
{
    EXPECT_EQ(MXL_Start(0, nullptr), 1);
    EXPECT_EQ(applicationFramework, &m_framework);
    EXPECT_FALSE(Singletons::m_this->isInitialized());
}

TEST(DeviceInfoTest, HomeFolderDerivesTheFourFoldersAndTheCoreFolders)
{
    gDeviceInfo.setAppHomeDirectory("/home/app");
    EXPECT_STREQ(gDeviceInfo.appHomeDirectory.cStr(), "/home/app");
    EXPECT_STREQ(gDeviceInfo.documentsDirectory.cStr(), "/home/app/Documents/");
    EXPECT_STREQ(gDeviceInfo.libraryDirectory.cStr(), "/home/app/Library/");
    EXPECT_STREQ(gDeviceInfo.applicationSupportDirectory.cStr(), "/home/app/Library/Application Support/");
    EXPECT_STREQ(gDeviceInfo.tmpDirectory.cStr(), "/home/app/tmp/");
    ASSERT_TRUE(DeviceFolders::hasFolders());
    String8 documents;
    DeviceFolders::getDocumentsFolder(documents);
    EXPECT_STREQ(documents.cStr(), "/home/app/Documents/");

    // A copy does not move the core's folders.
    DeviceInfo other;
    other.setAppHomeDirectory("/elsewhere");
    DeviceFolders::getDocumentsFolder(documents);
    EXPECT_STREQ(documents.cStr(), "/home/app/Documents/");

    // No home: no folders at all (nothing is placed at the file-system root).
    MXL_setAppHomeDirectory("");
    EXPECT_EQ(gDeviceInfo.appHomeDirectory.getLen(), 0u);
    EXPECT_EQ(gDeviceInfo.documentsDirectory.getLen(), 0u);
    EXPECT_FALSE(DeviceFolders::hasFolders());
}

TEST(DeviceInfoTest, LongHomeFolderIsKeptWhole)
{
    // The device record keeps the whole text; only the shell's own 1024-byte
    // copy is bounded.
    const std::string longHome = "/" + std::string(1500, 'h');
    DeviceInfo info;
    info.setAppHomeDirectory(longHome.c_str());
    EXPECT_EQ(std::string(info.appHomeDirectory.cStr()), longHome);
    EXPECT_EQ(std::string(info.documentsDirectory.cStr()), longHome + "/Documents/");
    EXPECT_EQ(std::string(info.tmpDirectory.cStr()), longHome + "/tmp/");
}

TEST(DeviceInfoTest, AssignmentCopiesValuesAndStrings)
{
    DeviceInfo source;
    source.deviceFamily = 2;
    source.graphicsTier = 3;
    source.touchScreenWidth = 1024;
    source.vendorIdentifier = "vendor";
    source.setAppHomeDirectory("/h");
    DeviceInfo copy;
    copy = source;
    EXPECT_EQ(copy.deviceFamily, 2u);
    EXPECT_EQ(copy.graphicsTier, 3);
    EXPECT_EQ(copy.touchScreenWidth, 1024u);
    EXPECT_STREQ(copy.vendorIdentifier.cStr(), "vendor");
    EXPECT_STREQ(copy.tmpDirectory.cStr(), "/h/tmp/");
    copy = copy;
    EXPECT_STREQ(copy.vendorIdentifier.cStr(), "vendor");
}
} // namespace
} // namespace ZOR::Test
