#pragma once

#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"

#include <atomic>

// The online module framework: a module is a connection state machine with a
// list of parent modules it depends on and a queue of asynchronous
// operations. The module manager updates every module once per frame on the
// main thread: a state step (automatic connection, connecting and
// disconnecting), an operation step (start queued operations, poll running
// ones) and the notification of the operations that ended. A module whose
// getThreadId() names a row of the thread settings table runs its state and
// operation steps on a thread of its own instead, every getThreadWaitTime()
// milliseconds or when woken; the main thread still notifies its ended
// operations.

namespace ZOR
{
class Thread;
}

namespace ZOR::online
{
class Module;

// An error of a module or of one of its operations.
struct Error
{
    enum Category : u32
    {
        Category_None = 0,
        Category_Module = 1,
        Category_MobileSDK = 10,
        Category_Precondition = 13,
    };
    static constexpr u32 Code_Cancelled = 0x80000001u;
    static constexpr u32 Code_RefusedAtStart = 0x80000002u;
    static constexpr u32 Code_NotConnected = 0x80000003u;
    enum Reason : u32
    {
        Reason_None = 0,
        Reason_Failure = 1,
        Reason_NotConnected = 3,
        Reason_ServiceUnavailable = 7,
        Reason_CancelledByUser = 9,
    };

    u32 category = Category_None;
    u32 code = 0;
    bool displayed = false;
    bool unused = false;
    u32 reason = Reason_None;

    static Error make(u32 category, u32 code, u32 reason) { return Error{category, code, false, false, reason}; }
    bool isSet() const { return category != Category_None; }
};

// One asynchronous request of a module, queued by the module's call
// function and run by its operation step.
class Operation
{
public:
    enum Result : u32
    {
        Result_Queued = 0,
        Result_Running = 1,
        Result_Succeeded = 2,
        Result_Failed = 3,
        Result_Cancelled = 4,
    };

    explicit Operation(u32 requestId) : m_requestId(requestId) {}
    virtual ~Operation() = default;

    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    virtual void start() = 0;
    // Polls the work; when it ends, sets the error and the result 2 or 3.
    virtual void update() = 0;
    virtual void cancel() {}
    virtual void notifySuccess() = 0;
    virtual void notifyError() = 0;
    // Success, or the error (a cancelled operation reports "cancelled").
    virtual void notify();
    virtual bool isSilent() const { return true; }
    virtual void setResult(Result result) { m_result = result; }
    virtual bool isFinished() const { return m_result > Result_Running; }

    // Cancels a running operation, then deletes it.
    void destroy();

    Result getResult() const { return m_result; }
    const Error& getError() const { return m_error; }
    void setError(const Error& error) { m_error = error; }
    bool isStarted() const { return m_started; }
    void setStarted() { m_started = true; }
    Module* getModule() const { return m_module; }
    void setModule(Module* module) { m_module = module; }
    bool mayRunDisconnected() const { return m_mayRunDisconnected; }
    u32 getRequestId() const { return m_requestId; }

protected:
    Result m_result = Result_Queued;
    Error m_error;
    bool m_started = false;
    Module* m_module = nullptr;
    bool m_mayRunDisconnected = false;
    u32 m_requestId = 0;
};

class Module
{
public:
    enum State : u32
    {
        State_NotInitialized = 0,
        State_Disconnected = 1,
        State_Connecting = 2,
        State_Disconnecting = 3,
        State_Connected = 4,
    };

    struct Dependency
    {
        using Level = i32;
        Level level = 0;
        Module* module = nullptr;
    };

    // Levels the framework compares a dependency with.
    static constexpr Dependency::Level Level_Enable = 1;
    static constexpr Dependency::Level Level_Connect = 3;
    static constexpr Dependency::Level Level_StrictConnect = 4;
    static constexpr Dependency::Level Level_Full = 5;

    // getThreadId() of a module without a thread of its own.
    static constexpr u32 NoThread = 43;
    // Frames a notified operation is kept before it is deleted (it goes in
    // the frame after the countdown ran out).
    static constexpr i32 DeletionCountdown = 40;
    // State callback ids.
    static constexpr u32 Callback_Disconnected = 0x391F302Au;
    static constexpr u32 Callback_Connected = 0x656D9589u;
    using StateCallback = void (*)(u32 id, Module* module, void* user);

    explicit Module(Module* parent = nullptr, Dependency::Level level = Level_Full, bool sequential = false);
    virtual ~Module();

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Life cycle, called by the module manager.
    virtual void init();
    virtual void release();
    virtual void connect(bool flag);
    virtual void disconnect();
    // The per-frame step (main thread).
    virtual void update();
    virtual void onConnected() {}
    virtual void onDisconnected() {}
    virtual void onErrorDisplayed();
    virtual void startConnecting() { m_lastError = Error(); }
    virtual void startDisconnecting() {}
    virtual void updateConnecting() { setState(State_Connected); }
    virtual void updateDisconnecting() { setState(State_Disconnected); }
    virtual bool canStartOperation(Operation* operation);
    virtual void onOperationStarted() {}
    virtual bool freezeOperationStart() { return false; }
    virtual void executeSync() {}
    virtual u32 getThreadWaitTime() { return 250; }
    virtual u32 getThreadId() { return NoThread; }
    virtual void startOperation(Operation* operation);

