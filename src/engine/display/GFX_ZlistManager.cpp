#include "engine/display/GFX_ZlistManager.h"

namespace ZOR
{
u32 GFX_ZlistManager::getUnusedZListView()
{
    for (u32 i = 0; i < m_nodes.size(); ++i)
    {
        if (!m_nodes[i].m_used)
        {
            m_nodes[i].m_used = true;
            return i;
        }
    }
    if (!m_nodes.push_back(Node{}))
        return 0xFFFFFFFFu;
    m_nodes.back().m_used = true;
    return m_nodes.size() - 1;
}

void GFX_ZlistManager::reset(u32 index)
{
    if (index < m_nodes.size())
        m_nodes[index].m_primitiveCount = 0;
}

void GFX_ZlistManager::resetAll()
{
    for (Node& node : m_nodes)
    {
        node.m_used = false;
        node.m_primitiveCount = 0;
    }
}

void GFX_ZlistManager::destroyAll()
{
    m_nodes = vector<Node>();
}
} // namespace ZOR
