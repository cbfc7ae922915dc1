#pragma once

#include "core/types.h"

#include <pthread.h>

// Engine threads. Every engine thread is created from a row of the fixed
// table ThreadSettings::m_settings; the row number is the thread's engine
// index, under which it owns per-thread engine data (its object-id slot table
// and its pool of string slots).

namespace ZOR
{
class ThreadManager;

enum Thread_Priority : u32
{
    Thread_Priority_Idle = 0,
    Thread_Priority_Lowest = 1,
    Thread_Priority_BelowNormal = 2,
    Thread_Priority_Normal = 3,
    Thread_Priority_AboveNormal = 4,
    Thread_Priority_Highest = 5,
    Thread_Priority_TimeCritical = 6,
};

// Recorded in the settings only: no affinity is applied.
enum Thread_HardwareThreadId : u32
{
    Thread_HardwareThread0 = 0,
    Thread_HardwareThread1 = 1,
    Thread_HardwareThread2 = 2,
    Thread_HardwareThread3 = 3,
    Thread_HardwareThread4 = 4,
    Thread_HardwareThread5 = 5,
    Thread_HardwareThread6 = 6,
    Thread_HardwareThread7 = 7,
};

// Rows of the thread settings table (the value is the engine index).
enum eThreadId : u32
{
    eThreadId_MainThread = 0,
    eThreadId_SoundStreaming = 1,
    eThreadId_SoundMultiStream = 2,
    eThreadId_Network = 3,
    eThreadId_FileWatcher = 4,
    eThreadId_ResourceManager = 5,
    eThreadId_WorldLogicLoader = 6,
    eThreadId_PreLoadManager = 7,
    eThreadId_CookBackGround = 8,
    eThreadId_TaskManager = 9,
    eThreadId_SaveManager = 10,
    eThreadId_TRCManager = 11,
    eThreadId_Uncompression = 12,
    eThreadId_LoginModule = 13,
    eThreadId_RendezVousModule = 14,
    eThreadId_TolmarModule = 15,
    eThreadId_NimbrelModule = 16,
    eThreadId_Operation = 17,
    eThreadId_VideoCapture1 = 18,
    eThreadId_VideoCapture2 = 19,
    eThreadId_VideoCapture3 = 20,
    eThreadId_VideoCapture4 = 21,
    eThreadId_NetworkModule = 22,
    eThreadId_TCPReceive_PackageHost = 23,
    eThreadId_TCPReceive_PackageClient = 24,
    eThreadId_TCPReceive_Bridge = 25,
    eThreadId_TCPClient_Bridge = 26,
    eThreadId_TCPAdapter_DetectClient1 = 27,
    eThreadId_TCPAdapter_DetectClient2 = 28,
    eThreadId_TCPAdapter_DetectClient3 = 29,
    eThreadId_Client_PollBridge = 30,
    eThreadId_TCPReceive_PackageHostRemoteServer = 31,
    eThreadId_Miiverse = 32,
    eThreadId_VorServices = 33,
    eThreadId_HttpCore = 34,
    eThreadId_Boot = 35,
    eThreadId_Tracking = 36,
    eThreadId_FriendsModule = 37,
    eThreadId_UnlockModule = 38,
    eThreadId_ReadAsync = 39,
    eThreadId_StreamingInstall = 40,
    eThreadId_Pathfinding = 41,
    eThreadId_ExitTask = 42,
    // Number of rows; also what ThreadSettings::getCurrentThreadId() returns
    // for a thread that runs no row.
    eThreadId_Count = 43,
};

// One row of the thread settings table.
struct ThreadSettings
{
    static constexpr u32 NameLength = 64;
    static constexpr u32 ThreadCount = eThreadId_Count;
    // The id server keeps slot tables for the first 11 engine indexes only.
    static constexpr u32 IdServerThreadCount = 11;

    // Empty name, hardware thread -1, priority Normal, no id or string slots,
    // a 64 KiB stack, engine index -1, system thread id -1, no engine index
    // registration, tracked.
    constexpr ThreadSettings() : m_name{} {}

    // The name is copied into the 64-character field, always terminated.
    constexpr ThreadSettings(const char* name, u32 hardwareThread, u32 priority, u32 idSlotCount, u32 string8SlotCount,
                             u32 stackSize, u32 engineIndex, bool registerEngineIndex, bool tracked)
        : m_name{}, m_hardwareThread(hardwareThread), m_priority(priority), m_idSlotCount(idSlotCount),
          m_string8SlotCount(string8SlotCount), m_string8SlotCountCopy(string8SlotCount), m_stackSize(stackSize),
          m_engineIndex(engineIndex), m_registerEngineIndex(registerEngineIndex), m_tracked(tracked)
    {
        setName(name);
    }

    // Copies read the system thread id atomically (see getSystemThreadId).
    ThreadSettings(const ThreadSettings& other);
    ThreadSettings& operator=(const ThreadSettings& other);