    // The shutdown function every registration appends (nothing to do).
    static void postTerminate() {}

    void addDependency(Module* parent, Dependency::Level level);
    void addDependency(const Dependency& dependency) { addDependency(dependency.module, dependency.level); }
    void addChild(Module* child);
    void removeChild(Module* child);
    bool addStateCallback(StateCallback callback, void* user, u32 id);

    // State queries (any thread, no lock).
    State getState() const { return m_state.load(std::memory_order_acquire); }
    bool isInitialized() const { return m_state != State_NotInitialized; }
    bool isConnected() const { return m_state == State_Connected; }
    bool isDisconnected() const { return m_state == State_Disconnected; }
    bool isParentConnected(Dependency::Level level) const;
    bool isParentConnecting(Dependency::Level level) const;
    bool isConnecting() const;
    bool isParentDisconnected(Dependency::Level level) const;
    bool hasParentFailedToConnect(Dependency::Level level) const;
    bool isFullyConnected() const { return isParentConnected(Level_Full) && m_state == State_Connected; }
    bool isFullyDisconnected() const { return isParentDisconnected(Level_Full) && m_state == State_Disconnected; }
    bool isEnable() const;
    void setEnable(bool enable) { m_enabled = enable; }

    const Error& getLastError() const;
    // Queues the operation (any thread); the module owns it from here.
    void addOperation(Operation* operation);
    void cancelAllOperations(u32 first);
    void setState(State state);
    // A parent went away: the module goes to Disconnecting with the error.
    void setIsDisconnecting(const Error& error);

    void setReconnectMode(i32 mode) { m_reconnectMode = mode; }
    i32 getReconnectMode() const { return m_reconnectMode; }
    void setDefaultConnectFlag(bool flag) { m_defaultConnectFlag = flag; }
    void setConnectWithoutParents(bool value) { m_connectWithoutParents = value; }
    void setRetryInterval(f32 seconds) { m_retryInterval = seconds; }
    void setStrictConnectLevel(bool strict) { m_strictConnectLevel = strict; }
    bool isSequential() const { return m_sequential; }
    bool isConnectPending() const { return m_connectPending; }
    bool getConnectFlag() const { return m_connectFlag; }
    bool hasOwnThread() const { return m_thread != nullptr; }
    u32 getRunningOperationCount() const { return m_runningOperations.size(); }
    u32 getPendingOperationCount() const { return m_pendingQueue.size(); }
    u32 getWaitingDeletionCount() const { return m_waitingDeletion.size(); }
    const vector<Dependency>& getDependencies() const { return m_dependencies; }
    const vector<Module*>& getChildren() const { return m_children; }

protected:
    struct WaitingDeletion
    {
        i32 countdown;
        Operation* operation;
    };
    struct StateCallbackEntry
    {
        StateCallback callback;
        void* user;
        u32 id;
    };

    // The state step (automatic connection, connecting, disconnecting),
    // followed by the operation step.
    void updateThread();
    // The operation step: starts queued operations, polls running ones.
    void updateSync();
    // The module thread: state steps until release, paced by the alarm event.
    static u32 threadProxy(void* module);
    void threadLoop();
    bool startOwnThread();
    void stopOwnThread();
    Dependency::Level gatingLevel() const { return m_strictConnectLevel ? Level_StrictConnect : Level_Connect; }
    void requestAutomaticConnection();
    bool hasRunningOperation() const;
    const Module* errorSource() const;
    void callStateCallbacks(u32 id);

    vector<Operation*> m_runningOperations;
    vector<Operation*> m_pendingQueue;
    vector<Operation*> m_endedQueue;
    vector<WaitingDeletion> m_waitingDeletion;
    bool m_enabled = true;
    bool m_connectPending = false;
    bool m_connectingStarted = false;
    bool m_disconnectingStarted = false;
    Error m_lastError;
    std::atomic<bool> m_exiting{false};
    // Taken by the module thread for each of its steps and by the main thread
    // while it changes the connection fields; only a module with a thread of
    // its own takes it (see StepLock in the source).
    Mutex m_stepLock;
    Thread* m_thread = nullptr;
    ZOR_THREAD_EVENT m_exitEvent{};
    ZOR_THREAD_EVENT m_alarmEvent{};
    Mutex m_operationLock;
    Mutex m_endedLock;
    vector<Module*> m_children;
    vector<StateCallbackEntry> m_stateCallbacks;
    i32 m_reconnectMode = 3;
    bool m_defaultConnectFlag = false;
    bool m_connectWithoutParents = false;
    f32 m_retryInterval = 60.0f;
    bool m_sequential = false;
    std::atomic<State> m_state{State_NotInitialized};
    vector<Dependency> m_dependencies;
    bool m_strictConnectLevel = false;
    bool m_pendingConnectFlag = false;
    bool m_connectFlag = false;
    bool m_connectAttempted = false;
    bool m_parentsWereConnected = false;
    f64 m_lastAutoConnectTime = 0.0;
};

// The next request id of a module front: the counter is incremented
// atomically and 0xFFFFFFFF (the "no request" value) is skipped.
u32 nextRequestId(u32 volatile& counter);
} // namespace ZOR::online
