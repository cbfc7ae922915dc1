#include "LogLineCapture.h"
#include "core/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ZOR;

namespace
{
struct Counter
{
    std::atomic<int> lines{0};
    bool alive = true;
};

void countingSink(LogLevel, const char*, void* user)
{
    auto* counter = static_cast<Counter*>(user);
    // A sink must never run on user data its installer has already let go.
    ASSERT_TRUE(counter->alive);
    counter->lines.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// A thread logs while the main thread swaps sinks and frees the previous
// sink's data as soon as the swap returns (as a test fixture does at its end).
TEST(Log, SinkSwappedWhileAnotherThreadWritesIsNeverCalledAfterTheSwap)
{
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
                ZOR_LOG_INFO("line from the writer thread");
        });

    int seen = 0;
    for (int round = 0; round < 2000 || (seen == 0 && round < 200000); ++round)
    {
        auto* counter = new Counter;
        Log::setSink(&countingSink, counter);
        std::this_thread::yield();
        Log::setSink(nullptr, nullptr);
        counter->alive = false;
        seen += counter->lines.load();
        delete counter;
    }
    stop = true;
    writer.join();
    EXPECT_GT(seen, 0);
}

TEST(Log, SinkMayLogItself)
{
    struct Nested
    {
        int depth = 0;
        int lines = 0;
    } nested;
    Log::setSink(
        [](LogLevel, const char*, void* user)
        {
            auto* n = static_cast<Nested*>(user);
            ++n->lines;
            if (n->depth++ == 0)
                ZOR_LOG_WARNING("nested line");
            --n->depth;
        },
        &nested);
    ZOR_LOG_INFO("outer line");
    Log::setSink(nullptr, nullptr);
    EXPECT_EQ(nested.lines, 2);
}

// Lines below the least level never reach the sink and are counted per
// level; raising the level back lets them through again.
TEST(Log, LinesBelowTheLeastLevelAreDroppedAndCounted)
{
    {
        ZOR::Test::LogLineCapture log;
        Log::resetDroppedCounts();
        Log::setMinimumLevel(LogLevel::Warning);
        EXPECT_EQ(Log::getMinimumLevel(), LogLevel::Warning);
        ZOR_LOG_INFO("hidden");
        ZOR_LOG_INFO("hidden too");
        ZOR_LOG_WARNING("shown");
        ZOR_LOG_ERROR("shown");
        Log::setMinimumLevel(LogLevel::Error);
        ZOR_LOG_WARNING("hidden");
        ZOR_LOG_ERROR("shown");
        Log::setMinimumLevel(LogLevel::Info);
        ZOR_LOG_INFO("shown");

        // One information line, one warning and two errors.
        EXPECT_EQ(log.lineList().size(), 4u);
        EXPECT_EQ(log.warnings, 1);
        EXPECT_EQ(log.errors, 2);
        EXPECT_EQ(log.count("hidden"), 0u);
    }
    EXPECT_EQ(Log::getDroppedCount(LogLevel::Info), 2u);
    EXPECT_EQ(Log::getDroppedCount(LogLevel::Warning), 1u);
    EXPECT_EQ(Log::getDroppedCount(LogLevel::Error), 0u);
    Log::resetDroppedCounts();
    EXPECT_EQ(Log::getDroppedCount(LogLevel::Info), 0u);
}
