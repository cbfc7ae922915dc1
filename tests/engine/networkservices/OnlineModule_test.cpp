// The online module framework: connection states along the parent chain,
// automatic connection, the operation queue with its notification and
// delayed deletion, and request ids.

#include "EngineHooksScope.h"
#include "LogLineCapture.h"
#include "core/string/String8.h"
#include "core/thread/ThreadManager.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/online/OperationsHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::online;

namespace
{
struct OperationLog
{
    std::vector<std::string> events;
    int deleted = 0;
};

// An operation that ends after a scripted number of polls.
class ScriptedOperation : public Operation
{
public:
    ScriptedOperation(u32 id, OperationLog& log, int polls, bool succeed)
        : Operation(id), m_log(log), m_polls(polls), m_succeed(succeed)
    {
    }
    ~ScriptedOperation() override { ++m_log.deleted; }
    void start() override { m_log.events.push_back("start " + std::to_string(m_requestId)); }
    void update() override
    {
        if (--m_polls > 0)
            return;
        if (!m_succeed)
            m_error = Error::make(Error::Category_MobileSDK, 7, Error::Reason_Failure);
        setResult(m_succeed ? Result_Succeeded : Result_Failed);
    }
    void notifySuccess() override { m_log.events.push_back("done " + std::to_string(m_requestId)); }
    void notifyError() override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "error %u %u %x %u", m_requestId, m_error.category, m_error.code,
                      m_error.reason);
        m_log.events.push_back(text);
    }

private:
    OperationLog& m_log;
    int m_polls;
    bool m_succeed;
};

// A module whose connection outcome the test scripts.
class ScriptedModule : public Module
{
public:
    explicit ScriptedModule(Module* parent = nullptr, bool sequential = false) : Module(parent, Level_Full, sequential)
    {
    }
    void updateConnecting() override
    {
        ++connectSteps;
        if (failConnect)
            setState(State_Disconnected);
        else
            setState(State_Connected);
    }
    bool failConnect = false;
    int connectSteps = 0;
};

class OnlineModule : public ::testing::Test
{
protected:
    void SetUp() override { String8::createThreadsData(); }
    void TearDown() override { String8::deleteThreadsData(); }
};

TEST_F(OnlineModule, RootModuleQueriesAndRequestIds)
{
    ScriptedModule root;
    EXPECT_FALSE(root.isInitialized());
    root.init();
    EXPECT_TRUE(root.isDisconnected());
    EXPECT_TRUE(root.isParentConnected(Module::Level_Full));
    EXPECT_FALSE(root.isParentDisconnected(Module::Level_Full));
    EXPECT_FALSE(root.isFullyDisconnected()); // never, without parents

    // Ids skip the "no request" value and wrap to 0.
    struct Case
    {
        u32 counter;
        u32 expected;
    };
    const Case cases[] = {{0, 1}, {41, 42}, {0xFFFFFFFDu, 0xFFFFFFFEu}, {0xFFFFFFFEu, 0}};
    for (const Case& c : cases)
    {
        u32 volatile counter = c.counter;
        EXPECT_EQ(nextRequestId(counter), c.expected) << c.counter;
    }
    root.release();
}

// An operation that starts while its module is not fully connected does not
// wait: it fails with "refused at start" and is notified in that frame; the
// operation is kept for the 40-step countdown that starts in the notifying
// frame, then deleted.
TEST_F(OnlineModule, OperationsNeverWaitForAConnection)
{
    OperationLog log;
    ScriptedModule module;
    module.setReconnectMode(0);
    module.init();
    module.addOperation(new ScriptedOperation(5, log, 1, true));
    module.update();
    EXPECT_EQ(log.events, std::vector<std::string>{"error 5 1 80000002 1"});
    for (int frame = 0; frame < 39; ++frame)
        module.update();
    EXPECT_EQ(log.deleted, 0);
    EXPECT_EQ(module.getWaitingDeletionCount(), 1u);
    module.update();
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(module.getWaitingDeletionCount(), 0u);
    module.release();
}

