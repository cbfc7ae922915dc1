#include "core/container/SmartPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
struct Counted : RefCountedObject
{
    static inline std::atomic<int> created{0};
    static inline std::atomic<int> destroyed{0};
    explicit Counted(int v) : value(v) { ++created; }
    ~Counted() override { ++destroyed; }
    int value;
};
} // namespace

TEST(SmartPtr, CountsHoldersAndDestroysOnce)
{
    Counted::created = 0;
    Counted::destroyed = 0;
    {
        SmartPtr<Counted> a(new Counted(1));
        EXPECT_EQ(a->getRefCount(), 1u);
        {
            SmartPtr<Counted> b(a);
            SmartPtr<Counted> c;
            c = b;
            EXPECT_EQ(a->getRefCount(), 3u);
            c = c; // same pointer: nothing
            EXPECT_EQ(a->getRefCount(), 3u);
            c = a;
            EXPECT_EQ(a->getRefCount(), 3u);
        }
        EXPECT_EQ(a->getRefCount(), 1u);
        a = new Counted(2); // the first object loses its last holder
        EXPECT_EQ(Counted::destroyed.load(), 1);
        EXPECT_EQ(a->value, 2);
        SmartPtr<Counted> empty;
        EXPECT_FALSE(empty);
        a = empty;
        EXPECT_EQ(Counted::destroyed.load(), 2);
        EXPECT_EQ(a.get(), nullptr);
        a.reset();
    }
    EXPECT_EQ(Counted::created.load(), 2);
    EXPECT_EQ(Counted::destroyed.load(), 2);
}

// Several threads copy and drop a shared pointer while the owner keeps
// replacing it and finally lets go. A copy must never touch an object after
// its last holder released it (the sanitizer reports such an access), and
// every object is destroyed exactly once.
TEST(SmartPtr, ConcurrentCopiesWhileTheOwnerLetsGo)
{
    Counted::created = 0;
    Counted::destroyed = 0;
    constexpr int Readers = 4;
    constexpr int Rounds = 20000;
    SmartPtr<Counted> shared(new Counted(0));
    std::atomic<bool> stop{false};
    std::atomic<long> copies{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < Readers; ++t)
    {
        readers.emplace_back(
            [&]
            {
                int guard = 0;
                while (!stop.load(std::memory_order_acquire) && guard++ < 2000000)
                {
                    SmartPtr<Counted> local(shared);
                    if (local)
                    {
                        EXPECT_GE(local->value, 0);
                        EXPECT_GE(local->getRefCount(), 1u);
                        SmartPtr<Counted> second;
                        second = local;
                        copies.fetch_add(1, std::memory_order_relaxed);
                    }
                }
            });
    }
    for (int round = 1; round <= Rounds; ++round)
    {
        shared = new Counted(round); // the previous object may lose its last holder here
        if (round % 10 == 0)
            shared.reset();
        std::this_thread::yield();
    }
    shared.reset();
    stop.store(true, std::memory_order_release);
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(Counted::created.load(), Rounds + 1);
    EXPECT_EQ(Counted::destroyed.load(), Rounds + 1);
}
