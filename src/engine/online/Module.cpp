#include "engine/online/Module.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"

#include <atomic>

namespace ZOR::online
{
namespace
{
f64 moduleSystemTime()
{
    Singletons* registry = Singletons::m_this;
    return registry && registry->m_systemAdapter ? registry->m_systemAdapter->getTime() : 0.0;
}

// Serialises the main thread's changes of the connection fields with the
// steps of a module thread; a module without a thread takes no lock.
class StepLock
{
public:
    StepLock(Mutex& mutex, bool needed) : m_mutex(needed ? &mutex : nullptr)
    {
        if (m_mutex)
            m_mutex->lock();
    }
    ~StepLock()
    {
        if (m_mutex)
            m_mutex->unlock();
    }
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;

private:
    Mutex* m_mutex;
};

Operation* popFront(vector<Operation*>& queue)
{
    Operation* operation = queue[0];
    queue.erase(queue.begin());
    return operation;
}
} // namespace

u32 nextRequestId(u32 volatile& counter)
{
    std::atomic_ref<u32> atomicCounter(const_cast<u32&>(counter));
    u32 id;
    do
        id = atomicCounter.fetch_add(1) + 1;
    while (id == 0xFFFFFFFFu);
    return id;
}

// ------------------------------------------------------------------ operation

void Operation::notify()
{
    if (m_result == Result_Succeeded)
    {
        notifySuccess();
        return;
    }
    if (m_result == Result_Cancelled)
        m_error = Error::make(Error::Category_Module, Error::Code_Cancelled, Error::Reason_Failure);
    notifyError();
}

void Operation::destroy()
{
    if (m_result == Result_Running)
        cancel();
    delete this;
}

// --------------------------------------------------------------------- module

Module::Module(Module* parent, Dependency::Level level, bool sequential) : m_sequential(sequential)
{
    if (parent)
        m_dependencies.push_back(Dependency{level, parent});
}

Module::~Module()
{
    if (m_thread)
    {
        ZOR_LOG_ERROR("[online::Module] a module with a running thread is deleted without release");
        stopOwnThread();
    }
    // Whatever release left (a module deleted without it) goes with the module.
    for (Operation* operation : m_runningOperations)
        delete operation;
    for (Operation* operation : m_pendingQueue)
        delete operation;
    for (Operation* operation : m_endedQueue)
        delete operation;
    for (const WaitingDeletion& entry : m_waitingDeletion)
        delete entry.operation;
}

void Module::addDependency(Module* parent, Dependency::Level level)
{
    for (Dependency& dependency : m_dependencies)
    {
        if (dependency.module == parent)
        {
            if (level > dependency.level)
                dependency.level = level;
            return;
        }
    }
    m_dependencies.push_back(Dependency{level, parent});
}

void Module::addChild(Module* child)
{
    if (m_children.find(child) >= m_children.size())
        m_children.push_back(child);
}

void Module::removeChild(Module* child)
{
    const u32 index = m_children.find(child);
    if (index < m_children.size())
        m_children.erase(m_children.begin() + index);
}

bool Module::addStateCallback(StateCallback callback, void* user, u32 id)
{
    return m_stateCallbacks.push_back(StateCallbackEntry{callback, user, id});
}

void Module::callStateCallbacks(u32 id)
{
    for (const StateCallbackEntry& entry : m_stateCallbacks)
        if (entry.id == id && entry.callback)
            entry.callback(id, this, entry.user);
}

// -------------------------------------------------------------- state queries

bool Module::isParentConnected(Dependency::Level level) const
{
    for (const Dependency& dependency : m_dependencies)
        if (dependency.level >= level && (!dependency.module || dependency.module->m_state != State_Connected))
            return false;
    return true;
}

bool Module::isParentConnecting(Dependency::Level level) const
{
    bool connecting = false;
    for (const Dependency& dependency : m_dependencies)
    {
        if (dependency.level < level)
            continue;
        if (!dependency.module)
            return false;
        if (dependency.module->isConnecting())
            connecting = true;
        else if (dependency.module->m_state != State_Connected)
            return false;
    }
    return connecting;
}

bool Module::isConnecting() const
{
    const Dependency::Level level = gatingLevel();
    if (!isParentConnecting(level) && !isParentConnected(level))
        return false;
    return m_state == State_Connecting || m_connectPending;
}

bool Module::isParentDisconnected(Dependency::Level level) const
{
    for (const Dependency& dependency : m_dependencies)
    {
        if (dependency.level < level)
            continue;
        if (!dependency.module ||
            (dependency.module->m_state == State_Disconnected && dependency.module->isParentDisconnected(Level_Full)))
            return true;
    }
    return false;
}

bool Module::hasParentFailedToConnect(Dependency::Level level) const
{
    for (const Dependency& dependency : m_dependencies)
    {
        if (dependency.level < level)
            continue;
        const Module* parent = dependency.module;
        if (!parent ||
            (parent->m_state == State_Disconnected && (parent->m_reconnectMode <= 0 || parent->m_connectAttempted)))
            return true;
    }
    return false;
}

bool Module::isEnable() const
{
    if (!m_enabled)
        return false;
    for (const Dependency& dependency : m_dependencies)
        if (dependency.level >= Level_Enable && (!dependency.module || !dependency.module->isEnable()))
            return false;
    return true;
}

// --------------------------------------------------------------------- errors

const Module* Module::errorSource() const
{
    const Module* best = nullptr;
    Dependency::Level bestLevel = 0;
    for (const Dependency& dependency : m_dependencies)
    {
        if (dependency.level <= 0 || !dependency.module || dependency.level <= bestLevel)
            continue;
        if (dependency.module->getLastError().isSet())
        {
            best = dependency.module;
            bestLevel = dependency.level;
        }
    }
    return best;
}

const Error& Module::getLastError() const
{
    if (m_lastError.isSet())
        return m_lastError;
    const Module* source = errorSource();
    return source ? source->getLastError() : m_lastError;
}

void Module::onErrorDisplayed()
{
    if (!m_lastError.isSet())
    {
        if (const Module* source = errorSource())
            const_cast<Module*>(source)->onErrorDisplayed();
    }
    m_lastError.displayed = true;
}

// ------------------------------------------------------------------ life cycle

void Module::init()
{
    // Without a thread (one that could not be made, or a row outside the
    // table) the module steps on the main thread.
    if (getThreadId() != NoThread)
        startOwnThread();
    for (const Dependency& dependency : m_dependencies)
        if (dependency.level > Level_StrictConnect && dependency.module)
            dependency.module->addChild(this);
    setState(State_Disconnected);
}

void Module::release()
{
    if (m_state == State_Connecting)
    {
        setIsDisconnecting(Error());
        startDisconnecting();
        updateDisconnecting();
    }
    m_exiting = true;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    cancelAllOperations(0);
    if (m_thread)
        stopOwnThread();
    else
        while (hasRunningOperation())
            updateSync();
    for (const Dependency& dependency : m_dependencies)
        if (dependency.level > Level_StrictConnect && dependency.module)
            dependency.module->removeChild(this);
    m_state = State_NotInitialized;
}

bool Module::startOwnThread()
{
    const u32 row = getThreadId();
    if (row >= ThreadSettings::ThreadCount)
    {
        ZOR_LOG_ERROR("[online::Module] the module thread could not start: its steps run on the main thread");
        return false;
    }
    Synchronize::createEvent(m_exitEvent, "moduleStatusExitEvent", false);
    Synchronize::createEvent(m_alarmEvent, "moduleStatusAlarmEvent", false);
    m_exiting = false;
    // The thread runs the row's settings untracked: the module joins it at
    // release, so nothing of the thread outlives the module.
    ThreadSettings settings = ThreadSettings::m_settings[row];
    settings.m_tracked = false;
    // The step lock is held until m_thread is set: the thread's first step
    // waits for it, and main-thread calls see the thread from then on.
    StepLock lock(m_stepLock, true);
    if (ThreadManager* threads = ThreadManager::getptr())
        m_thread = threads->createThread(&Module::threadProxy, this, settings);
    else
    {
        Thread* thread = new (MemoryId::mId_System) Thread();
        if (thread && thread->create(&Module::threadProxy, this, settings) == 0)
            m_thread = thread;
        else
            delete thread;
    }
    if (!m_thread)
    {
        Synchronize::destroyEvent(m_exitEvent);
        Synchronize::destroyEvent(m_alarmEvent);
        return false;
    }
    return true;
}

void Module::stopOwnThread()
{
    m_exiting = true;
    Synchronize::setEvent(m_alarmEvent);
    Synchronize::waitEvent(m_exitEvent);
    m_thread->join();
    delete m_thread;
    m_thread = nullptr;
    Synchronize::destroyEvent(m_exitEvent);
    Synchronize::destroyEvent(m_alarmEvent);
}

u32 Module::threadProxy(void* module)
{
    static_cast<Module*>(module)->threadLoop();
    return 0;
}

void Module::threadLoop()
{
    while (!m_exiting.load(std::memory_order_acquire))
    {
        {
            StepLock lock(m_stepLock, true);
            if (m_exiting.load(std::memory_order_acquire))
                break;
            updateThread();
        }
        if (Synchronize::waitEventWithTimeout(m_alarmEvent, getThreadWaitTime()))
            Synchronize::resetEvent(m_alarmEvent);
    }
    {
        StepLock lock(m_stepLock, true);
        while (hasRunningOperation())
            updateSync();
    }
    Synchronize::setEvent(m_exitEvent);
}

bool Module::hasRunningOperation() const
{
    for (const Operation* operation : m_runningOperations)
        if (operation->getResult() == Operation::Result_Running)
            return true;
    return false;
}

void Module::setState(State state)
{
    if (state == m_state)
        return;
    switch (state)
    {
    case State_Disconnected:
        onDisconnected();
        callStateCallbacks(Callback_Disconnected);
        for (Module* child : m_children)
            child->setIsDisconnecting(Error());
        break;
    case State_Connecting:
        m_connectingStarted = false;
        break;
    case State_Connected:
        m_connectPending = false;
        m_pendingConnectFlag = false;
        onConnected();
        callStateCallbacks(Callback_Connected);
        break;
    default:
        break;
    }
    m_state = state;
}

void Module::setIsDisconnecting(const Error& error)
{
    StepLock lock(m_stepLock, m_thread != nullptr);
    if (m_state == State_Disconnecting)
        return;
    m_lastError = error;
    if (m_state == State_Disconnected)
        return;
    if (m_state == State_Connecting && (m_connectFlag || !m_pendingConnectFlag))
    {
        m_pendingConnectFlag = false;
        m_connectPending = false;
    }
    m_disconnectingStarted = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_state = State_Disconnecting;
}

void Module::connect(bool flag)
{
    StepLock lock(m_stepLock, m_thread != nullptr);
    if (!isEnable() || isFullyConnected())
        return;
    const Dependency::Level level = gatingLevel();
    if (isParentConnected(level))
    {
        switch (m_state)
        {
        case State_Disconnecting:
            break; // asked again once it is down
        case State_Connecting:
            if (flag && !m_connectFlag)
            {
                m_pendingConnectFlag = true;
                m_connectPending = true;
            }
            return;
        case State_Disconnected:
            m_connectingStarted = false;
            m_connectFlag = flag;
            std::atomic_thread_fence(std::memory_order_seq_cst);
            m_state = State_Connecting;
            std::atomic_thread_fence(std::memory_order_seq_cst);
            m_connectAttempted = true;
            return;
        default:
            return;
        }
    }
    else
    {
        for (const Dependency& dependency : m_dependencies)
            if (dependency.level >= level && dependency.module)
                dependency.module->connect(flag);
    }
    m_connectPending = true;
    m_pendingConnectFlag = m_pendingConnectFlag || flag;
}

void Module::disconnect()
{
    StepLock lock(m_stepLock, m_thread != nullptr);
    if (m_state != State_Connected)
        return;
    m_disconnectingStarted = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_state = State_Disconnecting;
}

// ----------------------------------------------------------------- operations

void Module::addOperation(Operation* operation)
{
    if (!operation)
        return;
    ScopeLock<Mutex> lock(m_operationLock);
    if (!m_pendingQueue.push_back(operation))
    {
        ZOR_LOG_ERROR("[online::Module] out of memory queueing request %u", operation->getRequestId());
        delete operation;
    }
}

void Module::cancelAllOperations(u32 first)
{
    StepLock lock(m_stepLock, m_thread != nullptr);
    for (u32 i = first; i < m_runningOperations.size(); ++i)
    {
        m_runningOperations[i]->cancel();
        m_runningOperations[i]->setResult(Operation::Result_Cancelled);
    }
}

bool Module::canStartOperation(Operation* operation)
{
    return m_enabled && (isFullyConnected() || operation->mayRunDisconnected());
}

void Module::startOperation(Operation* operation)
{
    if (!m_runningOperations.push_back(operation))
    {
        ZOR_LOG_ERROR("[online::Module] out of memory starting request %u", operation->getRequestId());
        delete operation;
        return;
    }
    operation->setModule(this);
    if (canStartOperation(operation))
    {
        operation->setResult(Operation::Result_Running);
        return;
    }
    operation->setError(Error::make(Error::Category_Module, Error::Code_RefusedAtStart, Error::Reason_Failure));
    operation->setResult(Operation::Result_Failed);
}

// ------------------------------------------------------------------ stepping

void Module::requestAutomaticConnection()
{
    m_connectPending = true;
    m_pendingConnectFlag = m_pendingConnectFlag || m_defaultConnectFlag;
}

void Module::update()
{
    const Dependency::Level level = gatingLevel();
    {
        StepLock lock(m_stepLock, m_thread != nullptr);
        if (m_connectPending && m_state != State_Connecting)
        {
            if (isParentConnected(level))
            {
                m_connectPending = false;
                const bool flag = m_pendingConnectFlag;
                m_pendingConnectFlag = false;
                if (m_state != State_Connected)
                    connect(flag);
            }
            else if (isParentDisconnected(level))
            {
                m_connectPending = false;
                m_pendingConnectFlag = false;
            }
        }
    }

    // A module with a thread of its own steps there.
    if (!m_thread)
        updateThread();

    for (;;)
    {
        Operation* operation = nullptr;
        {
            ScopeLock<Mutex> lock(m_endedLock);
            if (m_endedQueue.empty())
                break;
            operation = popFront(m_endedQueue);
        }
        operation->notify();
        if (!m_waitingDeletion.push_back(WaitingDeletion{DeletionCountdown, operation}))
            operation->destroy();
    }

    // The countdown starts in the notifying frame, so an operation is deleted
    // 40 frames after it (the 41st frame, counting the notifying one).
    for (u32 i = 0; i < m_waitingDeletion.size();)
    {
        WaitingDeletion& entry = m_waitingDeletion[i];
        if (entry.countdown-- <= 0)
        {
            Operation* operation = entry.operation;
            m_waitingDeletion.erase(m_waitingDeletion.begin() + i);
            operation->destroy();
        }
        else
            ++i;
    }
}

void Module::updateThread()
{
    const bool parentsConnected = isParentConnected(gatingLevel());
    bool skipToOperations = false;
    if (m_state == State_Disconnected && m_reconnectMode > 0)
    {
        bool fallThrough = true;
        if (m_reconnectMode >= 4)
        {
            const f64 now = moduleSystemTime();
            if (now >= m_lastAutoConnectTime + m_retryInterval)
            {
                if (parentsConnected || m_connectWithoutParents)
                {
                    requestAutomaticConnection();
                    m_lastAutoConnectTime = now;
                }
                skipToOperations = true;
                fallThrough = false;
            }
        }
        if (fallThrough && m_reconnectMode >= 3)
        {
            if (!m_parentsWereConnected && parentsConnected)
            {
                requestAutomaticConnection();
                skipToOperations = true;
                fallThrough = false;
            }
        }
        if (fallThrough && !m_connectAttempted)
        {
            if (parentsConnected || m_connectWithoutParents)
                requestAutomaticConnection();
            else if (m_reconnectMode == 1 && hasParentFailedToConnect(Level_Connect))
                m_connectAttempted = true;
        }
    }
    if (!skipToOperations)
    {
        if (m_state == State_Disconnecting)
        {
            if (!m_disconnectingStarted)
            {
                m_disconnectingStarted = true;
                startDisconnecting();
            }
            if (m_state == State_Disconnecting)
                updateDisconnecting();
        }
        else if (m_state == State_Connecting)
        {
            if (!m_connectingStarted)
            {
                m_connectingStarted = true;
                startConnecting();
            }
            if (m_state == State_Connecting)
                updateConnecting();
        }
    }
    m_parentsWereConnected = parentsConnected;
    updateSync();
    executeSync();
}

void Module::updateSync()
{
    while (!m_pendingQueue.empty())
    {
        if (freezeOperationStart() || (m_sequential && !m_runningOperations.empty()))
            break;
        Operation* operation = nullptr;
        {
            ScopeLock<Mutex> lock(m_operationLock);
            if (m_pendingQueue.empty())
                break;
            operation = popFront(m_pendingQueue);
        }
        startOperation(operation);
    }

    for (u32 i = 0; i < m_runningOperations.size();)
    {
        Operation* operation = m_runningOperations[i];
        if (operation->isFinished())
        {
            bool queued;
            {
                ScopeLock<Mutex> lock(m_endedLock);
                queued = m_endedQueue.push_back(operation);
            }
            if (!queued)
                operation->destroy();
            m_runningOperations.erase(m_runningOperations.begin() + i);
            continue;
        }
        if (operation->isStarted())
            operation->update();
        else if (m_exiting)
        {
            operation->setError(Error::make(Error::Category_Module, Error::Code_Cancelled, Error::Reason_Failure));
            operation->setResult(Operation::Result_Cancelled);
        }
        else if (isFullyConnected() || operation->mayRunDisconnected())
        {
            operation->start();
            operation->setStarted();
            onOperationStarted();
        }
        else if ((m_state == State_Disconnected || isParentDisconnected(Level_Full)) && !isConnecting())
        {
            operation->setError(
                Error::make(Error::Category_Module, Error::Code_NotConnected, Error::Reason_NotConnected));
            operation->setResult(Operation::Result_Failed);
        }
        ++i;
    }
}
} // namespace ZOR::online
