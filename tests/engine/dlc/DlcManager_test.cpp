#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/file/DlcManager.h"
#include "engine/file/FileManager.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/DlcHooks.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Starts real threads and deletes the tracked ones it made when they end
// (a thread it did not make belongs to whoever made it). The fixture installs
// it for one test and takes it out once the threads it made have ended; it is
// never destroyed, so a thread still on its way out may report to it.
class TestThreadManager : public ThreadManager
{
public:
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread* thread) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running.erase(thread) != 0)
            delete thread;
        m_ended.notify_all();
    }
    Thread* createThread(Thread::ThreadFunction function, void* userData, const ThreadSettings& settings) override
    {
        // Held until the thread is listed: one that ends at once finds itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        Thread* thread = new Thread();
        if (thread->create(function, userData, settings, this) != 0)
        {
            delete thread;
            return nullptr;
        }
        if (settings.m_tracked)
            m_running.insert(thread);
        return thread;
    }
    void CheckActiveThreads() override {}

    // Waits (bounded) until every tracked thread it made has ended.
    bool waitForThreads()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::seconds(20), [this] { return m_running.empty(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::set<Thread*> m_running;
};

TestThreadManager& threadManager()
{
    static TestThreadManager* manager = new TestThreadManager();
    return *manager;
}

// A file manager whose downloaded-content listings are scripted, one answer
// per call; a call can be held until the test lets it go.
class ScriptedListings : public FileManager
{
public:
    struct Answer
    {
        bool ok = true;
        std::vector<std::string> paths;
        bool hold = false;
    };

    bool enumerateDownloadContents(vector<Path>& contents) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Answer answer;
        if (!m_answers.empty())
        {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        else
            answer.ok = false;
        ++m_calls;
        m_changed.notify_all();
        if (answer.hold)
            m_changed.wait(lock, [this] { return m_released; });
        for (const std::string& path : answer.paths)
            contents.push_back(Path(path.c_str()));
        return answer.ok;
    }

    void push(Answer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    // Waits (bounded) until the listing has been asked for 'count' times.
    bool waitForCalls(u32 count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_calls >= count; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    u32 calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Answer> m_answers;
    u32 m_calls = 0;
    bool m_released = false;
};

std::mutex g_eventsMutex;
std::vector<std::string> g_events;

std::string textOf(const Path& path)
{
    String8 text;
    path.toString8(text);
    return text.cStr();
}

void record(const std::string& event)
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.push_back(event);
}

void onOpened(const Path& path)
{
    record("open " + textOf(path));
}

void onClosed(const Path& path)
{
    record("close " + textOf(path));
}

void onSceneConfig(const Path& path, bool merge)
{
    record(std::string("sgs ") + textOf(path) + (merge ? " merge" : " replace"));
}

std::vector<std::string> takeEvents()
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    std::vector<std::string> events;
    events.swap(g_events);
    std::sort(events.begin(), events.end());
    return events;
}

class DlcEnumeration : public ::testing::Test
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    void SetUp() override
    {
        String8::createThreadsData();
        m_previousThreads = TemplateSingleton<ThreadManager>::_instance;
        TemplateSingleton<ThreadManager>::_instance = &threadManager();
        takeEvents();
        ZOR::Test::setEngineHookEntry(&DlcHooks::loadSceneConfig, &onSceneConfig);
        m_files = new ScriptedListings();
        m_dlc = new DlcManager();
        m_dlc->setOpenedCallback(&onOpened);
        m_dlc->setClosedCallback(&onClosed);
    }
    void TearDown() override
    {
        m_files->release();
        delete m_dlc;
        // The enumeration thread reports its end after the manager stopped
        // waiting for it: the thread manager stays until it has, and so does
        // the file manager, which a thread still running after a failed case
        // could reach (it is then left to the end of the process).
        const bool ended = threadManager().waitForThreads();
        EXPECT_TRUE(ended);
        if (ended)
            delete m_files;
        TemplateSingleton<ThreadManager>::_instance = m_previousThreads;
        String8::deleteThreadsData();
    }

    // One listing pass with this answer; on return the pass is complete,
    // because the thread has entered the next (failing, harmless) listing.
    void pass(ScriptedListings::Answer answer)
    {
        const u32 calls = m_files->calls();
        m_files->push(std::move(answer));
        m_files->push({false, {}, false});
        m_dlc->startEnumeration();
        ASSERT_TRUE(m_files->waitForCalls(calls + 1));
        m_dlc->startEnumeration();
        ASSERT_TRUE(m_files->waitForCalls(calls + 2));
    }

    ThreadManager* m_previousThreads = nullptr;
    ScriptedListings* m_files = nullptr;
    DlcManager* m_dlc = nullptr;
};

