#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// What a blend tree produces: the result types (the 2D and 3D animation
// results) derive from BlendTreeResult over themselves and add their weighted
// leaves; the base keeps the nodes that took part.

namespace ZOR
{
template <class T>
class BlendTreeNode;

// The polymorphic face of every result, as nodes hand results around.
class BlendTreeResultBase
{
public:
    BlendTreeResultBase() = default;
    BlendTreeResultBase(const BlendTreeResultBase&) = default;
    BlendTreeResultBase& operator=(const BlendTreeResultBase&) = default;
    virtual ~BlendTreeResultBase() = default;
};

template <class T>
class BlendTreeResult : public BlendTreeResultBase
{
public:
    using NodeList = vector<BlendTreeNode<T>*, MemoryId::mId_Vector>;

    // Merges other (a T) as a contribution of the given weight: the base
    // appends other's playing nodes; the result types also scale and append
    // its leaves and use isMain (the main contribution keeps its events and
    // result-level fields) and isDominant (the heaviest contribution).
    virtual void updateBlend(BlendTreeResultBase* other, bool /*isMain*/, bool /*isDominant*/, f32 /*weight*/)
    {
        append(static_cast<BlendTreeResult*>(other)->m_playingNodes);
    }
    // Adds an additive layer's result (a T) on top: its playing nodes here;
    // the result types append its leaves unchanged.
    virtual void addLayer(BlendTreeResultBase* layer) { append(static_cast<BlendTreeResult*>(layer)->m_playingNodes); }
    // Empties the result and releases its storage.
    virtual void clearMemory() { m_playingNodes = NodeList(); }
    // Empties the result for a new evaluation, keeping the storage.
    virtual void clear() { m_playingNodes.clear(); }

    // Every node that took part in producing the result, in order.
    NodeList m_playingNodes;

protected:
    void append(const NodeList& nodes)
    {
        if (&nodes == &m_playingNodes)
            return;
        for (BlendTreeNode<T>* node : nodes)
            m_playingNodes.push_back(node);
    }
};
} // namespace ZOR
