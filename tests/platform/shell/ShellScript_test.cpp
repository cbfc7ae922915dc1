#include "platform/shell/ShellScript.h"

#include <gtest/gtest.h>

using namespace ZOR;
using Kind = ShellScriptCommand::Kind;

TEST(ShellScript, ParsesEveryCommand)
{
    ShellScript script;
    ASSERT_TRUE(script.parse("# life cycle\n"
                             "frames 3\n"
                             "\n"
                             "resign\r\n"
                             "  background\n"
                             "refreshes 12\n"
                             "foreground\n"
                             "active\n"
                             "touch began 10.75 20\n"
                             "touch moved 10 20 30.5 -4, 1 2 3 4\n"
                             "touch ended 30 40\n"
                             "touch cancelled 7 8\n"
                             "layout\n"
                             "memorywarning\n"
                             "messagebox 2\n"
                             "remote 104\n"
                             "openurl app://open/this\n"
                             "kill\n"
                             "terminate"));
    ASSERT_EQ(script.count(), 17u);
    const Kind kinds[] = {Kind::Frames, Kind::Resign,        Kind::Background, Kind::Refreshes, Kind::Foreground,
                          Kind::Active, Kind::Touch,         Kind::Touch,      Kind::Touch,     Kind::Touch,
                          Kind::Layout, Kind::MemoryWarning, Kind::MessageBox, Kind::Remote,    Kind::OpenURL,
                          Kind::Kill,   Kind::Terminate};
    for (u32 i = 0; i < script.count(); ++i)
        EXPECT_EQ(script.command(i).kind, kinds[i]) << "command " << i;

    EXPECT_EQ(script.command(0).count, 3u);
    EXPECT_EQ(script.command(3).count, 12u);
    EXPECT_EQ(script.command(3).line, 6u);

    const ShellScriptCommand& began = script.command(6);
    EXPECT_EQ(began.phase, ShellTouchPhase::Began);
    ASSERT_EQ(began.touchCount, 1u);
    EXPECT_FLOAT_EQ(began.touches[0].x, 10.75f);
    EXPECT_FLOAT_EQ(began.touches[0].y, 20.0f);

    // A move gives the previous position first, then the current one.
    const ShellScriptCommand& moved = script.command(7);
    EXPECT_EQ(moved.phase, ShellTouchPhase::Moved);
    ASSERT_EQ(moved.touchCount, 2u);
    EXPECT_FLOAT_EQ(moved.touches[0].previousX, 10.0f);
    EXPECT_FLOAT_EQ(moved.touches[0].previousY, 20.0f);
    EXPECT_FLOAT_EQ(moved.touches[0].x, 30.5f);
    EXPECT_FLOAT_EQ(moved.touches[0].y, -4.0f);
    EXPECT_FLOAT_EQ(moved.touches[1].previousX, 1.0f);
    EXPECT_FLOAT_EQ(moved.touches[1].y, 4.0f);

    EXPECT_EQ(script.command(9).phase, ShellTouchPhase::Cancelled);
    EXPECT_FLOAT_EQ(script.command(9).touches[0].previousX, 7.0f);
    EXPECT_EQ(script.command(12).value, 2);
    EXPECT_EQ(script.command(13).value, 104);
    EXPECT_STREQ(script.command(14).text, "app://open/this");
}

TEST(ShellScript, RefusesMalformedLinesAndKeepsNothing)
{
    const char* const bad[] = {
        "jump\n",                                        // unknown command
        "frames\n",                                      // missing count
        "frames -1\n",                                   // negative count
        "frames 3 4\n",                                  // extra word
        "refreshes 1e3\n",                               // not a whole number
        "touch began 1\n",                               // half a position
        "touch moved 1 2\n",                             // a move needs two positions
        "touch sideways 1 2\n",                          // unknown phase
        "touch began\n",                                 // no touch at all
        "touch began nan 2\n",                           // not a finite coordinate
        "touch began 1 2, 3 4, 5 6, 7 8, 9 10, 11 12\n", // more touches than an event holds
        "messagebox yes\n",
        "openurl\n",
        "route 1\n",             // no output
        "route 9 speaker\n",     // no such reason
        "route 2 earbuds\n",     // unknown output
        "key down\n",            // no key
        "key press left\n",      // neither down nor up
        "key up sideways\n",     // no such key
        "key down left right\n", // one key a command
    };
    for (const char* text : bad)
    {
        ShellScript script;
        ASSERT_TRUE(script.parse("active\n"));
        EXPECT_FALSE(script.parse(text)) << text;
        EXPECT_EQ(script.count(), 0u) << text;
    }
}

TEST(ShellScript, RouteChangesGiveTheirReasonAndOutput)
{
    ShellScript script;
    ASSERT_TRUE(script.parse("route 1 headphones\nroute 8 speaker\n"));
    ASSERT_EQ(script.count(), 2u);
    EXPECT_EQ(script.command(0).kind, ShellScriptCommand::Kind::Route);
    EXPECT_EQ(script.command(0).value, 1);
    EXPECT_TRUE(script.command(0).headphones);
    EXPECT_EQ(script.command(1).value, 8);
    EXPECT_FALSE(script.command(1).headphones);
}

TEST(ShellScript, KeyCommandsGiveTheEdgeAndTheDirection)
{
    ShellScript script;
    ASSERT_TRUE(script.parse("key down left\nkey up right\nkey down up\nkey up down\n"));
    ASSERT_EQ(script.count(), 4u);
    const ShellDirectionKey keys[] = {ShellDirectionKey::Left, ShellDirectionKey::Right, ShellDirectionKey::Up,
                                      ShellDirectionKey::Down};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(script.command(i).kind, Kind::Key) << i;
        EXPECT_EQ(script.command(i).key, keys[i]) << i;
        EXPECT_EQ(script.command(i).value, i % 2 == 0 ? 1 : 0) << i;
    }
}

TEST(ShellScript, MissingFileFails)
{
    ShellScript script;
    EXPECT_FALSE(script.load("no/such/script.txt"));
    EXPECT_EQ(script.count(), 0u);
}
