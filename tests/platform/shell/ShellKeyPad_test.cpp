#include "platform/shell/ShellKeyPad.h"

#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
namespace PC = PlatformControllers;
using Dir = ShellDirectionKey;
using Source = ShellKeyPad::Source;

struct KeyPadNotices
{
    int connected = 0;
    int disconnected = 0;
};

void keyPadConnected(PC::Controller*, void* user)
{
    ++static_cast<KeyPadNotices*>(user)->connected;
}

void keyPadDisconnected(PC::Controller*, void* user)
{
    ++static_cast<KeyPadNotices*>(user)->disconnected;
}

bool g_keyPadTextEntry = false;

bool keyPadTextEntryOpen()
{
    return g_keyPadTextEntry;
}

class ShellKeyPadTest : public ::testing::Test
{
protected:
    ShellKeyPadTest()
    {
        PC::reset();
        ShellKeyPad::reset();
        PC::addObserver(&keyPadConnected, &keyPadDisconnected, &m_notices);
    }
    ~ShellKeyPadTest() override
    {
        ShellKeyPad::reset();
        PC::reset();
        g_keyPadTextEntry = false;
    }
    KeyPadNotices m_notices;
};

TEST_F(ShellKeyPadTest, ADirectionKeyConnectsTheKeyboardAndItsDpadFollowsTheHeldKeys)
{
    struct Step
    {
        Dir direction;
        bool pressed;
        Source source;
        bool left, right, up, down;
        float x, y;
    };
    const Step steps[] = {
        {Dir::Right, true, Source::Arrow, false, true, false, false, 1.0f, 0.0f},
        {Dir::Right, true, Source::Letter, false, true, false, false, 1.0f, 0.0f}, // D as well
        {Dir::Right, false, Source::Arrow, false, true, false, false, 1.0f, 0.0f}, // D still held
        {Dir::Left, true, Source::Arrow, true, true, false, false, 0.0f, 0.0f},    // opposites cancel
        {Dir::Right, false, Source::Letter, true, false, false, false, -1.0f, 0.0f},
        {Dir::Up, true, Source::Arrow, true, false, true, false, -1.0f, 1.0f},
        {Dir::Down, true, Source::Arrow, true, false, true, true, -1.0f, 0.0f},
        {Dir::Up, false, Source::Arrow, true, false, false, true, -1.0f, -1.0f},
    };
    for (const Step& step : steps)
    {
        ShellKeyPad::key(step.direction, step.pressed, step.source);
        const PC::Gamepad& pad = ShellKeyPad::controller().gamepad;
        const int at = int(&step - steps);
        EXPECT_EQ(pad.dpadLeft, step.left) << at;
        EXPECT_EQ(pad.dpadRight, step.right) << at;
        EXPECT_EQ(pad.dpadUp, step.up) << at;
        EXPECT_EQ(pad.dpadDown, step.down) << at;
        EXPECT_EQ(pad.dpadX, step.x) << at;
        EXPECT_EQ(pad.dpadY, step.y) << at;
    }
    // Connected once, by the first key, and listed by the framework.
    EXPECT_EQ(m_notices.connected, 1);
    ASSERT_EQ(PC::getControllerCount(), 1u);
    EXPECT_EQ(PC::getController(0), &ShellKeyPad::controller());
    EXPECT_STREQ(ShellKeyPad::controller().vendorName, "Keyboard");

    // The window loses the focus: nothing stays held, the controller stays.
    ShellKeyPad::releaseAll();
    EXPECT_FALSE(ShellKeyPad::isHeld(Dir::Left));
    EXPECT_FALSE(ShellKeyPad::isHeld(Dir::Down));
    EXPECT_EQ(ShellKeyPad::controller().gamepad.dpadX, 0.0f);
    EXPECT_TRUE(ShellKeyPad::isConnected());
}

TEST_F(ShellKeyPadTest, ATouchDisconnectsTheKeyboardAfterTheNextFrameOnceNoKeyIsHeld)
{
    ShellKeyPad::framePresented();
    ShellKeyPad::touchBegan(); // nothing to disconnect
    EXPECT_EQ(m_notices.disconnected, 0);

    ShellKeyPad::key(Dir::Right, true);
    ShellKeyPad::touchBegan(); // a touch while walking by keys
    ShellKeyPad::framePresented();
    EXPECT_TRUE(ShellKeyPad::isConnected());

    // Released, then a touch: the frame that polls the release comes first.
    ShellKeyPad::key(Dir::Right, false);
    ShellKeyPad::touchBegan();
    EXPECT_TRUE(ShellKeyPad::isConnected());
    ShellKeyPad::framePresented();
    EXPECT_FALSE(ShellKeyPad::isConnected());
    EXPECT_EQ(m_notices.disconnected, 1);

    // A key before that frame keeps the keyboard.
    ShellKeyPad::key(Dir::Left, true);
    ShellKeyPad::key(Dir::Left, false);
    ShellKeyPad::touchBegan();
    ShellKeyPad::key(Dir::Left, true);
    ShellKeyPad::framePresented();
    EXPECT_TRUE(ShellKeyPad::isConnected());
    EXPECT_EQ(m_notices.connected, 2);
    EXPECT_EQ(m_notices.disconnected, 1);
}

TEST_F(ShellKeyPadTest, KeysGoingDownDuringTextEntryAreLeftToIt)
{
    ShellKeyPad::setTextEntryCheck(&keyPadTextEntryOpen);
    g_keyPadTextEntry = true;
    ShellKeyPad::key(Dir::Left, true, Source::Letter); // an "a" typed into the field
    EXPECT_FALSE(ShellKeyPad::isHeld(Dir::Left));
    EXPECT_FALSE(ShellKeyPad::isConnected());

    // A key held when the field opens is still let go.
    g_keyPadTextEntry = false;
    ShellKeyPad::key(Dir::Right, true);
    g_keyPadTextEntry = true;
    ShellKeyPad::key(Dir::Right, false);
    EXPECT_FALSE(ShellKeyPad::isHeld(Dir::Right));
    EXPECT_FALSE(ShellKeyPad::controller().gamepad.dpadRight);
}
} // namespace