    constexpr void setName(const char* name)
    {
        u32 i = 0;
        if (name)
            for (; i < NameLength - 1 && name[i] != 0; ++i)
                m_name[i] = name[i];
        for (; i < NameLength; ++i)
            m_name[i] = 0;
    }

    const char* getName() const { return m_name; }
    u32 getEngineIndex() const { return m_engineIndex; }
    u32 getString8SlotCount() const { return m_string8SlotCount; }
    u32 getIdSlotCount() const { return m_idSlotCount; }

    // The system id of the thread that runs this row (-1 until it runs). Read
    // and written atomically: other threads search the table while a new
    // thread stores its id.
    i32 getSystemThreadId() const;
    void setSystemThreadId(i32 id);

    // The row whose system thread id is the calling thread's, or 43.
    static u32 getCurrentThreadId();

    // The calling thread's per-frame turnover of its engine data: object-id
    // slots, then string slots that other threads released for it.
    static void threadStartFrame();

    static ThreadSettings m_settings[ThreadCount];

    char m_name[NameLength];
    u32 m_hardwareThread = 0xFFFFFFFF;
    u32 m_priority = Thread_Priority_Normal;
    u32 m_idSlotCount = 0;          // initial object-id slots (rows 0 to 10 only)
    u32 m_string8SlotCount = 0;     // 256-byte string slots of the thread's pool
    u32 m_string8SlotCountCopy = 0; // always equal to m_string8SlotCount
    u32 m_stackSize = 64 * 1024;    // bytes
    u32 m_engineIndex = 0xFFFFFFFF; // the row number
    i32 m_systemThreadId = -1;
    bool m_registerEngineIndex = false;
    bool m_tracked = true;
};

// The engine index of the calling thread, kept in thread-specific storage:
// reading it takes no lock.
class ThreadInfo
{
public:
    static constexpr u32 InvalidEngineIndex = 0xFFFFFFFF;
    static constexpr u32 ValidMarker = 0xDF567129;

    static void registerThreadEngineIndex(u32 index);
    static void unregisterThreadEngineIndex();
    // The registered index, or 0xFFFFFFFF (-1) when the thread has none.
    static u32 getThreadEngineIndex();

    // Platform hooks around registration; nothing to do on this platform.
    static void assignThreadEngineIndex(u32 index);
    static void releaseThreadEngineIndex();

    // The thread that owns the graphics context (the main thread), set by the
    // application framework's constructor; -1 before.
    static i32 m_graphicThreadId;
};

// One operating-system thread.
class Thread
{
public:
    using ThreadFunction = u32 (*)(void* userData);

    struct StartRecord
    {
        ThreadFunction m_function = nullptr;
        void* m_userData = nullptr;
        Thread* m_thread = nullptr;
        u32 m_engineIndex = 0xFFFFFFFF;
        // The manager a tracked thread reports its end to: the one that
        // created and listed it, handed over with the start, so the thread
        // never reads the singleton (which start-up, shut-down and tests
        // rewrite) while it runs. Null for a thread that no manager lists (an
        // untracked one, or one its owner started and joins itself): a
        // manager may be gone by the time such a thread ends.
        ThreadManager* m_manager = nullptr;
    };

    Thread();
    // Detaches a thread that was started and never joined.
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread on funcCaller with the row's stack size and priority.
    // Returns the system result: 0 on success, an error code otherwise.
    // A tracked thread reports its end to manager (the one that lists it).
    i32 create(ThreadFunction function, void* userData, const ThreadSettings& settings,
               ThreadManager* manager = nullptr);

    // Records the priority and the scheduling priority it maps to
    // (Idle 8, Lowest 1, BelowNormal 16, Normal 20, AboveNormal 24,
    // Highest 30, TimeCritical 31, anything else 20).
    void setPriority(u32 priority);

    // Waits for the thread to end; true when the wait succeeded. Only for
    // threads of untracked rows: a tracked thread deletes its Thread object
    // when it ends.
    bool join();

    u32 getPriority() const { return m_priority; }
    i32 getSchedulingPriority() const { return m_schedulingPriority; }
    u32 getHardwareThread() const { return m_hardwareThread; }
    const ThreadSettings& getSettings() const { return m_settings; }
    bool isStarted() const { return m_started; }

    static i32 schedulingPriorityFor(u32 priority);
    // The stack size a thread really gets for the size its row asks.
    static u32 effectiveStackSize(u32 requested);

private:
    static void* funcCaller(void* startRecord);

    pthread_t m_handle{};
    u32 m_priority = Thread_Priority_Normal;
    u32 m_hardwareThread = 0;
    StartRecord m_startRecord;
    pthread_attr_t m_attributes{};
    ThreadSettings m_settings;
    i32 m_schedulingPriority = 20;
    bool m_attributesCreated = false;
    bool m_started = false;
    bool m_joined = false;
};
} // namespace ZOR
