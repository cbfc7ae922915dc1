#include "core/object/BaseObject.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadEvent.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;

namespace
{
// A loading thread creates an object and a stack string; the main thread
// releases both; the loading thread's frame start takes them back.
struct Exchange
{
    ZOR_THREAD_EVENT toMain;
    ZOR_THREAD_EVENT toWorker;
    BaseObject* object = nullptr;
    String8* text = nullptr;
    bool heldSlot = false;
    u32 freeIdsBefore = 0, freeStringsBefore = 0;
    u32 pendingIds = 0, pendingStrings = 0;
    u32 pendingIdsAfter = 0, pendingStringsAfter = 0;
    u32 freeIdsAfter = 0, freeStringsAfter = 0;

    static u32 worker(void* userData)
    {
        Exchange& x = *static_cast<Exchange*>(userData);
        const u32 self = ThreadInfo::getThreadEngineIndex();
        IdServer& server = *IdServer::getptr();
        x.freeIdsBefore = server.getFreeIndexCount(self);
        x.freeStringsBefore = String8::getFreeSlotCount(self);

        String8 local("loaded");
        x.heldSlot = local.holdsSlot();
        x.object = new BaseObject();
        x.text = &local;
        Synchronize::setEvent(x.toMain);
        Synchronize::waitEvent(x.toWorker);

        x.pendingIds = server.getIndexesToFreeCount(self);
        x.pendingStrings = String8::getReservedSlotCount(self);
        ThreadSettings::threadStartFrame();
        x.pendingIdsAfter = server.getIndexesToFreeCount(self);
        x.pendingStringsAfter = String8::getReservedSlotCount(self);
        x.freeIdsAfter = server.getFreeIndexCount(self);
        x.freeStringsAfter = String8::getFreeSlotCount(self);
        return 0;
    }
};
} // namespace

TEST(ThreadStartFrame, ReturnsSlotsReleasedByOtherThreads)
{
    IdServer* server = new IdServer();
    String8::createThreadsData();
    Exchange x;
    Synchronize::createEvent(x.toMain, nullptr, true);
    Synchronize::createEvent(x.toWorker, nullptr, true);

    Thread thread;
    ASSERT_EQ(thread.create(&Exchange::worker, &x, ThreadSettings::m_settings[eThreadId_WorldLogicLoader]), 0);
    Synchronize::waitEvent(x.toMain);
    delete x.object;                                // releases the id from this thread
    x.text->setText(std::string(300, 'x').c_str()); // moves the text to the heap, releasing its slot
    Synchronize::setEvent(x.toWorker);
    ASSERT_TRUE(thread.join());

    EXPECT_TRUE(x.heldSlot);
    EXPECT_EQ(x.pendingIds, 1u);
    EXPECT_EQ(x.pendingStrings, 1u);
    EXPECT_EQ(x.pendingIdsAfter, 0u);
    EXPECT_EQ(x.pendingStringsAfter, 0u);
    EXPECT_EQ(x.freeIdsAfter, x.freeIdsBefore);
    EXPECT_EQ(x.freeStringsAfter, x.freeStringsBefore);

    Synchronize::destroyEvent(x.toMain);
    Synchronize::destroyEvent(x.toWorker);
    String8::deleteThreadsData();
    delete server;
}

TEST(ThreadStartFrame, WithoutIdServerOrPoolsDoesNothing)
{
    ASSERT_EQ(IdServer::getptr(), nullptr);
    ThreadInfo::registerThreadEngineIndex(0);
    ThreadSettings::threadStartFrame();
    ThreadInfo::unregisterThreadEngineIndex();
    ThreadSettings::threadStartFrame();
}
