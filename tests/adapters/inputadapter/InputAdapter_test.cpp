#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Records every call as "<name>:<handler>(args)" and answers as told.
class RecordingListener : public Interface_InputListener
{
public:
    RecordingListener(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}

    bool onMouseButton(InputAdapter::MouseButton b, InputAdapter::PressStatus s) override
    {
        return note("button", b, s, answer);
    }
    bool onMousePos(int x, int y) override { return note("pos", x, y, answer); }
    bool acceptMouseWheel(String8* text) override
    {
        EXPECT_EQ(text, nullptr);
        return acceptsWheel;
    }
    bool onMouseWheel(int w, int d) override { return note("wheel", w, d, wheelAnswer); }
    bool onKey(int key, InputAdapter::PressStatus s) override
    {
        if (queueOnKey)
        {
            InputAdapter::getptr()->queueEvent(InputAdapter::EventKey, 99, 1);
            queueOnKey = false;
        }
        return note("key", key, s, answer);
    }

    bool answer = true;
    bool acceptsWheel = true;
    bool wheelAnswer = false;
    bool queueOnKey = false;

private:
    bool note(const char* what, long a, long b, bool result)
    {
        m_log.push_back(m_name + ":" + what + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
        return result;
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

class InputAdapterTest : public ::testing::Test
{
protected:
    InputAdapter adapter;
    std::vector<std::string> log;
};
} // namespace

TEST_F(InputAdapterTest, ListenersRunByPriorityThenRegistrationOrder)
{
    RecordingListener first(log, "a"), second(log, "b"), urgent(log, "c");
    adapter.addListener(&first, 1);
    adapter.addListener(&second, 1);
    adapter.addListener(&urgent, 0);
    ASSERT_EQ(adapter.getListenerCount(), 3u);

    adapter.queueEvent(InputAdapter::EventKey, 10, 1);
    adapter.queueEvent(InputAdapter::EventMouseButton, 1, 0);
    adapter.queueEvent(InputAdapter::EventMousePos, -5, 7);
    adapter.dispatchEventsToListeners();

    const std::vector<std::string> expected = {
        "c:key(10,1)",   "a:key(10,1)", "b:key(10,1)", "c:button(1,0)", "a:button(1,0)",
        "b:button(1,0)", "c:pos(-5,7)", "a:pos(-5,7)", "b:pos(-5,7)",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(adapter.getPendingEventCount(), 0u);
}

TEST_F(InputAdapterTest, DispatchStopsAtTheFirstRefusalAndWheelAtTheFirstTaker)
{
    RecordingListener first(log, "a"), second(log, "b"), third(log, "c");
    adapter.addListener(&first, 0);
    adapter.addListener(&second, 1);
    adapter.addListener(&third, 2);
    second.answer = false;
    first.acceptsWheel = false;
    second.wheelAnswer = true;

    adapter.queueEvent(InputAdapter::EventKey, 3, 0);
    adapter.queueEvent(InputAdapter::EventMouseWheel, 1, 2);
    adapter.queueEvent(7, 1, 1); // unknown type: dropped
    adapter.dispatchEventsToListeners();

    const std::vector<std::string> expected = {"a:key(3,0)", "b:key(3,0)", "b:wheel(1,2)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(adapter.getPendingEventCount(), 0u);
}

TEST_F(InputAdapterTest, EventsQueuedDuringDispatchWaitForTheNextCall)
{
    RecordingListener listener(log, "a");
    listener.queueOnKey = true;
    adapter.addListener(&listener, 0);
    adapter.queueEvent(InputAdapter::EventKey, 1, 1);
    adapter.queueEvent(InputAdapter::EventKey, 2, 1);
    adapter.dispatchEventsToListeners();
    EXPECT_EQ(log, (std::vector<std::string>{"a:key(1,1)", "a:key(2,1)"}));
    ASSERT_EQ(adapter.getPendingEventCount(), 1u);
    adapter.dispatchEventsToListeners();
    EXPECT_EQ(log.back(), "a:key(99,1)");
    EXPECT_EQ(adapter.getPendingEventCount(), 0u);
}

TEST_F(InputAdapterTest, KeyFlagsFollowStatusAndStayInsideTheTable)
{
    RecordingListener listener(log, "a");
    adapter.addListener(&listener, 0);
    adapter.queueEvent(InputAdapter::EventKey, 314, 1); // last key of the table
    adapter.queueEvent(InputAdapter::EventKey, 0, 1);
    adapter.dispatchEventsToListeners();
    EXPECT_TRUE(adapter.isKeyPressed(314));
    EXPECT_TRUE(adapter.isKeyPressed(0));

    // Status 2 reaches the listeners and leaves the flag; status 0 clears it.
    adapter.queueEvent(InputAdapter::EventKey, 314, 2);
    adapter.queueEvent(InputAdapter::EventKey, 0, 0);
    // Codes outside 0..314 still reach the listeners but touch no flag.
    adapter.queueEvent(InputAdapter::EventKey, 315, 1);
    adapter.queueEvent(InputAdapter::EventKey, -1, 1);
    adapter.queueEvent(InputAdapter::EventKey, 100000, 0);
    adapter.dispatchEventsToListeners();
    EXPECT_TRUE(adapter.isKeyPressed(314));
    EXPECT_FALSE(adapter.isKeyPressed(0));
    EXPECT_FALSE(adapter.isKeyPressed(315));
    EXPECT_FALSE(adapter.isKeyPressed(-1));
    const std::vector<std::string> tail(log.end() - 5, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a:key(314,2)", "a:key(0,0)", "a:key(315,1)", "a:key(-1,1)",
                                              "a:key(100000,0)"}));
}

TEST_F(InputAdapterTest, ButtonClassesAreClampedToTheTable)
{
    u8 classes[40];
    memset(classes, 0xEE, sizeof(classes));
    adapter.getGamePadButtonClasses(0, classes, 40);
    const u8 expected[32] = {1,  1,  1,   1,   8,   8,   1,   1,   4,   4,   4,   4,   128, 128, 2,   2,
                             16, 16, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    for (u32 i = 0; i < 32; ++i)
        EXPECT_EQ(classes[i], expected[i]) << i;
    for (u32 i = 32; i < 40; ++i)
        EXPECT_EQ(classes[i], 0xEE) << "written past the table at " << i;
}

TEST_F(InputAdapterTest, BaseDefaultsAreHarmless)
{
    EXPECT_EQ(InputAdapter::getptr(), &adapter);
    EXPECT_FALSE(adapter.isGamePadConnected());
    InputAdapter::PressStatus statuses[4] = {InputAdapter::Pressed, InputAdapter::Pressed, InputAdapter::Pressed,
                                             InputAdapter::Pressed};
    adapter.getKeyStatus(0, statuses, 4);
    for (InputAdapter::PressStatus s : statuses)
        EXPECT_EQ(s, InputAdapter::Released);
    float pos[3] = {1, 1, 1};
    adapter.getGamePadPos(0, 0, pos, 3);
    EXPECT_EQ(pos[2], 0.0f);
    EXPECT_TRUE(adapter.getIsPadEnable(0));
    EXPECT_TRUE(adapter.isFocused());
    EXPECT_TRUE(adapter.IsTPReleased());
    EXPECT_FALSE(adapter.IsTPPressed());
    EXPECT_EQ(adapter.getGamePadCount(), 0u);
    EXPECT_EQ(adapter.getVirtualKeyboardState(), 1u);
}

TEST_F(InputAdapterTest, VirtualKeyboardTextIsCutAndStripped)
{
    InputAdapter::VKeyboardOpenParams params;
    params.maxLength = 7;
    params.multiLine = false;
    adapter.VKeyboardOpen(params);
    EXPECT_EQ(adapter.getVirtualKeyboardState(), 0u);
    adapter.VKeyboardSetText(String8(" a\tb c\n tail"));
    EXPECT_STREQ(adapter.VKeyboardGetText().cStr(), "abc");

    adapter.VKeyboardClose(true);
    EXPECT_EQ(adapter.getVirtualKeyboardState(), 2u);
    EXPECT_TRUE(adapter.VKeyboardGetText().isEmpty());

    params.maxLength = -1;
    params.multiLine = true;
    adapter.VKeyboardOpen(params);
    adapter.VKeyboardSetText(String8("two\nlines \x80"));
    EXPECT_STREQ(adapter.VKeyboardGetText().cStr(), "two\nlines \x80");
    adapter.VKeyboardClose(false);
    EXPECT_EQ(adapter.getVirtualKeyboardState(), 1u);
}

// The maximum length counts characters and a cut keeps whole characters,
// both for the text a keyboard sets and for the text read back.
TEST_F(InputAdapterTest, VirtualKeyboardCutCountsCharacters)
{
    struct Case
    {
        i32 maxLength;
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {3, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {8, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {2,
         "a\xE2\x82\xAC"
         "b",
         "a\xE2\x82\xAC"},
        {1, "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},
        {0, "\xC3\xA9", ""},
        {-1, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {2, "\x80\x80\x80", "\x80\x80"}, // bytes of no character count one each
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.maxLength << " " << ::testing::PrintToString(std::string(c.text)));
        InputAdapter::VKeyboardOpenParams params;
        params.maxLength = c.maxLength;
        adapter.VKeyboardOpen(params);
        adapter.VKeyboardSetText(String8(c.text));
        EXPECT_EQ(std::string(adapter.VKeyboardGetText().cStr()), c.kept);
    }
    // Text set before a shorter limit is cut when read.
    InputAdapter::VKeyboardOpenParams params;
    adapter.VKeyboardOpen(params);
    adapter.VKeyboardSetText(String8("\xC3\xA9\xC3\xA9\xC3\xA9"));
    params.maxLength = 2;
    adapter.VKeyboardOpen(params);
    EXPECT_STREQ(adapter.VKeyboardGetText().cStr(), "\xC3\xA9\xC3\xA9");
}

namespace
{
// Every allocation fails while it lives.
class FailingAllocations
{
public:
    FailingAllocations()
    {
        Memory::m_mallocFunction = [](u64) -> void* { return nullptr; };
        Memory::m_mallocCategoryFunction = [](u64, MemoryId::ZOR_ALLOCATOR_IDS) -> void* { return nullptr; };
        Memory::m_reallocFunction = [](void*, u64) -> void* { return nullptr; };
        Memory::m_alignedMallocFunction = [](u64, u64) -> void* { return nullptr; };
        Memory::m_alignedMallocCategoryFunction = [](u64, u64, MemoryId::ZOR_ALLOCATOR_IDS, u32) -> void*
        { return nullptr; };
    }
    ~FailingAllocations()
    {
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
        Memory::m_alignedMallocFunction = &Memory::defaultAlignedMalloc;
        Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
    }
};
} // namespace

TEST_F(InputAdapterTest, ControllerThatCannotBeAddedGetsNoIndex)
{
    InputAdapter::Controller first;
    EXPECT_EQ(adapter.addController(&first), 0u);
    EXPECT_EQ(first.controllerIndex, 0u);

    InputAdapter::Controller refused;
    u32 answer = 0;
    {
        FailingAllocations failing;
        answer = adapter.addController(&refused);
    }
    EXPECT_EQ(answer, InputAdapter::InvalidController);
    EXPECT_EQ(refused.controllerIndex, InputAdapter::InvalidController);
    EXPECT_EQ(adapter.getControllerCount(), 1u);
    EXPECT_EQ(adapter.addController(nullptr), InputAdapter::InvalidController);
}

namespace
{
class FixedScreen : public TouchScreenAdapter
{
public:
    u32 getScreenWidth() const override { return 200; }
    u32 getScreenHeight() const override { return 100; }
};

class MatrixOnlyGraphics : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "matrix only"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
};

// A touch space of its own (41 x 37) on a 2048 x 1536 screen.
class ScaledScreen : public TouchScreenAdapter
{
public:
    u32 getScreenWidth() const override { return 2048; }
    u32 getScreenHeight() const override { return 1536; }
    Vec2d getTouchResolution() const override { return Vec2d(41.0f, 37.0f); }
};

struct MappedTouch
{
    Vec2d pos, prev, delta, resolution;
};

// Pushes one raw touch (previous, current) and checks what it became.
void expectMapped(TouchScreenAdapter& screen, const Vec2d& rawPrev, const Vec2d& raw, const MappedTouch& expected)
{
    TouchData pushed;
    pushed.state = TouchData::State_Began;
    pushed.rawPrevPos = rawPrev;
    pushed.rawPos = raw;
    screen.pushCookedTouchCoordinates(pushed);
    ASSERT_EQ(screen.getTouchCount(), 1u);
    const TouchData& touch = screen.getTouch(0);
    EXPECT_EQ(touch.screenPos.x, expected.pos.x);
    EXPECT_EQ(touch.screenPos.y, expected.pos.y);
    EXPECT_EQ(touch.screenPrevPos.x, expected.prev.x);
    EXPECT_EQ(touch.screenPrevPos.y, expected.prev.y);
    EXPECT_EQ(touch.screenDelta.x, expected.delta.x);
    EXPECT_EQ(touch.screenDelta.y, expected.delta.y);
    EXPECT_EQ(touch.resolution.x, expected.resolution.x);
    EXPECT_EQ(touch.resolution.y, expected.resolution.y);
}
} // namespace

TEST(TouchScreenAdapter, RawPointsGoThroughTheScreenMatrixRows)
{
    FixedScreen screen;
    EXPECT_EQ(screen.getControllerId(), 0xFFFFFFFFu);
    EXPECT_TRUE(screen.isEnabled());
    MatrixOnlyGraphics gfx;
    // p' = r3 + r0 * x + r1 * y
    const f32 rows[4][4] = {{2, 0, 0, 0}, {0.5f, 3, 0, 0}, {100, 100, 1, 0}, {10, 20, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            gfx.m_screenMatrix[r][c] = rows[r][c];
    expectMapped(screen, Vec2d(0, 0), Vec2d(4, 6), {{21, 38}, {10, 20}, {11, 18}, {200, 100}});
}

TEST(TouchScreenAdapter, RawCornerOfTheTouchResolutionLandsOnTheScreenCorner)
{
    ScaledScreen screen;
    MatrixOnlyGraphics gfx; // identity screen matrix
    // (W * x / rw, H * y / rh), in single precision.
    expectMapped(screen, Vec2d(20.5f, 18.5f), Vec2d(41, 37), {{2048, 1536}, {1024, 768}, {1024, 768}, {41, 37}});
}
