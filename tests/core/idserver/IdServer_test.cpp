#include "LogLineCapture.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectRef.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace ZOR;

namespace
{
// Objects are only named by address here; the server never touches them.
BaseObject* fakeObject(int i)
{
    static char storage[64];
    return reinterpret_cast<BaseObject*>(storage + i);
}

// The test thread plays the main thread (engine index 0).
class IdServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_server = std::make_unique<IdServer>();
    }
    void TearDown() override
    {
        m_server.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // Runs f on a thread registered under engine index (none for -1).
    template <typename F>
    static void onThread(u32 engineIndex, F f)
    {
        std::thread worker(
            [&]
            {
                if (engineIndex != ThreadInfo::InvalidEngineIndex)
                    ThreadInfo::registerThreadEngineIndex(engineIndex);
                f();
                ThreadInfo::unregisterThreadEngineIndex();
            });
        worker.join();
    }

    std::unique_ptr<IdServer> m_server;
};

TEST_F(IdServerTest, TablesFollowTheThreadSettings)
{
    const u32 expected[IdServer::ThreadCount] = {16384, 16, 16, 4, 0, 1024, 16384, 8192, 8192, 16, 16, 0, 0, 0, 0, 0};
    for (u32 t = 0; t < IdServer::ThreadCount; ++t)
    {
        EXPECT_EQ(m_server->getSlotCount(t), expected[t]) << t;
        // Slot 0 of thread 0 is never handed out.
        EXPECT_EQ(m_server->getFreeIndexCount(t), t == 0 ? expected[t] - 1 : expected[t]) << t;
    }
    EXPECT_EQ(IdServer::getptr(), m_server.get());
}

TEST_F(IdServerTest, FirstHandleOnTheMainThread)
{
    const ObjectRef ref = m_server->registerObject(fakeObject(1));
    EXPECT_EQ(ref.getValue(), 0x0103FFF0u);
    EXPECT_EQ(ref.m_object, fakeObject(1));
    EXPECT_EQ(ref.getThreadIndex(), 0u);
    EXPECT_EQ(ref.getSlot(), 16383u);
    EXPECT_EQ(ref.getGeneration(), 1u);
    EXPECT_EQ(ref.getObject(), fakeObject(1));
    EXPECT_EQ(m_server->registerObject(fakeObject(2)).getValue(), 0x0103FFE0u);
}

TEST_F(IdServerTest, ReleasedHandleIsStaleAtOnceAndItsSlotWaitsForTheFrameStart)
{
    const ObjectRef first = m_server->registerObject(fakeObject(1));
    m_server->unregisterObject(first);
    EXPECT_EQ(first.getObject(), nullptr);
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 1u);

    // Before the frame start the slot is not reused.
    const ObjectRef second = m_server->registerObject(fakeObject(2));
    EXPECT_EQ(second.getSlot(), 16382u);

    m_server->updateThreadsData();
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 0u);
    const ObjectRef reused = m_server->registerObject(fakeObject(3));
    EXPECT_EQ(reused.getValue(), 0x0203FFF0u); // same slot, generation 2
    EXPECT_EQ(reused.getObject(), fakeObject(3));
    EXPECT_EQ(first.getObject(), nullptr);
    EXPECT_EQ(second.getObject(), fakeObject(2));
}

TEST_F(IdServerTest, GenerationWrapsAfter256Reuses)
{
    const ObjectRef original = m_server->registerObject(fakeObject(0));
    ObjectRef ref = original;
    for (int i = 0; i < 256; ++i)
    {
        m_server->unregisterObject(ref);
        m_server->updateThreadsData();
        ref = m_server->registerObject(fakeObject(i % 64));
        ASSERT_EQ(ref.getSlot(), original.getSlot());
        EXPECT_EQ(ref.getGeneration(), (original.getGeneration() + i + 1) & 0xFF);
    }
    EXPECT_EQ(ref.getValue(), original.getValue());
}

TEST_F(IdServerTest, ObjectListSkipsDeadReferences)
{
    const ObjectRef a = m_server->registerObject(fakeObject(1));
    const ObjectRef dead = m_server->registerObject(fakeObject(2));
    const ObjectRef c = m_server->registerObject(fakeObject(3));
    m_server->unregisterObject(dead);

    vector<ObjectRef> refs;
    refs.push_back(a);
    refs.push_back(dead);
    refs.push_back(c);
    refs.push_back(ObjectRef());
    vector<BaseObject*> out;
    out.push_back(fakeObject(9));
    m_server->getObjectListNoNull(refs, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], fakeObject(9));
    EXPECT_EQ(out[1], fakeObject(1));
    EXPECT_EQ(out[2], fakeObject(3));
}

TEST_F(IdServerTest, ReleaseFromAnotherThreadGoesToTheOwnersPendingList)
{
    const ObjectRef ref = m_server->registerObject(fakeObject(1));
    onThread(6, [&] { m_server->unregisterObject(ref); });
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 1u);
    EXPECT_EQ(m_server->getIndexesToFreeCount(6), 0u);
    EXPECT_EQ(ref.getObject(), nullptr);

    // The other thread's frame start does not free the main thread's slot.
    onThread(6, [&] { m_server->updateThreadsData(); });
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 1u);
}

TEST_F(IdServerTest, EachThreadRegistersInItsOwnTable)
{
    ObjectRef ref;
    onThread(6, [&] { ref = m_server->registerObject(fakeObject(5)); });
    EXPECT_EQ(ref.getValue(), 0x0103FFF6u);
    EXPECT_EQ(ref.getObject(), fakeObject(5));
}

