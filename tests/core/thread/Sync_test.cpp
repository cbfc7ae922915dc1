#include "core/thread/FastMutex.h"
#include "core/thread/Mutex.h"
#include "core/thread/Synchronize.h"
#include "core/thread/ThreadEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
template <typename M>
bool tryLockFromOtherThread(M& mutex)
{
    bool locked = false;
    std::thread(
        [&]
        {
            locked = mutex.tryLock();
            if (locked)
                mutex.unlock();
        })
        .join();
    return locked;
}

// Waits (bounded) until the counter reaches the value.
bool waitForCount(const std::atomic<int>& counter, int value)
{
    for (int i = 0; i < 20000 && counter.load() < value; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return counter.load() >= value;
}

class EventTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_created)
            Synchronize::destroyEvent(m_event);
    }
    void create(bool autoReset)
    {
        Synchronize::createEvent(m_event, nullptr, autoReset);
        m_created = true;
    }
    ZOR_THREAD_EVENT m_event;
    bool m_created = false;
};
} // namespace

TEST(Mutex, IsRecursiveAndExclusive)
{
    Mutex mutex;
    Synchronize::enterCriticalSection(mutex);
    Synchronize::enterCriticalSection(&mutex); // re-entry by the holder
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    Synchronize::leaveCriticalSection(mutex);
    EXPECT_FALSE(tryLockFromOtherThread(mutex)); // still held once
    Synchronize::leaveCriticalSection(mutex);
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

// The path dictionary's lock: plain, so even its holder cannot take it again.
TEST(Mutex, FastMutexIsNotRecursive)
{
    ZOR_THREAD_FASTMUTEX mutex;
    mutex.lock();
    EXPECT_FALSE(mutex.tryLock());
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
}

TEST(Mutex, CreateAndDestroyThroughSynchronize)
{
    Mutex mutex;
    Synchronize::createCriticalSection(mutex); // already created: kept as is
    EXPECT_TRUE(mutex.isCreated());
    Synchronize::destroyCriticalSection(mutex);
    EXPECT_FALSE(mutex.isCreated());
    Synchronize::destroyCriticalSection(mutex); // a second destroy does nothing
    Synchronize::createCriticalSection(&mutex);
    EXPECT_TRUE(mutex.isCreated());
    {
        ScopeLock<Mutex> outer(mutex);
        ScopeLock<Mutex> inner(&mutex);
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
    }
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(Mutex, ScopeLockSerialisesWriters)
{
    Mutex mutex;
    long counter = 0;
    constexpr int threads = 4;
    constexpr int increments = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < increments; ++i)
                {
                    ScopeLock<Mutex> lock(mutex);
                    ++counter;
                }
            });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counter, long(threads) * increments);
}

TEST_F(EventTest, AutoResetSetTwiceReleasesOneWaitAndEndsNotSignalled)
{
    create(true);
    Synchronize::setEvent(m_event);
    Synchronize::setEvent(m_event);
    Synchronize::waitEvent(m_event);
    EXPECT_FALSE(m_event.m_signaled);
    EXPECT_FALSE(Synchronize::waitEventWithTimeout(m_event, 10));
}

TEST_F(EventTest, AutoResetReleasesOneWaiterPerSet)
{
    create(true);
    std::atomic<int> released{0};
    std::thread first(
        [&]
        {
            Synchronize::waitEvent(m_event);
            ++released;
        });
    std::thread second(
        [&]
        {
            Synchronize::waitEvent(m_event);
            ++released;
        });
    Synchronize::setEvent(m_event);
    ASSERT_TRUE(waitForCount(released, 1));
    // A wrong wake-up of the second waiter would show within this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(released.load(), 1);
    Synchronize::setEvent(m_event);
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_FALSE(m_event.m_signaled);
}

TEST_F(EventTest, ManualEventReleasesEveryWaiterAndStaysSignalledUntilReset)
{
    create(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back(
            [&]
            {
                Synchronize::waitEvent(m_event);
                ++released;
            });
    Synchronize::setEvent(m_event);
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 3);

    Synchronize::waitEvent(m_event);
    EXPECT_TRUE(Synchronize::waitEventWithTimeout(m_event, 0));
    Synchronize::resetEvent(m_event);
    EXPECT_FALSE(Synchronize::waitEventWithTimeout(m_event, 10));
}

TEST_F(EventTest, TimedWaitGivesUpWhenNeverSet)
{
    create(true);
    // Each wait lasts at least its time-out and ends well within a bound that
    // leaves room for a loaded machine.
    const u32 timeouts[] = {0, 25, 1001}; // 1001: the deadline crosses a whole second
    for (u32 timeout : timeouts)
    {
        SCOPED_TRACE(timeout);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(Synchronize::waitEventWithTimeout(m_event, timeout));
        const auto waited = std::chrono::steady_clock::now() - before;
        EXPECT_GE(waited, std::chrono::milliseconds(timeout));
        EXPECT_LT(waited, std::chrono::milliseconds(timeout + 2000));
    }
}

TEST_F(EventTest, TimedWaitReturnsTrueWhenSignalledMeanwhile)
{
    create(true);
    std::atomic<int> waiting{0};
    bool result = false;
    std::thread waiter(
        [&]
        {
            ++waiting;
            result = Synchronize::waitEventWithTimeout(m_event, 60000);
        });
    ASSERT_TRUE(waitForCount(waiting, 1));
    Synchronize::setEvent(m_event);
    waiter.join();
    EXPECT_TRUE(result);
    // The auto-reset event was taken by the waiter.
    EXPECT_FALSE(Synchronize::waitEventWithTimeout(m_event, 0));
}

TEST_F(EventTest, TimedWaitTakesAnAlreadySignalledEvent)
{
    create(true);
    Synchronize::setEvent(m_event);
    EXPECT_TRUE(Synchronize::waitEventWithTimeout(m_event, 0));
    EXPECT_FALSE(m_event.m_signaled);
}
