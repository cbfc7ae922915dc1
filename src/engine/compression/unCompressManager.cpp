#include "engine/compression/unCompressManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
BundleManager* bundleManager()
{
    return Singletons::m_this ? Singletons::m_this->m_bundleManager : nullptr;
}

// Appends every request of from to to and empties from; false when to cannot
// grow (from then keeps what was not moved).
bool moveRequests(unCompressManager::RequestList& to, unCompressManager::RequestList& from)
{
    if (!to.reserve(to.size() + from.size()))
        return false;
    for (u32 i = 0; i < from.size(); ++i)
        to.push_back(from[i]);
    from.clear();
    return true;
}
} // namespace

u32 unCompressManager_run(void* manager)
{
    static_cast<unCompressManager*>(manager)->update();
    return 0;
}

unCompressManager::~unCompressManager()
{
    if (m_initialized && !m_destroyed)
        destroy(false);
    else
        joinThread();
    deleteFiles(m_queue);
    deleteFiles(m_work);
    deleteFiles(m_done);
    if (m_initialized)
    {
        Synchronize::destroyEvent(m_runEvent);
        Synchronize::destroyEvent(m_allDoneEvent);
        Synchronize::destroyEvent(m_exitEvent);
    }
}

bool unCompressManager::init()
{
    if (m_initialized)
        return m_thread != nullptr;
    Synchronize::createEvent(m_runEvent, "m_runEventExit", false);
    Synchronize::createEvent(m_allDoneEvent, "m_allDoneEvent", false);
    Synchronize::createEvent(m_exitEvent, "m_exitEvent", false);
    Synchronize::resetEvent(m_runEvent);
    Synchronize::resetEvent(m_allDoneEvent);
    Synchronize::resetEvent(m_exitEvent);
    m_queueLock.init();
    m_doneLock.init();
    m_started = false;
    m_waitRequested = false;
    m_busy = false;
    __atomic_store_n(&m_exit, false, __ATOMIC_SEQ_CST);
    m_initialized = true;
    m_destroyed = false;
    m_joined = false;

    // The manager owns its thread object and joins it when it stops, so the
    // thread never runs past the manager's destruction.
    m_thread = new (MemoryId::mId_File) Thread();
    if (!m_thread ||
        m_thread->create(&unCompressManager_run, this, ThreadSettings::m_settings[eThreadId_Uncompression]) != 0)
    {
        ZOR_LOG_ERROR("unCompressManager: the thread \"Uncompression\" could not be started");
        delete m_thread;
        m_thread = nullptr;
        // Nothing waits for a thread that does not run.
        Synchronize::setEvent(m_exitEvent);
        return false;
    }
    return true;
}

void unCompressManager::pushFile(const Path& path)
{
    if (!m_initialized || stopRequested())
        return;
    FileUnCompressRequest request;
    request.m_path = path;
    if (BundleManager* bundles = bundleManager())
        request.m_file = bundles->fileOpen(path, FilepackMode_Stored);
    {
        ScopeLock<Mutex> lock(m_queueLock);
        if (!m_queue.push_back(request))
        {
            // Without room in the queue the request is finished at once: the
            // loader then reads the file itself.
            ZOR_LOG_ERROR("unCompressManager: no memory to queue a file");
            ScopeLock<Mutex> doneLock(m_doneLock);
            if (!m_done.push_back(request))
                delete request.m_file;
        }
    }
    Synchronize::setEvent(m_runEvent);
}

void unCompressManager::start()
{
    if (!m_initialized)
        return;
    // Under the queue lock: the thread reads wait-requested and signals the
    // all-done event under it, so a late signal of the previous batch cannot
    // land after this reset.
    ScopeLock<Mutex> lock(m_queueLock);
    Synchronize::resetEvent(m_allDoneEvent);
    m_started = true;
    __atomic_store_n(&m_waitRequested, false, __ATOMIC_SEQ_CST);
}

void unCompressManager::waitToComplete()
{
    if (!m_started)
        return;
    if (m_thread && !stopRequested())
    {
        {
            ScopeLock<Mutex> lock(m_queueLock);
            __atomic_store_n(&m_waitRequested, true, __ATOMIC_SEQ_CST);
        }
        Synchronize::setEvent(m_runEvent);
        Synchronize::waitEvent(m_allDoneEvent);
    }
    m_started = false;
}