// Connected: an operation finishing at its first poll is notified in the
// next frame; a sequential module starts the next one two steps after the
// step in which the first finished.
TEST_F(OnlineModule, SequentialOperationsRunOneAfterTheOther)
{
    OperationLog log;
    ScriptedModule module(nullptr, true);
    module.init();
    module.update(); // reconnect mode 3: requests a connection
    module.update(); // Connecting -> Connected
    ASSERT_TRUE(module.isFullyConnected());

    module.addOperation(new ScriptedOperation(1, log, 1, true));
    module.addOperation(new ScriptedOperation(2, log, 1, false));
    module.update(); // 1 starts
    EXPECT_EQ(log.events, std::vector<std::string>{"start 1"});
    module.update(); // 1 finishes
    module.update(); // 1 ends and is notified
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 1", "done 1"}));
    module.update(); // 2 starts
    module.update();
    module.update();
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 1", "done 1", "start 2", "error 2 10 7 1"}));
    module.release();
}

// A parent reaching Disconnected takes its children down; reconnect mode 3
// brings them back once the parent is Connected again.
TEST_F(OnlineModule, ChildrenFollowTheirParent)
{
    ScriptedModule parent;
    ScriptedModule child(&parent);
    parent.init();
    child.init();
    EXPECT_EQ(parent.getChildren().size(), 1u);
    for (int frame = 0; frame < 3; ++frame)
    {
        parent.update();
        child.update();
    }
    ASSERT_TRUE(child.isFullyConnected());

    parent.disconnect();
    parent.update(); // Disconnecting -> Disconnected: the child is put into Disconnecting
    EXPECT_EQ(child.getState(), Module::State_Disconnecting);
    child.update();
    EXPECT_TRUE(child.isDisconnected());
    // A root parent never counts as disconnected, so neither is its child.
    EXPECT_FALSE(child.isFullyDisconnected());

    // The parent reconnects by itself (mode 3, no parents), then the child.
    parent.setReconnectMode(1);
    parent.connect(false);
    parent.update();
    ASSERT_TRUE(parent.isConnected());
    child.update();
    child.update();
    EXPECT_TRUE(child.isFullyConnected());

    child.release();
    EXPECT_EQ(parent.getChildren().size(), 0u);
    parent.release();
}

// connect(true) during a connection started with false: a failure of that
// connection is followed by a second one with true; connect(true) twice
// starts only one.
TEST_F(OnlineModule, ASilentConnectionFailingIsRetriedLoud)
{
    ScriptedModule module;
    module.setReconnectMode(0);
    module.init();
    module.failConnect = true;
    module.connect(false);
    module.connect(true);
    module.connect(true);
    EXPECT_TRUE(module.isConnectPending());
    module.update(); // fails: back to Disconnected
    EXPECT_EQ(module.connectSteps, 1);
    module.failConnect = false;
    module.update(); // the pending loud connection starts and succeeds
    EXPECT_EQ(module.connectSteps, 2);
    EXPECT_TRUE(module.getConnectFlag());
    EXPECT_TRUE(module.isConnected());
    module.update();
    EXPECT_EQ(module.connectSteps, 2);
    module.release();
}

// Release drops queued operations without notifying them and cancels the
// running ones silently.
TEST_F(OnlineModule, ReleaseDropsQueuedOperations)
{
    OperationLog log;
    ScriptedModule module;
    module.init();
    module.update();
    module.update();
    module.addOperation(new ScriptedOperation(1, log, 100, true));
    module.update();
    module.addOperation(new ScriptedOperation(2, log, 1, true));
    module.release();
    EXPECT_EQ(log.events, std::vector<std::string>{"start 1"});
    EXPECT_FALSE(module.isInitialized());
}

// A thread manager that can start no thread.
class NoThreads : public ThreadManager
{
public:
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread*) override {}
    Thread* createThread(Thread::ThreadFunction, void*, const ThreadSettings&) override { return nullptr; }
    void CheckActiveThreads() override {}
};

class RowModule : public ScriptedModule
{
public:
    explicit RowModule(u32 row) : m_row(row) {}
    u32 getThreadId() override { return m_row; }

private:
    u32 m_row;
};

