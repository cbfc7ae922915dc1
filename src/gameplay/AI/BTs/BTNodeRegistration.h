#pragma once

#include "core/object/ObjectFactory.h"

// The behaviour-tree node classes, each template in the node-template
// registry ("btNodes") and its node in the runtime-node registry
// ("btNodesInstance"). A new node kind is one registerBTNodePair line in
// registerBTNodes; the game interface commits them in its list order.

namespace ZOR
{
template <typename Node, typename NodeTemplate>
void registerBTNodePair(ObjectFactory& templates, ObjectFactory& nodes)
{
    templates.RegisterObject<NodeTemplate>(NodeTemplate::GetClassCRCStatic());
    nodes.RegisterObject<Node>(Node::GetClassCRCStatic());
}

// Registers every node class that exists.
void registerBTNodes(ObjectFactory& templates, ObjectFactory& nodes);
} // namespace ZOR
