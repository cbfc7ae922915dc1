#pragma once

#include "core/types.h"

// The main run loop of the Linux shell and its display links.
//
// A display link calls its target once every 'frame interval' refreshes of
// the 60 Hz display clock (ShellClock) while it is in the run loop. The run
// loop advances the clock one refresh at a time; the application loop
// (ShellApplication) turns it between life-cycle events.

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

class ShellRunLoop
{
public:
    static constexpr u32 kMaxLinks = 8;

    // The main thread's run loop.
    static ShellRunLoop& main();

    // Moves the display clock on by one refresh and calls the display links
    // that are due, in the order they were added.
    void runRefresh();

    // Display links in the loop.
    u32 linkCount() const { return m_linkCount; }

private:
    friend class ShellDisplayLink;
    bool add(ShellDisplayLink* link);
    void remove(ShellDisplayLink* link);

    ShellDisplayLink* m_links[kMaxLinks] = {};
    u32 m_linkCount = 0;
};
} // namespace ZOR