// A module whose thread cannot be made, or whose row is not in the thread
// table, steps on the main thread; only the row outside the table is the
// module's own failure to report.
TEST_F(OnlineModule, AModuleWithoutItsThreadStepsOnTheMainThread)
{
    NoThreads noThreads;
    ThreadManager* const saved = ThreadManager::_instance;
    ThreadManager::_instance = &noThreads;
    struct Case
    {
        u32 row;
        bool reported;
    };
    for (const Case c : {Case{eThreadId_Tracking, false}, Case{ThreadSettings::ThreadCount + 1, true}})
    {
        SCOPED_TRACE(c.row);
        ZOR::Test::LogLineCapture capture;
        RowModule module(c.row);
        module.init();
        EXPECT_FALSE(module.hasOwnThread());
        module.connect(false);
        module.update();
        EXPECT_TRUE(module.isConnected());
        module.release();
        EXPECT_EQ(capture.lines.find("[online::Module] the module thread could not start") != std::string::npos,
                  c.reported)
            << capture.lines;
    }
    ThreadManager::_instance = saved;
}
} // namespace

namespace
{
struct HandlerOwner
{
};

// A handled operation owns what it holds: reset cancels and destroys it and
// forgets the state and the text; the destructor does the same.
TEST_F(OnlineModule, HandledOperationsGoWithTheirHandler)
{
    OperationLog log;
    {
        OperationsHandler<HandlerOwner>::HandledOperation handled;
        handled.set(new ScriptedOperation(1, log, 1, true), 3, String8("posting"));
        EXPECT_FALSE(handled.isFinished());
        handled.getOperation()->update();
        EXPECT_TRUE(handled.isFinished());
        EXPECT_EQ(handled.getResult(), Operation::Result_Succeeded);
        handled.reset();
        EXPECT_EQ(log.deleted, 1);
        EXPECT_EQ(handled.getOperation(), nullptr);
        EXPECT_EQ(handled.getState(), 0u);
        EXPECT_TRUE(handled.getText().isEmpty());
        handled.set(new ScriptedOperation(2, log, 5, true), 1, String8("again"));
    }
    EXPECT_EQ(log.deleted, 2);
}
// A front's listener list takes a listener as often as it is added and a
// removal takes all of its entries; the listener itself registers once.
class ListenerFront : public FacebookModuleEvents
{
public:
    bool addListener(FacebookModuleListener* listener) override { return listeners.add(listener); }
    void removeListener(FacebookModuleListener* listener) override { listeners.remove(listener); }
    u32 calls()
    {
        u32 count = 0;
        listeners.forEach([&](FacebookModuleListener&) { ++count; });
        return count;
    }
    ModuleListeners<FacebookModuleListener> listeners;
};

TEST_F(OnlineModule, ListenersRegisterOnceAndLeaveWhole)
{
    ListenerFront front;
    FacebookModuleListener plain;
    ASSERT_TRUE(front.addListener(&plain));
    ASSERT_TRUE(front.addListener(&plain));
    EXPECT_EQ(front.calls(), 2u);
    front.removeListener(&plain);
    EXPECT_EQ(front.calls(), 0u);

    // No module: nothing registers, not even later through the flag.
    ZOR::Test::EngineHooksScope hooks;
    setOnlineModuleHooks({});
    FacebookModuleListener early(true);
    EXPECT_FALSE(early.isRegistered());
    static FacebookModuleEvents* s_front = nullptr;
    s_front = &front;
    OnlineModuleHooks online;
    online.facebook = [] { return s_front; };
    setOnlineModuleHooks(online);
    {
        FacebookModuleListener listener(true);
        EXPECT_TRUE(listener.isRegistered());
        EXPECT_TRUE(listener.registerFacebookModuleEvent());
        EXPECT_EQ(front.calls(), 1u);
        // Unregistering a listener that is not registered leaves the list alone.
        front.addListener(&early);
        early.unregisterFacebookModuleEvent();
        EXPECT_EQ(front.calls(), 2u);
        front.removeListener(&early);
    }
    EXPECT_EQ(front.calls(), 0u); // the destructor unregistered it
}
} // namespace