void unCompressManager::checkRequestDone(RequestList& done)
{
    deleteFiles(done);
    done.clear();
    {
        ScopeLock<Mutex> lock(m_doneLock);
        moveRequests(done, m_done);
    }
    // Files of raw, refused or failed requests go here, on the thread that
    // opened them (their bundle handle is that thread's): a collected request
    // never carries a file, so nothing is left for the caller to leak.
    deleteFiles(done);
}

void unCompressManager::destroy(bool noWait)
{
    if (!m_initialized || stopRequested())
        return;
    __atomic_store_n(&m_destroyed, true, __ATOMIC_SEQ_CST);
    __atomic_store_n(&m_exit, true, __ATOMIC_SEQ_CST);
    Synchronize::setEvent(m_runEvent);
    if (noWait)
        return;
    joinThread();
    // A loader still waiting for its batch is released: nothing more will be
    // inflated.
    Synchronize::setEvent(m_allDoneEvent);
}

void unCompressManager::joinThread()
{
    if (!m_thread || m_joined)
        return;
    Synchronize::waitEvent(m_exitEvent);
    m_thread->join();
    delete m_thread;
    m_thread = nullptr;
    m_joined = true;
}

void unCompressManager::update()
{
    while (!exitRequested())
    {
        Synchronize::waitEvent(m_runEvent);
        Synchronize::resetEvent(m_runEvent);
        runPending();
        ScopeLock<Mutex> lock(m_queueLock);
        if (__atomic_load_n(&m_waitRequested, __ATOMIC_SEQ_CST) && !m_busy && m_queue.empty())
            Synchronize::setEvent(m_allDoneEvent);
    }
    // A loader waiting for its batch is released: nothing more will be
    // inflated, and a stop that does not wait (destroy(true)) would otherwise
    // leave it blocked for good.
    Synchronize::setEvent(m_allDoneEvent);
    Synchronize::setEvent(m_exitEvent);
}

void unCompressManager::runPending()
{
    while (!exitRequested())
    {
        {
            ScopeLock<Mutex> lock(m_queueLock);
            if (m_queue.empty())
                return;
            if (!moveRequests(m_work, m_queue))
                return;
            m_busy = true;
        }
        u32 next = 0;
        for (; next < m_work.size() && !exitRequested(); ++next)
        {
            FileUnCompressRequest& request = m_work[next];
            processRequest(request);
            ScopeLock<Mutex> doneLock(m_doneLock);
            if (!m_done.push_back(request))
                delete request.m_file;
        }
        ScopeLock<Mutex> lock(m_queueLock);
        // Requests left by an exit stay with the manager, which deletes their
        // files when it is destroyed.
        for (u32 i = next; i < m_work.size(); ++i)
            m_queue.push_back(m_work[i]);
        m_work.clear();
        m_busy = false;
    }
}

void unCompressManager::processRequest(FileUnCompressRequest& request)
{
    Filepack* file = request.m_file;
    if (!file)
        return;
    // A file that holds no compressed bytes (raw in its bundle, or a copy the
    // open took out of a cache already inflated) is passed on as it is.
    if (!file->isCompressed())
        return;
    if (!file->uncompress())
    {
        // The stream does not give the file's content: the file stays out of
        // the cache so that no partial content is ever served, and its load
        // fails. It is deleted by the collector on the loading thread, which
        // owns the bundle handle it reads through.
        ZOR_LOG_ERROR("unCompressManager: %s did not inflate to its size", file->getPath().getBasename());
        request.m_failed = true;
        return;
    }
    FileManager* files = FileManager::getptr();
    FileManager::Cache* cache = files ? files->getCache(FileManager::Cache_Unlimited) : nullptr;
    if (cache && cache->addFile(request.m_path, file))
        request.m_file = nullptr;
    else
        file->seek(0, 0);
}

void unCompressManager::deleteFiles(RequestList& requests)
{
    for (u32 i = 0; i < requests.size(); ++i)
    {
        delete requests[i].m_file;
        requests[i].m_file = nullptr;
    }
}
} // namespace ZOR