TEST_F(IdServerTest, StaleOrRepeatedReleasesAreIgnored)
{
    ZOR::Test::LogLineCapture quiet;
    const ObjectRef ref = m_server->registerObject(fakeObject(1));
    m_server->unregisterObject(ref);
    m_server->unregisterObject(ref); // twice
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 1u);
    m_server->updateThreadsData();

    const ObjectRef reused = m_server->registerObject(fakeObject(2));
    ASSERT_EQ(reused.getSlot(), ref.getSlot());
    m_server->unregisterObject(ref); // stale: must not release the new owner
    EXPECT_EQ(reused.getObject(), fakeObject(2));
    EXPECT_EQ(m_server->getIndexesToFreeCount(0), 0u);

    // Handles naming slots that do not exist.
    m_server->unregisterObject(ObjectRef(0x0000000Cu | (0xFFFFFu << 4)));
    m_server->unregisterObject(ObjectRef(0x01FFFFF3u));
    m_server->unregisterObject(ObjectRef());
    EXPECT_EQ(reused.getObject(), fakeObject(2));
}

TEST_F(IdServerTest, HandlesOutsideTheTablesResolveToNull)
{
    const u32 handles[] = {
        0u,                      // no object
        0x01000000u,             // slot 0 of thread 0, never handed out
        0x0100000Fu,             // thread 15 has no table
        0x0100000Bu,             // thread 11 has no table
        0x01FFFFF0u,             // slot 0xFFFFF of thread 0
        0x01000003u | (4u << 4), // slot 4 of thread 3 (4 slots)
        0xFFFFFFFFu,
    };
    for (u32 handle : handles)
        EXPECT_EQ(ObjectRef(handle).getObject(), nullptr) << std::hex << handle;
}

TEST_F(IdServerTest, ThreadsWithoutATableGetHandleZero)
{
    ZOR::Test::LogLineCapture quiet;
    // No engine index, a row without id slots, rows past the tables and past
    // the 4-bit thread field.
    const u32 indexes[] = {ThreadInfo::InvalidEngineIndex, 4, 11, 15, 16, 42, 200};
    for (u32 index : indexes)
    {
        ObjectRef ref(123u);
        onThread(index, [&] { ref = m_server->registerObject(fakeObject(1)); });
        EXPECT_EQ(ref.getValue(), 0u) << index;
        EXPECT_EQ(ref.getObject(), nullptr) << index;
    }
    for (u32 t = 11; t < IdServer::ThreadCount; ++t)
        EXPECT_EQ(m_server->getSlotCount(t), 0u);
}

TEST_F(IdServerTest, TablesGrowByHalfUpToTheSlotFieldAndThenRefuse)
{
    // Thread 3 starts with 4 slots: 4 -> 6 -> 9 -> 13 -> ... -> 0x100000.
    u32 issued = 0;
    u32 firstGrowth = 0;
    u32 secondGrowth = 0;
    bool slotsInRange = true;
    ObjectRef refused(1u);
    ZOR::Test::LogLineCapture quiet;
    onThread(3,
             [&]
             {
                 for (;;)
                 {
                     const ObjectRef ref = m_server->registerObject(fakeObject(issued % 64));
                     if (ref.getValue() == 0)
                     {
                         refused = ref;
                         break;
                     }
                     slotsInRange = slotsInRange && ref.getSlot() < m_server->getSlotCount(3);
                     ++issued;
                     if (issued == 5)
                         firstGrowth = m_server->getSlotCount(3);
                     if (issued == 7)
                         secondGrowth = m_server->getSlotCount(3);
                 }
             });
    EXPECT_EQ(firstGrowth, 6u);
    EXPECT_EQ(secondGrowth, 9u);
    EXPECT_EQ(issued, IdServer::MaxSlots);
    EXPECT_EQ(m_server->getSlotCount(3), IdServer::MaxSlots);
    EXPECT_TRUE(slotsInRange);
    EXPECT_EQ(refused.getValue(), 0u);
}

TEST(ObjectRef, ComparesByHandleAlone)
{
    char a = 0;
    char b = 0;
    const ObjectRef x(reinterpret_cast<BaseObject*>(&a), 0x10u);
    const ObjectRef y(reinterpret_cast<BaseObject*>(&b), 0x10u);
    const ObjectRef z(reinterpret_cast<BaseObject*>(&a), 0x80000000u);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
    EXPECT_LT(x, z); // unsigned order
    EXPECT_FALSE(z < x);
    EXPECT_FALSE(ObjectRef::InvalidRef.isValid());
    EXPECT_EQ(ObjectRef::InvalidRef.getValue(), 0u);
    EXPECT_EQ(ObjectRef::InvalidRef.m_object, nullptr);
    const ActorRef actor(z);
    EXPECT_EQ(actor, z);
    EXPECT_EQ(actor.getValue(), 0x80000000u);
}

TEST(ObjectRef, ResolvesToNullWithoutAnIdServer)
{
    ASSERT_EQ(IdServer::getptr(), nullptr);
    EXPECT_EQ(ObjectRef(0x0103FFF0u).getObject(), nullptr);
}

TEST(ObjectRef, DestroyedServerForgetsItsInstance)
{
    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer first;
        {
            IdServer second; // becomes the instance while it lives
            EXPECT_EQ(IdServer::getptr(), &second);
        }
        EXPECT_EQ(IdServer::getptr(), nullptr);
    }
    EXPECT_EQ(IdServer::getptr(), nullptr);
    ThreadInfo::unregisterThreadEngineIndex();
}
} // namespace
