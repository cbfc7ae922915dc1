#include "common/SDKThread.h"

#include "common/SDKMemory.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <mutex>

namespace MobileSDKAPI
{
// A record's cell is shared with the worker it started: whichever of the two
// lets go of it last frees it, so a record destroyed while its worker still
// runs leaves the worker a valid cell to clear.
struct ThreadHandleCell
{
    bool running = false;
    pthread_t handle{};
    unsigned int holders = 1;
};

struct CriticalSectionBlock
{
    pthread_mutex_t mutex;
    unsigned int value = 0;
    bool initialised = false;
};

namespace
{
// Guards every record's handle cell: a worker that ends before StartThread
// has stored its handle must still leave its record empty.
std::mutex s_sdkThreadCellMutex;

struct SdkThreadStart
{
    unsigned int (*body)(void*);
    void* argument;
    ThreadHandleCell* cell;
};

// Lets go of a cell; the caller holds s_sdkThreadCellMutex.
void releaseThreadCell(ThreadHandleCell* cell)
{
    if (--cell->holders == 0)
        delete cell;
}

// Runs when the worker ends, also when it is cancelled: the cell is cleared
// and let go, and the start block freed.
void sdkThreadFinish(void* param)
{
    SdkThreadStart* start = static_cast<SdkThreadStart*>(param);
    {
        std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
        start->cell->running = false;
        releaseThreadCell(start->cell);
    }
    msdk_Free(start);
}

void* sdkThreadWrapper(void* param)
{
    SdkThreadStart* start = static_cast<SdkThreadStart*>(param);
    pthread_cleanup_push(sdkThreadFinish, param);
    start->body(start->argument);
    pthread_cleanup_pop(1);
    return nullptr;
}
} // namespace

ThreadStruct::ThreadStruct() : m_handle(new ThreadHandleCell) {}

ThreadStruct::ThreadStruct(const ThreadStruct& other)
    : m_unused0(other.m_unused0), m_unused1(other.m_unused1), m_handle(new ThreadHandleCell)
{
    std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
    m_handle->running = other.m_handle->running;
    m_handle->handle = other.m_handle->handle;
}

ThreadStruct& ThreadStruct::operator=(const ThreadStruct& other)
{
    if (this != &other)
    {
        m_unused0 = other.m_unused0;
        m_unused1 = other.m_unused1;
        std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
        m_handle->running = other.m_handle->running;
        m_handle->handle = other.m_handle->handle;
    }
    return *this;
}

ThreadStruct::~ThreadStruct()
{
    std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
    releaseThreadCell(m_handle);
}

bool StartThread(ThreadStruct& thread, unsigned int (*body)(void*), void* argument, unsigned int stackSize, const char*)
{
    if (body == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
    if (thread.m_handle->running)
        return false;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    if ((stackSize != 0 && pthread_attr_setstacksize(&attributes, stackSize) != 0) ||
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) != 0)
    {
        pthread_attr_destroy(&attributes);
        return false;
    }
    SdkThreadStart* start = static_cast<SdkThreadStart*>(msdk_Alloc(sizeof(SdkThreadStart)));
    if (start == nullptr)
    {
        pthread_attr_destroy(&attributes);
        return false;
    }
    start->body = body;
    start->argument = argument;
    start->cell = thread.m_handle;
    pthread_t handle;
    const int created = pthread_create(&handle, &attributes, &sdkThreadWrapper, start);
    pthread_attr_destroy(&attributes);
    if (created != 0)
    {
        msdk_Free(start);
        return false;
    }
    // The worker cannot clear the cell before this lock is released.
    ++thread.m_handle->holders;
    thread.m_handle->running = true;
    thread.m_handle->handle = handle;
    return true;
}

bool TerminateThread(ThreadStruct& thread, short)
{
    std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
    if (!thread.m_handle->running)
        return false;
    const bool cancelled = pthread_cancel(thread.m_handle->handle) == 0;
    if (cancelled)
        thread.m_handle->running = false;
    return cancelled;
}

bool StartRequestJob(ThreadStruct& thread, unsigned int (*body)(void*), void* argument)
{
    const bool idle = WaitUntilFinished(thread, 2000);
    return StartThread(thread, body, argument, 0, "MSDK thread") || !idle;
}

bool IsFinished(ThreadStruct& thread)
{
    std::lock_guard<std::mutex> lock(s_sdkThreadCellMutex);
    return !thread.m_handle->running;
}

bool WaitUntilFinished(ThreadStruct& thread, unsigned int milliseconds)
{
    for (unsigned int waited = 0; waited < milliseconds; ++waited)
    {
        if (IsFinished(thread))
            return true;
        MiliSleep(1);
    }
    return IsFinished(thread);
}

void MiliSleep(unsigned long long milliseconds)
{
    timespec wait;
    wait.tv_sec = static_cast<time_t>(milliseconds / 1000);
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}

void Sleep(unsigned int seconds)
{
    MiliSleep(static_cast<unsigned long long>(seconds) * 1000ULL);
}

CriticalSectionStruct::CriticalSectionStruct() : m_block(new CriticalSectionBlock)
{
    CriticalSectionInitialize(*this, 0);
}

CriticalSectionStruct::~CriticalSectionStruct()
{
    if (m_block->initialised)
        pthread_mutex_destroy(&m_block->mutex);
    delete m_block;
}

bool CriticalSectionInitialize(CriticalSectionStruct& section, unsigned int value)
{
    CriticalSectionBlock& block = *section.m_block;
    if (block.initialised)
    {
        pthread_mutex_destroy(&block.mutex);
        block.initialised = false;
    }
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                      pthread_mutex_init(&block.mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    if (!made)
        return false;
    block.value = value;
    block.initialised = true;
    return true;
}

void CriticalSectionEnter(CriticalSectionStruct& section)
{
    if (!section.m_block->initialised)
        CriticalSectionInitialize(section, 0);
    pthread_mutex_lock(&section.m_block->mutex);
}

void CriticalSectionLeave(CriticalSectionStruct& section)
{
    if (!section.m_block->initialised)
        CriticalSectionInitialize(section, 0);
    pthread_mutex_unlock(&section.m_block->mutex);
}
} // namespace MobileSDKAPI
