#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"

// The decompression manager: inflates, on its own thread ("Uncompression"),
// the compressed bundle files of a loading batch while the resource loading
// thread goes on reading. Each pushed file is opened with its stored
// (compressed) bytes, inflated once on the thread and put into the file
// manager's unlimited cache, where the loader's later open finds it; the
// request is then reported done.
//
// Batch protocol (all calls from the resource loading thread): start; pushFile
// for every compressed file, polling checkRequestDone between other work;
// waitToComplete; a last checkRequestDone.

namespace ZOR
{
class Filepack;
class Thread;

class unCompressManager : public TemplateSingleton<unCompressManager>
{
public:
    struct FileUnCompressRequest
    {
        Path m_path;
        // The packed file: null when it could not be opened or once it went
        // into the cache. A file left here (a raw file, one the cache refused
        // or a failed one) is deleted when the request is collected, on the
        // collecting thread that opened it: collected requests hold no file.
        Filepack* m_file = nullptr;
        // The stored stream did not inflate to the file's size: the file was
        // not cached and its load must fail.
        bool m_failed = false;
    };
    using RequestList = vector<FileUnCompressRequest, MemoryId::mId_Vector>;

    // Made the instance by its creator (start-up).
    unCompressManager() = default;
    // Stops the thread (waiting for it) and deletes the packed files of every
    // request not collected.
    ~unCompressManager();

    unCompressManager(const unCompressManager&) = delete;
    unCompressManager& operator=(const unCompressManager&) = delete;

    // Creates the events and locks, clears the flags and starts the thread.
    // False when the thread cannot be started.
    [[nodiscard]] bool init();
    // Opens the file through the bundle manager with its stored bytes (a
    // cached copy is taken out of the caches) and queues it for the thread.
    void pushFile(const Path& path);
    // Begins a batch.
    void start();
    // Blocks until every file pushed in the batch is done; returns at once
    // when no batch was started.
    void waitToComplete();
    // Hands every request finished since the last call to the caller (its
    // previous contents are discarded). Packed files the requests still hold
    // are deleted first, on this thread, which opened them.
    void checkRequestDone(RequestList& done);
    // Tells the thread to stop after its current file. Unless noWait is set,
    // waits for it to end. The destructor always waits, so the thread never
    // outlives the manager; the locks go with the manager.
    void destroy(bool noWait);

    // The thread body: sleeps on the run event, runs the pending requests and
    // reports the batch done when asked, until exit is set.
    void update();

    bool isRunning() const { return m_initialized && !stopRequested(); }
    bool isStarted() const { return m_started; }

private:
    void runPending();
    void processRequest(FileUnCompressRequest& request);
    bool exitRequested() const { return __atomic_load_n(&m_exit, __ATOMIC_SEQ_CST); }
    // destroy() may run on another thread than the loader's calls.
    bool stopRequested() const { return __atomic_load_n(&m_destroyed, __ATOMIC_SEQ_CST); }
    void joinThread();
    static void deleteFiles(RequestList& requests);

    ZOR_THREAD_EVENT m_runEvent;
    ZOR_THREAD_EVENT m_allDoneEvent;
    ZOR_THREAD_EVENT m_exitEvent;
    Mutex m_queueLock;
    Mutex m_doneLock;
    RequestList m_queue;
    RequestList m_work;
    RequestList m_done;
    bool m_started = false;
    bool m_waitRequested = false;
    bool m_exit = false;
    bool m_busy = false;

    Thread* m_thread = nullptr;
    bool m_initialized = false;
    bool m_destroyed = false;
    bool m_joined = false;
};

// The thread's entry: runs update() of the manager given as user data.
u32 unCompressManager_run(void* manager);
} // namespace ZOR
