#include "platform/shell/ShellRunLoop.h"

#include "core/log/Log.h"
#include "platform/shell/ShellClock.h"
#include "platform/uikit/UIKit.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace ZOR
{
ShellDisplayLink::~ShellDisplayLink()
{
    invalidate();
}

void ShellDisplayLink::setFrameInterval(i64 interval)
{
    if (interval < 1)
        return;
    m_interval = interval;
    if (m_refreshesToGo > interval)
        m_refreshesToGo = interval;
}

void ShellDisplayLink::addToRunLoop(ShellRunLoop& loop)
{
    if (m_loop)
        return;
    m_refreshesToGo = m_interval;
    if (loop.add(this))
        m_loop = &loop;
}

void ShellDisplayLink::invalidate()
{
    if (!m_loop)
        return;
    m_loop->remove(this);
    m_loop = nullptr;
}

struct ShellHandOverQueue
{
    mutable std::mutex mutex;
    std::deque<std::function<void()>> calls;
};

namespace
{
std::mutex s_shellRunLoopThreadMutex;
std::thread::id s_shellRunLoopMainThread;
bool s_shellRunLoopMainThreadSet = false;
} // namespace

ShellRunLoop::ShellRunLoop() : m_handOvers(new ShellHandOverQueue) {}

ShellRunLoop::~ShellRunLoop()
{
    delete m_handOvers;
}

ShellRunLoop& ShellRunLoop::main()
{
    {
        std::lock_guard<std::mutex> lock(s_shellRunLoopThreadMutex);
        if (!s_shellRunLoopMainThreadSet)
        {
            s_shellRunLoopMainThread = std::this_thread::get_id();
            s_shellRunLoopMainThreadSet = true;
        }
    }
    static ShellRunLoop loop;
    return loop;
}

void ShellRunLoop::setMainThread()
{
    std::lock_guard<std::mutex> lock(s_shellRunLoopThreadMutex);
    s_shellRunLoopMainThread = std::this_thread::get_id();
    s_shellRunLoopMainThreadSet = true;
}

bool ShellRunLoop::isMainThread()
{
    std::lock_guard<std::mutex> lock(s_shellRunLoopThreadMutex);
    return s_shellRunLoopMainThreadSet && s_shellRunLoopMainThread == std::this_thread::get_id();
}

void ShellRunLoop::handOver(HandOver function, void* param)
{
    if (function == nullptr)
        return;
    post([function, param]() { function(param); });
}

void ShellRunLoop::post(std::function<void()> work)
{
    if (!work)
        return;
    std::lock_guard<std::mutex> lock(m_handOvers->mutex);
    m_handOvers->calls.push_back(std::move(work));
}

u32 ShellRunLoop::runHandOvers()
{
    std::deque<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(m_handOvers->mutex);
        due.swap(m_handOvers->calls);
    }
    for (auto& call : due)
        call();
    return static_cast<u32>(due.size());
}

u32 ShellRunLoop::pendingHandOvers() const
{
    std::lock_guard<std::mutex> lock(m_handOvers->mutex);
    return static_cast<u32>(m_handOvers->calls.size());
}

bool ShellRunLoop::add(ShellDisplayLink* link)
{
    if (m_linkCount == kMaxLinks)
    {
        ZOR_LOG_ERROR("the run loop holds %u display links already", kMaxLinks);
        return false;
    }
    m_links[m_linkCount++] = link;
    return true;
}

void ShellRunLoop::remove(ShellDisplayLink* link)
{
    for (u32 i = 0; i < m_linkCount; ++i)
    {
        if (m_links[i] != link)
            continue;
        for (u32 j = i + 1; j < m_linkCount; ++j)
            m_links[j - 1] = m_links[j];
        m_links[--m_linkCount] = nullptr;
        return;
    }
}

void ShellRunLoop::runRefresh()
{
    ShellClock::nextRefresh();
    runHandOvers();
    // The UI kit's layer animations follow the display clock.
    UIKit::CAMediaClock::advance(1.0 / ShellClock::kRefreshRate);
    // A target may add or remove links: work on the list as it was, and skip
    // the links that left meanwhile.
    ShellDisplayLink* due[kMaxLinks];
    u32 dueCount = 0;
    for (u32 i = 0; i < m_linkCount; ++i)
    {
        ShellDisplayLink* link = m_links[i];
        if (--link->m_refreshesToGo > 0)
            continue;
        link->m_refreshesToGo = link->m_interval;
        due[dueCount++] = link;
    }
    for (u32 i = 0; i < dueCount; ++i)
    {
        bool stillIn = false;
        for (u32 j = 0; j < m_linkCount; ++j)
            stillIn = stillIn || m_links[j] == due[i];
        if (stillIn)
            due[i]->m_callback(due[i]->m_target);
    }
}
} // namespace ZOR
