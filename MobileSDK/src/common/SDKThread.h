#pragma once

#include <cstdint>

// The SDK's worker threads and recursive locks. A worker is started on a
// thread record and never joined: the record reports it finished once its
// body has returned, and can then be started again.

namespace MobileSDKAPI
{
struct ThreadHandleCell;

struct ThreadStruct
{
    ThreadStruct();
    ThreadStruct(const ThreadStruct& other);
    ThreadStruct& operator=(const ThreadStruct& other);
    ~ThreadStruct();

    int32_t m_unused0 = -1;
    int32_t m_unused1 = 3;
    // The running thread's handle; empty while no thread runs.
    ThreadHandleCell* m_handle;
};

struct CriticalSectionBlock;

// A recursive mutex, ready from construction.
struct CriticalSectionStruct
{
    CriticalSectionStruct();
    ~CriticalSectionStruct();
    CriticalSectionStruct(const CriticalSectionStruct&) = delete;
    CriticalSectionStruct& operator=(const CriticalSectionStruct&) = delete;

    CriticalSectionBlock* m_block;
};

// False when a thread already runs on the record or the system refuses; the
// name is not applied to the system thread.
bool StartThread(ThreadStruct& thread, unsigned int (*body)(void*), void* argument, unsigned int stackSize,
                 const char* name);
// Cancels the running thread; false when none runs.
bool TerminateThread(ThreadStruct& thread, short unused);
bool IsFinished(ThreadStruct& thread);
// Waits up to `milliseconds` for the record's worker to return; true once
// none runs. A worker that has published its outcome returns moments later, so
// a request started again right after its release waits here for the record.
bool WaitUntilFinished(ThreadStruct& thread, unsigned int milliseconds);
// Starts a request's job on its record ("MSDK thread"), first waiting up to
// two seconds for a job that has published its outcome to return. A record
// still busy after that is left to the job running on it, which ends the new
// request too: true. False only when the system refuses a thread on an idle
// record, where no job would ever end the request.
bool StartRequestJob(ThreadStruct& thread, unsigned int (*body)(void*), void* argument);
void Sleep(unsigned int seconds);
void MiliSleep(unsigned long long milliseconds);

bool CriticalSectionInitialize(CriticalSectionStruct& section, unsigned int value);
void CriticalSectionEnter(CriticalSectionStruct& section);
void CriticalSectionLeave(CriticalSectionStruct& section);

// Holds a section for a scope.
class CriticalSectionLock
{
public:
    explicit CriticalSectionLock(CriticalSectionStruct& section) : m_section(section) { CriticalSectionEnter(section); }
    ~CriticalSectionLock() { CriticalSectionLeave(m_section); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSectionStruct& m_section;
};
} // namespace MobileSDKAPI
