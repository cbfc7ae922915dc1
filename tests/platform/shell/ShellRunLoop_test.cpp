#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellRunLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
struct Recorder
{
    std::vector<u64> refreshes;
    std::vector<i64> counters;
    ShellDisplayLink* removeOnCall = nullptr;

    static void tick(void* user)
    {
        Recorder& self = *static_cast<Recorder*>(user);
        self.refreshes.push_back(ShellClock::refreshes());
        self.counters.push_back(ShellClock::counter());
        if (self.removeOnCall)
            self.removeOnCall->invalidate();
    }
};
} // namespace

TEST(ShellDisplayLink, TicksOncePerFrameIntervalOnTheVirtualClock)
{
    ShellClock::reset(false);
    Recorder recorder;
    ShellDisplayLink link(&Recorder::tick, &recorder);
    link.setFrameInterval(2);
    link.setFrameInterval(0);  // ignored
    link.setFrameInterval(-3); // ignored
    EXPECT_EQ(link.frameInterval(), 2);
    link.addToRunLoop(ShellRunLoop::main());
    for (int i = 0; i < 7; ++i)
        ShellRunLoop::main().runRefresh();

    // Refreshes 2, 4, 6 of a 60 Hz clock: 1/30 s apart, exactly.
    EXPECT_EQ(recorder.refreshes, (std::vector<u64>{2, 4, 6}));
    EXPECT_EQ(recorder.counters, (std::vector<i64>{33333333, 66666666, 100000000}));
    EXPECT_EQ(ShellClock::counter(), 116666666);

    // Out of the loop, nothing more; back in, the interval starts again.
    link.invalidate();
    EXPECT_FALSE(link.isRunning());
    ShellRunLoop::main().runRefresh();
    EXPECT_EQ(recorder.refreshes.size(), 3u);
    link.addToRunLoop(ShellRunLoop::main());
    link.addToRunLoop(ShellRunLoop::main()); // already in: no second entry
    EXPECT_EQ(ShellRunLoop::main().linkCount(), 1u);
    ShellRunLoop::main().runRefresh();
    ShellRunLoop::main().runRefresh();
    EXPECT_EQ(recorder.refreshes.back(), 10u);
    link.invalidate();
    EXPECT_EQ(ShellRunLoop::main().linkCount(), 0u);
}

TEST(ShellDisplayLink, ALinkRemovedByAnEarlierTargetIsNotCalled)
{
    ShellClock::reset(false);
    Recorder first;
    Recorder second;
    ShellDisplayLink a(&Recorder::tick, &first);
    ShellDisplayLink b(&Recorder::tick, &second);
    first.removeOnCall = &b;
    a.addToRunLoop(ShellRunLoop::main());
    b.addToRunLoop(ShellRunLoop::main());
    ShellRunLoop::main().runRefresh();
    EXPECT_EQ(first.refreshes.size(), 1u);
    EXPECT_TRUE(second.refreshes.empty());
    a.invalidate();
}

TEST(ShellOptions, CopyTextCutsAndReports)
{
    char buffer[8];
    EXPECT_TRUE(ShellPlatform::copyText(buffer, sizeof(buffer), "1234567"));
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_FALSE(ShellPlatform::copyText(buffer, sizeof(buffer), "123456789"));
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_TRUE(ShellPlatform::copyText(buffer, sizeof(buffer), nullptr));
    EXPECT_STREQ(buffer, "");
}

namespace
{
struct HandOverLog
{
    std::vector<int> calls;
    ShellRunLoop* loop = nullptr;

    static void first(void* user)
    {
        HandOverLog& self = *static_cast<HandOverLog*>(user);
        self.calls.push_back(1);
        // Queued while the queue runs: waits for the next turn.
        self.loop->handOver(&HandOverLog::second, user);
    }
    static void second(void* user) { static_cast<HandOverLog*>(user)->calls.push_back(2); }
};
} // namespace

TEST(ShellRunLoop, HandOversRunAtTheNextTurnInOrder)
{
    ShellRunLoop& loop = ShellRunLoop::main();
    loop.runHandOvers();
    HandOverLog log;
    log.loop = &loop;
    loop.handOver(&HandOverLog::first, &log);
    loop.handOver(nullptr, &log); // ignored
    // Queued from other threads too.
    std::thread([&] { loop.handOver(&HandOverLog::second, &log); }).join();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(loop.pendingHandOvers(), 2u);
    EXPECT_EQ(loop.runHandOvers(), 2u);
    EXPECT_EQ(log.calls, (std::vector<int>{1, 2}));
    // A refresh of the run loop pumps the queue.
    loop.runRefresh();
    EXPECT_EQ(log.calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(loop.pendingHandOvers(), 0u);
}
