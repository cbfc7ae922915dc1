#include "core/thread/Thread.h"

#include "core/TemplateSingleton.h"
#include "core/thread/Synchronize.h"
#include "core/thread/ThreadManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace ZOR
{
namespace
{
constexpr u32 KiB = 1024;
}

// Priorities, hardware threads and stack sizes are those the engine asks for;
// how a thread really starts on this platform is decided by Thread::create.
constinit ThreadSettings ThreadSettings::m_settings[ThreadSettings::ThreadCount] = {
    {"MainThread", 0, Thread_Priority_Normal, 16384, 16, 64 * KiB, 0, true, true},
    {"SoundStreaming", 3, Thread_Priority_Highest, 16, 4, 64 * KiB, 1, true, true},
    {"SoundMultiStream", 3, Thread_Priority_Highest, 16, 4, 64 * KiB, 2, true, true},
    {"Network", 1, Thread_Priority_Normal, 4, 4, 64 * KiB, 3, true, true},
    {"FileWatcher", 0, Thread_Priority_Normal, 0, 4, 64 * KiB, 4, true, true},
    {"ResourceManager_Run", 2, Thread_Priority_Normal, 1024, 4, 64 * KiB, 5, true, true},
    {"runWorldLogicLoader", 2, Thread_Priority_Normal, 16384, 8, 64 * KiB, 6, true, true},
    {"runPreLoadManager", 3, Thread_Priority_Normal, 8192, 8, 64 * KiB, 7, true, true},
    {"cookBackGround", 3, Thread_Priority_Normal, 8192, 4, 64 * KiB, 8, true, false},
    {"taskManager", 3, Thread_Priority_Normal, 16, 4, 32 * KiB, 9, true, false},
    {"saveManager", 3, Thread_Priority_Normal, 16, 4, 64 * KiB, 10, true, true},
    {"TRCManager", 3, Thread_Priority_Normal, 0, 4, 64 * KiB, 11, true, true},
    {"Uncompression", 3, Thread_Priority_Normal, 0, 0, 64 * KiB, 12, true, true},
    {"LoginModule", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 13, true, true},
    {"RendezVousModule", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 14, true, true},
    {"TolmarModule", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 15, true, true},
    {"NimbrelModule", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 16, true, true},
    {"Operation", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 17, true, true},
    {"VideoCapture1", 1, Thread_Priority_Normal, 0, 4, 64 * KiB, 18, true, true},
    {"VideoCapture2", 2, Thread_Priority_Normal, 0, 4, 64 * KiB, 19, true, true},
    {"VideoCapture3", 3, Thread_Priority_Normal, 0, 4, 64 * KiB, 20, true, true},
    {"VideoCapture4", 4, Thread_Priority_Normal, 0, 4, 64 * KiB, 21, true, true},
    {"eThreadId_NetworkModule", 3, Thread_Priority_Normal, 0, 4, 64 * KiB, 22, true, true},
    {"TCPReceive_PackageHost", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 23, true, true},
    {"TCPReceive_PackageClient", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 24, true, true},
    {"TCPReceive_Bridge", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 25, true, true},
    {"TCPClient_Bridge", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 26, true, true},
    {"TCPAdapter_DetectClient1", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 27, true, true},
    {"TCPAdapter_DetectClient2", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 28, true, true},
    {"TCPAdapter_DetectClient3", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 29, true, true},
    {"Client_PollBridge", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 30, true, true},
    {"TCPReceive_PackageHostRemoteServer", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 31, true, true},
    {"Miiverse", 4, Thread_Priority_Normal, 0, 16, 64 * KiB, 32, true, true},
    {"VorServices", 4, Thread_Priority_Normal, 0, 16, 64 * KiB, 33, true, true},
    {"HttpCore", 4, Thread_Priority_Normal, 0, 16, 64 * KiB, 34, true, false},
    {"Boot", 0, Thread_Priority_Normal, 0, 16, 64 * KiB, 35, true, true},
    {"Tracking", 3, Thread_Priority_Normal, 0, 16, 64 * KiB, 36, true, true},
    {"FriendsModule", 2, Thread_Priority_Normal, 0, 16, 64 * KiB, 37, true, true},
    {"UnlockModule", 2, Thread_Priority_Normal, 0, 16, 64 * KiB, 38, true, true},
    {"ReadAsync", 3, Thread_Priority_AboveNormal, 0, 0, 64 * KiB, 39, true, true},
    {"StreamingInstall", 4, Thread_Priority_Normal, 0, 0, 64 * KiB, 40, true, true},
    {"pathfinding", 3, Thread_Priority_BelowNormal, 0, 0, 64 * KiB, 41, true, true},
    {"exitTask", 3, Thread_Priority_Normal, 0, 0, 32 * KiB, 42, true, false},
};

i32 ThreadSettings::getSystemThreadId() const
{
    return __atomic_load_n(&m_systemThreadId, __ATOMIC_ACQUIRE);
}

void ThreadSettings::setSystemThreadId(i32 id)
{
    __atomic_store_n(&m_systemThreadId, id, __ATOMIC_RELEASE);
}

ThreadSettings::ThreadSettings(const ThreadSettings& other)
{
    *this = other;
}

ThreadSettings& ThreadSettings::operator=(const ThreadSettings& other)
{
    if (this == &other)
        return *this;
    for (u32 i = 0; i < NameLength; ++i)
        m_name[i] = other.m_name[i];
    m_hardwareThread = other.m_hardwareThread;
    m_priority = other.m_priority;
    m_idSlotCount = other.m_idSlotCount;
    m_string8SlotCount = other.m_string8SlotCount;
    m_string8SlotCountCopy = other.m_string8SlotCountCopy;
    m_stackSize = other.m_stackSize;
    m_engineIndex = other.m_engineIndex;
    setSystemThreadId(other.getSystemThreadId());
    m_registerEngineIndex = other.m_registerEngineIndex;
    m_tracked = other.m_tracked;
    return *this;
}

u32 ThreadSettings::getCurrentThreadId()
{
    const i32 self = Synchronize::getCurrentThreadId();
    for (u32 row = 0; row < ThreadCount; ++row)
        if (m_settings[row].getSystemThreadId() == self)
            return row;
    return ThreadCount;
}

// ---------------------------------------------------------------------------
// Engine index of the calling thread: a value and a validity marker. The index
// counts only while the marker holds ValidMarker, so a thread that never
// registered reads -1.

namespace
{
thread_local u32 t_engineIndexValue = ThreadInfo::InvalidEngineIndex;
thread_local u32 t_engineIndexValidity = 0;
} // namespace

i32 ThreadInfo::m_graphicThreadId = -1;

void ThreadInfo::registerThreadEngineIndex(u32 index)
{
    t_engineIndexValue = index;
    t_engineIndexValidity = ValidMarker;
    assignThreadEngineIndex(index);
}

void ThreadInfo::unregisterThreadEngineIndex()
{
    releaseThreadEngineIndex();
    t_engineIndexValue = InvalidEngineIndex;
    t_engineIndexValidity = 0;
}

u32 ThreadInfo::getThreadEngineIndex()
{
    return t_engineIndexValidity == ValidMarker ? t_engineIndexValue : InvalidEngineIndex;
}

void ThreadInfo::assignThreadEngineIndex(u32) {}

void ThreadInfo::releaseThreadEngineIndex() {}

// ---------------------------------------------------------------------------

Thread::Thread() = default;

Thread::~Thread()
{
    if (m_started && !m_joined)
        pthread_detach(m_handle);
    if (m_attributesCreated)
        pthread_attr_destroy(&m_attributes);
}

i32 Thread::schedulingPriorityFor(u32 priority)
{
    switch (priority)
    {
    case Thread_Priority_Idle:
        return 8;
    case Thread_Priority_Lowest:
        return 1;
    case Thread_Priority_BelowNormal:
        return 16;
    case Thread_Priority_Normal:
        return 20;
    case Thread_Priority_AboveNormal:
        return 24;
    case Thread_Priority_Highest:
        return 30;
    case Thread_Priority_TimeCritical:
        return 31;
    default:
        return 20;
    }
}

void Thread::setPriority(u32 priority)
{
    // The values are those of a scheduler with priorities 0 to 31. Linux
    // gives ordinary threads no static priority (SCHED_OTHER accepts only 0)
    // and refuses an explicit policy to unprivileged processes, so the value
    // is recorded and the new thread inherits the creator's scheduling.
    m_priority = priority;
    m_schedulingPriority = schedulingPriorityFor(priority);
}

u32 Thread::effectiveStackSize(u32 requested)
{
    // The table's 32 and 64 KiB stacks are too small for what the loading
    // threads read here: objects in data may nest as deep as the serializer
    // accepts (CSerializerObject::MaxObjectDepth, 1024), each level a few
    // frames of the reader. Nested multi-events in an actor file take about
    // 145 bytes of stack per level in an optimised build, so a 64 KiB stack
    // overflows at some 450 levels; 512 KiB holds the deepest accepted read
    // with ample margin. The sanitizers add red zones around every stack
    // object (AddressSanitizer) or keep larger frames and per-thread state
    // (ThreadSanitizer), multiplying stack use several times over (there 64 KiB
    // overflows by 256 levels), so their builds get 4 MiB.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr u32 floor = 4 * 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    constexpr u32 floor = 4 * 1024 * 1024;
#else
    constexpr u32 floor = 512 * 1024;
#endif
#else
    constexpr u32 floor = 512 * 1024;
#endif
    u32 size = std::max(requested, floor);
    if (size < static_cast<u32>(PTHREAD_STACK_MIN))
        size = static_cast<u32>(PTHREAD_STACK_MIN);
    return size;
}

i32 Thread::create(ThreadFunction function, void* userData, const ThreadSettings& settings, ThreadManager* manager)
{
    if (m_started)
        return EBUSY;
    if (m_attributesCreated)
        pthread_attr_destroy(&m_attributes);
    i32 result = pthread_attr_init(&m_attributes);
    if (result != 0)
        return result;
    m_attributesCreated = true;
    result = pthread_attr_setstacksize(&m_attributes, effectiveStackSize(settings.m_stackSize));
    if (result != 0)
        return result;
    pthread_attr_setinheritsched(&m_attributes, PTHREAD_INHERIT_SCHED);

    m_settings = settings;
    m_settings.setSystemThreadId(-1);
    m_startRecord.m_function = function;
    m_startRecord.m_userData = userData;
    m_startRecord.m_thread = this;
    m_startRecord.m_engineIndex = settings.m_engineIndex;
    m_startRecord.m_manager = settings.m_tracked ? manager : nullptr;
    setPriority(settings.m_priority);

    result = pthread_create(&m_handle, &m_attributes, &Thread::funcCaller, &m_startRecord);
    m_started = result == 0;
    return result;
}

bool Thread::join()
{
    if (!m_started || m_joined)
        return false;
    if (pthread_join(m_handle, nullptr) != 0)
        return false;
    m_joined = true;
    return true;
}

void* Thread::funcCaller(void* startRecord)
{
    const StartRecord* record = static_cast<const StartRecord*>(startRecord);
    Thread* thread = record->m_thread;
    const u32 engineIndex = record->m_engineIndex;
    ThreadManager* const manager = record->m_manager;
    const i32 systemId = Synchronize::getCurrentThreadId();
    ThreadSettings* tableRow =
        engineIndex < ThreadSettings::ThreadCount ? &ThreadSettings::m_settings[engineIndex] : nullptr;

    if (engineIndex == ThreadInfo::InvalidEngineIndex)
    {
        ThreadInfo::registerThreadEngineIndex(ThreadInfo::InvalidEngineIndex);
    }
    else
    {
        if (thread->m_settings.m_registerEngineIndex)
            ThreadInfo::registerThreadEngineIndex(engineIndex);
        if (tableRow)
            tableRow->setSystemThreadId(systemId);
    }
    thread->m_settings.setSystemThreadId(systemId);

    const u32 result = record->m_function(record->m_userData);

    // A tracked thread's Thread object is deleted here: nothing below may
    // touch it (nor the start record inside it).
    if (manager)
        manager->unregisterThread(thread);

    // Forget this thread's system id in its row, unless another thread of the
    // same row has taken it over meanwhile: a later thread that the system
    // gives the same id must not be taken for this row.
    if (tableRow)
    {
        i32 expected = systemId;
        __atomic_compare_exchange_n(&tableRow->m_systemThreadId, &expected, -1, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE);
    }
    ThreadInfo::unregisterThreadEngineIndex();
    return reinterpret_cast<void*>(static_cast<uPtr>(result));
}
} // namespace ZOR