TEST(DlcManagerBase, DefaultsDoNothingForEveryContent)
{
    String8::createThreadsData();
    ThreadManager* const previousThreads = TemplateSingleton<ThreadManager>::_instance;
    TemplateSingleton<ThreadManager>::_instance = nullptr; // no thread at all
    DlcManager dlc;
    EXPECT_EQ(dlc.getWorkerThread(), nullptr);
    for (DlcManager::ContentId id : {0u, 1u, 2u, 3u, 4u, 5u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(dlc.getContentState(id), DlcManager::eContentUnknown) << id;
        EXPECT_EQ(dlc.downloadContent(id), 0u) << id;
        EXPECT_EQ(dlc.getContentDownloadProgression(id), 0u) << id;
    }
    EXPECT_EQ(dlc.getDlcCheckContentUrl(), nullptr);
    EXPECT_EQ(TemplateSingleton<DlcManager>::_instance, &dlc);
    // Without a thread, stopping (waiting or not) returns at once.
    dlc.destroyThread(false);
    dlc.destroyThread(true);
    dlc.stopThread();
    TemplateSingleton<ThreadManager>::_instance = previousThreads;
    String8::deleteThreadsData();
}

TEST(DlcManagerBase, ThreadRecordStandsOutsideTheEngineTable)
{
    const ThreadSettings& settings = DlcManager::getThreadSettings();
    EXPECT_STREQ(settings.getName(), "Dlc Manager");
    EXPECT_EQ(settings.m_stackSize, 65536u);
    EXPECT_EQ(settings.getEngineIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(settings.getSystemThreadId(), -1);
    EXPECT_EQ(settings.getString8SlotCount(), 4u);
    EXPECT_TRUE(settings.m_tracked);
}

TEST_F(DlcEnumeration, MountsNewFoldersAndClosesVanishedOnesOnce)
{
    ASSERT_NE(m_dlc->getWorkerThread(), nullptr);
    pass({true, {"dlc/ep2/", "dlc/ep3/"}, false});
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"open dlc/ep2/", "open dlc/ep3/", "sgs dlc/ep2/sgscontainer merge",
                                        "sgs dlc/ep3/sgscontainer merge"}));

    // The same contents again: nothing opens or closes.
    pass({true, {"dlc/ep3/", "dlc/ep2/"}, false});
    EXPECT_TRUE(takeEvents().empty());

    // ep2 vanished, ep4 appeared.
    pass({true, {"dlc/ep3/", "dlc/ep4/"}, false});
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"close dlc/ep2/", "open dlc/ep4/", "sgs dlc/ep4/sgscontainer merge"}));

    // A failing listing leaves the known contents as they were.
    pass({false, {}, false});
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(m_dlc->getKnownContents().size(), 2u);

    // Everything gone: each known content is closed once.
    pass({true, {}, false});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"close dlc/ep3/", "close dlc/ep4/"}));
    EXPECT_TRUE(m_dlc->getKnownContents().empty());
}

TEST_F(DlcEnumeration, BundleFilesAreKnownButNeverMounted)
{
    pass({true, {"ep2.ipk", "ep3.ipk"}, false});
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(m_dlc->getKnownContents().size(), 2u);
    // A vanished file still gets its closed callback.
    pass({true, {"ep3.ipk"}, false});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"close ep2.ipk"}));
}

TEST_F(DlcEnumeration, WakesWhileBusyGiveOneMorePass)
{
    m_files->push({true, {"dlc/ep2/"}, true});
    m_dlc->startEnumeration();
    ASSERT_TRUE(m_files->waitForCalls(1));
    // The thread is inside the first listing: two wakes now make one pass.
    m_dlc->startEnumeration();
    m_dlc->startEnumeration();
    m_files->push({true, {"dlc/ep2/"}, false});
    m_files->release();
    ASSERT_TRUE(m_files->waitForCalls(2));
    m_dlc->destroyThread(false);
    EXPECT_EQ(m_files->calls(), 2u);
    EXPECT_EQ(m_dlc->getWorkerThread(), nullptr);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"open dlc/ep2/", "sgs dlc/ep2/sgscontainer merge"}));
}

TEST_F(DlcEnumeration, StopWithoutWaitReturnsWhileTheThreadIsBusy)
{
    m_files->push({true, {"dlc/ep2/"}, true});
    m_dlc->startEnumeration();
    ASSERT_TRUE(m_files->waitForCalls(1));
    // The thread is held inside a listing: a waiting stop would block here.
    m_dlc->destroyThread(true);
    EXPECT_EQ(m_dlc->getWorkerThread(), nullptr);
    EXPECT_TRUE(m_dlc->isStopRequested());
    // TearDown releases the listing and deletes the manager: the destructor
    // waits for the thread to leave before its events go, so the thread never
    // touches freed memory (the sanitizers would report it).
}

TEST_F(DlcEnumeration, FastExitStopThenDestroyWaitsForTheThread)
{
    m_files->push({true, {"dlc/ep2/"}, true});
    m_dlc->startEnumeration();
    ASSERT_TRUE(m_files->waitForCalls(1));
    m_dlc->stopThread();
    EXPECT_EQ(m_dlc->getWorkerThread(), nullptr);
    m_files->release();
    delete m_dlc;
    m_dlc = nullptr;
    // The listing that was under way finished its pass before the thread left.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"open dlc/ep2/", "sgs dlc/ep2/sgscontainer merge"}));
}
} // namespace
