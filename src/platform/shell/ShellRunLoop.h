#pragma once

#include "core/types.h"

#include <functional>

// The main run loop of the Linux shell and its display links.
//
// A display link calls its target once every 'frame interval' refreshes of
// the 60 Hz display clock (ShellClock) while it is in the run loop. The run
// loop advances the clock one refresh at a time; the application loop
// (ShellApplication) turns it between life-cycle events.
//
// Other threads hand work over to the main thread through the loop's
// hand-over queue: a hand-over is never run by the call that queues it, not
// even on the main thread; it runs at the next turn of the loop (runRefresh,
// or runHandOvers when a test or the host pumps the queue).

namespace ZOR
{
class ShellRunLoop;

class ShellDisplayLink
{
public:
    using Callback = void (*)(void* target);

    ShellDisplayLink(Callback callback, void* target) : m_callback(callback), m_target(target) {}
    ~ShellDisplayLink();
    ShellDisplayLink(const ShellDisplayLink&) = delete;
    ShellDisplayLink& operator=(const ShellDisplayLink&) = delete;

    // Refreshes between two calls; values below 1 are ignored.
    void setFrameInterval(i64 interval);
    i64 frameInterval() const { return m_interval; }

    // Starts calling the target from the next refresh on.
    void addToRunLoop(ShellRunLoop& loop);
    // Leaves the run loop; the target is not called again.
    void invalidate();
    bool isRunning() const { return m_loop != nullptr; }

private:
    friend class ShellRunLoop;

    Callback m_callback;
    void* m_target;
    i64 m_interval = 1;
    i64 m_refreshesToGo = 1;
    ShellRunLoop* m_loop = nullptr;
};

struct ShellHandOverQueue;

class ShellRunLoop
{
public:
    static constexpr u32 kMaxLinks = 8;
    using HandOver = void (*)(void* param);

    ShellRunLoop();
    ~ShellRunLoop();
    ShellRunLoop(const ShellRunLoop&) = delete;
    ShellRunLoop& operator=(const ShellRunLoop&) = delete;

    // The main thread's run loop.
    static ShellRunLoop& main();

    // Moves the display clock on by one refresh and calls the display links
    // that are due, in the order they were added.
    void runRefresh();

    // Display links in the loop.
    u32 linkCount() const { return m_linkCount; }

    // Queues function(param) for a later turn of the loop; any thread. A null
    // function is ignored.
    void handOver(HandOver function, void* param);
    // Runs the hand-overs queued before this call, oldest first (those they
    // queue wait for the next turn); returns how many ran.
    u32 runHandOvers();
    u32 pendingHandOvers() const;

    // The main thread: the one that last called setMainThread (the process
    // entry does), else the first thread that asked for main().
    static void setMainThread();
    static bool isMainThread();
    // The same queue for work written as a closure (runHandOvers runs it).
    void post(std::function<void()> work);

private:
    friend class ShellDisplayLink;
    bool add(ShellDisplayLink* link);
    void remove(ShellDisplayLink* link);

    ShellDisplayLink* m_links[kMaxLinks] = {};
    u32 m_linkCount = 0;
    ShellHandOverQueue* m_handOvers;
};
} // namespace ZOR
