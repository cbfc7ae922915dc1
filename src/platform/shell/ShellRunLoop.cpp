#include "platform/shell/ShellRunLoop.h"

#include "core/log/Log.h"
#include "platform/shell/ShellClock.h"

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

ShellRunLoop& ShellRunLoop::main()
{
    static ShellRunLoop loop;
    return loop;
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
