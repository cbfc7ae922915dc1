#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The per-view primitive lists of a frame. Each active view takes one node at
// the start of the frame and gives it back at the end; nodes are reused from
// frame to frame, so after the first frame taking a node allocates nothing.
//
// A node holds its used flag and the count of primitives queued on it; the
// sorted lists themselves come with the primitives.

namespace ZOR
{
class GFX_ZlistManager
{
public:
    GFX_ZlistManager() = default;
    ~GFX_ZlistManager() { destroyAll(); }

    GFX_ZlistManager(const GFX_ZlistManager&) = delete;
    GFX_ZlistManager& operator=(const GFX_ZlistManager&) = delete;

    // Index of the first free node, marked used; a new node when all are in
    // use. 0xFFFFFFFF only when a new node cannot be allocated.
    u32 getUnusedZListView();
    // Empties one node (an index out of range is ignored).
    void reset(u32 index);
    // Empties every node and clears every used flag.
    void resetAll();
    // Frees every node; the node count becomes 0.
    void destroyAll();

    u32 getNodeCount() const { return m_nodes.size(); }
    bool isUsed(u32 index) const { return index < m_nodes.size() && m_nodes[index].m_used; }

private:
    struct Node
    {
        bool m_used = false;
        u32 m_primitiveCount = 0;
    };

    vector<Node> m_nodes;
};
} // namespace ZOR
