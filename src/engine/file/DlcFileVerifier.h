#pragma once

#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "core/types.h"

#include <atomic>

// Checks downloaded files against the length and MD5 their manifest gives,
// on a thread of its own ("Dlc File Check"), so that the main thread never
// reads a large file: the main thread queues checks and collects the answers
// once per frame. When no thread can be had (no thread manager, or the system
// refuses one) the checks run on the main thread instead, at most StepBytes
// of file per pump(), so a frame still never reads a whole large file.

namespace ZOR
{
class Thread;
struct ThreadSettings;

class DlcFileVerifier
{
public:
    struct Answer
    {
        u32 ticket = 0;
        bool matches = false;
    };

    // Bytes read between two looks at the stop request (worker), and per
    // pump() (main thread, without a worker).
    static constexpr u64 StepBytes = 1024 * 1024;

    DlcFileVerifier();
    // Stops the worker (a check in progress ends at its next step) and waits
    // for it to leave; unanswered checks are dropped.
    ~DlcFileVerifier();

    DlcFileVerifier(const DlcFileVerifier&) = delete;
    DlcFileVerifier& operator=(const DlcFileVerifier&) = delete;

    // Queues a check of the file at 'path': its length must be 'size' and,
    // unless 'md5' is empty, its MD5 (hexadecimal, either case) 'md5'.
    // Answers the check's ticket (never 0). The first request starts the
    // worker thread.
    u32 request(const char* path, i64 size, const char* md5);
    // Forgets a check: its answer is never handed out.
    void cancel(u32 ticket);
    // Without a worker, runs the queued checks on the calling thread for at
    // most StepBytes of file; nothing with a worker.
    void pump();
    // Appends the answers of finished checks, in request order.
    void collect(vector<Answer>& answers);

    // The whole check of one file on the calling thread; an unreadable file
    // does not match.
    static bool checkFile(const char* path, i64 size, const char* md5);

    // Called on the checking thread before each check starts (a test holds
    // the worker with it).
    using CheckHook = void (*)(const char* path);
    static inline CheckHook s_beforeCheck = nullptr;

    static const ThreadSettings& getThreadSettings();

private:
    struct Check;

    static u32 threadProxy(void* verifier);
    void threadLoop();
    void startWorker();
    // Reads the check's file a step further (at most 'budget' bytes, added
    // to 'used'); true once the check has its answer.
    static bool step(Check& check, u64 budget, u64& used);
    static void finish(Check& check, bool matches);
    static void release(Check* check);

    Mutex m_lock;
    ZOR_THREAD_EVENT m_wakeEvent;
    ZOR_THREAD_EVENT m_stoppedEvent;
    // In request order; owned. The worker reads the check it marked running
    // without the lock: nobody else touches that one until it is done.
    vector<Check*> m_checks;
    Thread* m_thread = nullptr;
    std::atomic<bool> m_stopRequested{false};
    bool m_workerTried = false;
    u32 m_nextTicket = 1;
};
} // namespace ZOR
