#pragma once

#include "core/file/Path.h"
#include "engine/blendTree/BlendTreeNode.h"
#include "engine/blendTree/BlendTreeTransition.h"

#include <utility>

// A blend tree turns named inputs into a result of type T (which animations
// play with which weights). The template holds the shared, cooked nodes,
// transitions and additive layers; a runtime tree made from it holds the
// runtime nodes of one owner. The owner picks the active node by name; when
// the set of playing nodes changes, the tree looks for a transition from a
// node that played to one that now plays. Each additive layer is a small tree
// of its own (its first node is its root) whose result is added on top.

namespace ZOR
{
class ObjectFactory;

// The nodes and transitions of one additive layer of a tree template; node
// names are looked up in the layer's own map.
template <class T>
struct AdditiveLayer_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AdditiveLayer_Template)

public:
    using NodeTemplateList = vector<BlendTreeNodeTemplate<T>*>;
    using TransitionList = vector<BlendTreeTransition_Template<T>>;

    // Copies share the node templates: the tree template owns them.
    NodeTemplateList m_nodeTemplates;
    TransitionList m_transitions;
    typename BlendTreeNodeTemplate<T>::TemplateMap m_nodeMap;
};

template <class T>
void AdditiveLayer_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("nodeTemplates", m_nodeTemplates, nullptr, flags);
    serializer->Serialize("transitions", m_transitions, flags);
}

template <class T>
class BlendTreeTemplate : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeTemplate, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    using NodeTemplate = BlendTreeNodeTemplate<T>;
    using NodeTemplateList = vector<NodeTemplate*>;
    using Transition = BlendTreeTransition_Template<T>;
    using TransitionList = vector<Transition>;
    using LayerList = vector<AdditiveLayer_Template<T>>;
    using TemplateMap = typename NodeTemplate::TemplateMap;

    BlendTreeTemplate() = default;
    BlendTreeTemplate(const BlendTreeTemplate&) = delete;
    BlendTreeTemplate& operator=(const BlendTreeTemplate&) = delete;
    ~BlendTreeTemplate() override
    {
        deleteNodes(m_nodeTemplates, m_transitions);
        for (AdditiveLayer_Template<T>& layer : m_additiveLayers)
            deleteNodes(layer.m_nodeTemplates, layer.m_transitions);
    }

    // Links the tree after reading: fills the name maps, numbers the
    // transitions and attaches each to the nodes it names (the tree's own
    // lists first, then each layer's). False when a transition names a node
    // that is not there (the names that are there are still linked) or the
    // tree's lists fail; layers are linked up to the first that fails.
    virtual bool onTemplateLoaded(const Path&)
    {
        if (!link(m_nodeTemplates, m_transitions, m_nodeMap))
            return false;
        for (AdditiveLayer_Template<T>& layer : m_additiveLayers)
            if (!link(layer.m_nodeTemplates, layer.m_transitions, layer.m_nodeMap))
                return false;
        return true;
    }
    // Undoes the linking.
    virtual void onTemplateDelete()
    {
        unlink(m_nodeTemplates, m_nodeMap);
        for (AdditiveLayer_Template<T>& layer : m_additiveLayers)
            unlink(layer.m_nodeTemplates, layer.m_nodeMap);
    }

    NodeTemplateList m_nodeTemplates;
    TransitionList m_transitions;
    LayerList m_additiveLayers;
    TemplateMap m_nodeMap;
    // The registries of node templates (read with the template) and of
    // runtime nodes (instance images); the derived tree templates set them.
    ObjectFactory* m_nodeFactory = nullptr;
    ObjectFactory* m_nodeInstanceFactory = nullptr;

private:
    static void deleteNodes(NodeTemplateList& nodes, TransitionList& transitions)
    {
        // Pieces read into a load-in-place block go with the block.
        if (!nodes.isLoadInPlace())
            for (NodeTemplate* node : nodes)
                delete node;
        nodes.clear();
        if (!transitions.isLoadInPlace())
            for (Transition& transition : transitions)
                delete transition.m_node;
        for (Transition& transition : transitions)
            transition.m_node = nullptr;
    }

    static bool link(NodeTemplateList& nodes, TransitionList& transitions, TemplateMap& nodeMap)
    {
        nodeMap.clear();
        for (NodeTemplate* node : nodes)
            if (node != nullptr)
                node->fillNodesMap(nodeMap);
        for (u32 i = 0; i < transitions.size(); ++i)
            transitions[i].m_transitionIndex = i;
        bool linked = true;
        for (Transition& transition : transitions)
        {
            for (StringID name : transition.m_fromNodes)
            {
                NodeTemplate** node = nodeMap.getValue(name);
                if (node != nullptr && *node != nullptr)
                    (*node)->addTransitionFrom(&transition);
                else
                    linked = false;
            }
            for (StringID name : transition.m_toNodes)
            {
                NodeTemplate** node = nodeMap.getValue(name);
                if (node != nullptr && *node != nullptr)
                    (*node)->addTransitionTo(&transition);
                else
                    linked = false;
            }
        }
        return linked;
    }

    static void unlink(NodeTemplateList& nodes, TemplateMap& nodeMap)
    {
        nodeMap.clear();
        for (NodeTemplate* node : nodes)
            if (node != nullptr)
                node->onTemplateDelete();
    }
};

template <class T>
void BlendTreeTemplate<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // Nested node templates, at every depth, come from the tree's registry.
    ObjectFactory* previous = serializer->getDefaultFactory();
    if (m_nodeFactory != nullptr)
        serializer->setDefaultFactory(m_nodeFactory);
    serializer->Serialize("nodeTemplates", m_nodeTemplates, nullptr, flags);
    serializer->Serialize("transitions", m_transitions, flags);
    serializer->Serialize("additiveLayers", m_additiveLayers, flags);
    serializer->setDefaultFactory(previous);
}

// The runtime side of one additive layer. Its first node is its root, always
// its active node.
template <class T>
struct AdditiveLayer
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AdditiveLayer)

public:
    using NodeList = typename BlendTreeResult<T>::NodeList;

    BlendTreeNode<T>* getRoot() const { return m_nodes.empty() ? nullptr : m_nodes[0]; }

    NodeList m_nodes;
    vector<BlendTreeTransition<T>> m_transitions;
    typename BlendTreeInitData<T>::NodeMap m_nodeMap;
    NodeList m_playingNodes;
    BlendTreeTransition<T>* m_previousTransition = nullptr;
    BlendTreeTransition<T>* m_currentTransition = nullptr;
    BlendTreeTransition<T>* m_defaultTransition = nullptr;
    bool m_started = false;
    u32 m_blendFrames = 0;
    u32 m_transitionFlags = 0;
    T m_result;
};

template <class T>
void AdditiveLayer<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("nodes", m_nodes, nullptr, flags);
    serializer->Serialize("transitions", m_transitions, flags);
}

template <class T>
class BlendTree : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTree, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    using Node = BlendTreeNode<T>;
    using NodeList = typename BlendTreeResult<T>::NodeList;
    using NodeMap = typename BlendTreeInitData<T>::NodeMap;
    using Transition = BlendTreeTransition<T>;
    using TransitionList = vector<Transition>;
    using Template = BlendTreeTemplate<T>;
    // blendFrames when nothing changed that needs a cross-fade decision.
    static constexpr u32 NoBlendDecision = 0xFFFFFFFFu;

    BlendTree() = default;
    BlendTree(const BlendTree&) = delete;
    BlendTree& operator=(const BlendTree&) = delete;
    ~BlendTree() override
    {
        releaseNodes(m_nodes, m_transitions);
        if (m_additiveLayers.isLoadInPlace())
        {
            // Layers read in place are not destroyed by their list; what
            // they took from the heap while running is released here.
            for (AdditiveLayer<T>& layer : m_additiveLayers)
                layer.~AdditiveLayer<T>();
            return;
        }
        for (AdditiveLayer<T>& layer : m_additiveLayers)
            releaseNodes(layer.m_nodes, layer.m_transitions);
    }

    // Makes the runtime nodes and transitions of the tree and of its layers
    // from the template (for the scratch tree of an instance image).
    void createFromTemplate(const Template* treeTemplate)
    {
        m_treeTemplate = treeTemplate;
        createList(treeTemplate->m_nodeTemplates, treeTemplate->m_transitions, m_nodes, m_transitions);
        m_additiveLayers.resize(treeTemplate->m_additiveLayers.size());
        for (u32 i = 0; i < m_additiveLayers.size(); ++i)
        {
            AdditiveLayer<T>& layer = m_additiveLayers[i];
            const AdditiveLayer_Template<T>& layerTemplate = treeTemplate->m_additiveLayers[i];
            layer.m_started = false;
            createList(layerTemplate.m_nodeTemplates, layerTemplate.m_transitions, layer.m_nodes, layer.m_transitions);
        }
    }

    // Binds the nodes and transitions to the template (the tree's lists,
    // then each layer's): every node enters the list's name map, transitions
    // with no node names become the default one (the last wins).
    void init(BlendTreeInitData<T>* initData, const Template* treeTemplate)
    {
        m_treeTemplate = treeTemplate;
        m_loadedInPlace = initData->m_loadedInPlace;
        initList(initData, treeTemplate->m_nodeTemplates, treeTemplate->m_transitions, m_nodes, m_transitions,
                 m_nodeMap, m_defaultTransition);
        for (u32 i = 0; i < m_additiveLayers.size() && i < treeTemplate->m_additiveLayers.size(); ++i)
        {
            AdditiveLayer<T>& layer = m_additiveLayers[i];
            const AdditiveLayer_Template<T>& layerTemplate = treeTemplate->m_additiveLayers[i];
            initList(initData, layerTemplate.m_nodeTemplates, layerTemplate.m_transitions, layer.m_nodes,
                     layer.m_transitions, layer.m_nodeMap, layer.m_defaultTransition);
        }
    }

    void onLoadResource(BlendTreeLoadResourceBase* data)
    {
        forEachNode([data](Node* node) { node->onLoadResource(data); });
    }

    // Releases what the nodes took from the heap (before the tree goes).
    void free()
    {
        forEachNode([](Node* node) { node->free(); });
    }

    // One update with the time step dt (seconds) and the owner's inputs:
    // fills result, blendFrames and transitionFlags.
    virtual void update(f32 dt, const InputList& inputs)
    {
        if (m_requestedNode.isValid())
        {
            Node** requested = m_nodeMap.getValue(m_requestedNode);
            m_requestedNode.invalidate();
            if (requested != nullptr && *requested != nullptr && *requested != m_activeNode)
            {
                m_activeNode = *requested;
                m_activeNode->onBecomeActive(inputs);
                m_currentTransition = nullptr;
            }
            else if (m_restartActiveNode && m_activeNode != nullptr)
            {
                m_activeNode->onBecomeActive(inputs);
            }
        }
        else if (m_restartActiveNode && m_activeNode != nullptr)
        {
            m_activeNode->onBecomeActive(inputs);
        }
        if (m_activeNode == nullptr)
            return;

        m_restartActiveNode = false;
        m_blendFrames = NoBlendDecision;
        m_transitionFlags = 0;
        if (m_previousTransition != nullptr && m_previousTransition != m_currentTransition &&
            m_previousTransition->m_node != nullptr)
            m_previousTransition->m_node->onBecomeInactive();
        m_previousTransition = m_currentTransition;

        swapLists(m_playingNodes, m_previousPlayingNodes);
        m_playingNodes.clear();
        m_activeNode->getPlayingNodes(inputs, m_playingNodes);
        checkNodeActivateChange();

        if (m_skipTransitionsOnce)
        {
            m_skipTransitionsOnce = false;
            m_previousTransition = nullptr;
            m_currentTransition = nullptr;
        }
        else
        {
            findTransitions(m_previousPlayingNodes, m_playingNodes, m_currentTransition, m_blendFrames, m_transitions,
                            m_defaultTransition, m_activeNode);
            updateTransitions(dt, inputs, m_currentTransition, m_previousTransition, m_transitions, m_activeNode,
                              m_blendFrames, m_transitionFlags, m_workResult);
        }

        if (m_currentTransition == nullptr)
        {
            m_workResult.T::clear();
            if (m_previousTransition != nullptr)
                m_activeNode->onBecomeActive(inputs);
            m_activeNode->updateResult(dt, inputs, &m_workResult);
        }
        m_result = m_workResult;

        for (AdditiveLayer<T>& layer : m_additiveLayers)
        {
            Node* root = layer.getRoot();
            if (root == nullptr)
                continue;
            if (!layer.m_started)
            {
                root->onBecomeActive(inputs);
                layer.m_started = true;
            }
            layer.m_previousTransition = layer.m_currentTransition;
            updateLayer(dt, inputs, layer);
            m_result.addLayer(&layer.m_result);
        }
    }

    // True when every node and transition node is valid.
    virtual bool validate() const
    {
        bool valid = true;
        const_cast<BlendTree*>(this)->forEachNode(
            [&valid](Node* node)
            {
                if (valid && !node->validate())
                    valid = false;
            });
        return valid;
    }

    // The transition step: starts, keeps running or ends the current
    // transition and sets the cross-fade outputs. Derived trees add their
    // own end conditions.
    virtual void updateTransitions(f32 dt, const InputList& inputs, Transition*& current, Transition*& previous,
                                   TransitionList& /*transitions*/, Node* /*activeNode*/, u32& blendFrames,
                                   u32& transitionFlags, T& result)
    {
        if (current == nullptr)
        {
            if (previous != nullptr)
                blendFrames = 0;
            return;
        }
        if (current == previous)
        {
            result.T::clear();
            if (current->m_node != nullptr)
                current->m_node->updateResult(dt, inputs, &result);
            return;
        }
        const BlendTreeTransition_Template<T>* transitionTemplate = current->m_transitionTemplate;
        transitionFlags = transitionTemplate->m_transitionFlags;
        if (transitionTemplate->m_blendFrames != 0)
            blendFrames = transitionTemplate->m_blendFrames;
        else if (previous != nullptr && transitionTemplate->m_interruptBlendFrames != 0)
            blendFrames = transitionTemplate->m_interruptBlendFrames;
        else
            blendFrames = 0;
        if (current->m_node == nullptr)
        {
            current = nullptr;
            return;
        }
        current->m_node->onBecomeActive(inputs);
        result.T::clear();
        current->m_node->updateResult(dt, inputs, &result);
    }

    Node* getNode(StringID name) const
    {
        Node* const* node = m_nodeMap.getValue(name);
        return node != nullptr ? *node : nullptr;
    }

    const Template* m_treeTemplate = nullptr;
    NodeList m_nodes;
    NodeMap m_nodeMap;
    TransitionList m_transitions;
    vector<AdditiveLayer<T>> m_additiveLayers;
    T m_workResult;
    // What the owner reads after update.
    T m_result;
    NodeList m_playingNodes;
    NodeList m_previousPlayingNodes;
    Node* m_activeNode = nullptr;
    Transition* m_previousTransition = nullptr;
    Transition* m_currentTransition = nullptr;
    Transition* m_defaultTransition = nullptr;
    // A node name the owner wants active at the next update.
    StringID m_requestedNode = StringID(StringID::InvalidId);
    u32 m_blendFrames = NoBlendDecision;
    u32 m_transitionFlags = 0;
    bool m_restartActiveNode = false;
    bool m_skipTransitionsOnce = false;
    bool m_loadedInPlace = false;

protected:
    // The layer's own update: its playing set, transition search and
    // transition step, then its root's result when no transition plays.
    void updateLayer(f32 dt, const InputList& inputs, AdditiveLayer<T>& layer)
    {
        Node* root = layer.getRoot();
        swapLists(layer.m_playingNodes, m_previousPlayingNodes);
        layer.m_playingNodes.clear();
        root->getPlayingNodes(inputs, layer.m_playingNodes);
        findTransitions(m_previousPlayingNodes, layer.m_playingNodes, layer.m_currentTransition, layer.m_blendFrames,
                        layer.m_transitions, layer.m_defaultTransition, root);
        updateTransitions(dt, inputs, layer.m_currentTransition, layer.m_previousTransition, layer.m_transitions, root,
                          layer.m_blendFrames, layer.m_transitionFlags, layer.m_result);
        if (layer.m_currentTransition == nullptr)
        {
            layer.m_result.T::clear();
            if (layer.m_previousTransition != nullptr)
                root->onBecomeActive(inputs);
            root->updateResult(dt, inputs, &layer.m_result);
        }
    }

    // Chooses the transition for a change of the playing set (see the
    // search rules in the comments below).
    static void findTransitions(const NodeList& previousNodes, const NodeList& playingNodes, Transition*& current,
                                u32& blendFrames, TransitionList& transitions, Transition* defaultTransition,
                                Node* activeNode)
    {
        if (previousNodes.empty())
            return;
        for (Node* node : playingNodes)
        {
            // A node that keeps playing: the change needs no transition.
            if (contains(previousNodes, node))
                return;
            const BlendTreeNodeTemplate<T>* nodeTemplate = node->getTemplate();
            if (nodeTemplate == nullptr)
                continue;
            if (current != nullptr)
            {
                if (nodeTemplate->hasTransitionTo(current->m_transitionTemplate))
                    return;
                current = nullptr;
            }
            blendFrames = 0;
            const auto& into = nodeTemplate->m_transitionsTo;
            for (u32 t = 0; t < into.size(); ++t)
            {
                const BlendTreeTransition_Template<T>* candidate = into[t];
                bool decided = false;
                bool chosen = false;
                for (Node* previous : previousNodes)
                {
                    const BlendTreeNodeTemplate<T>* previousTemplate = previous->getTemplate();
                    if (previousTemplate == nullptr)
                        continue;
                    if (previousTemplate->hasTransitionTo(candidate))
                    {
                        decided = true;
                        break;
                    }
                    if (previousTemplate->hasTransitionFrom(candidate))
                    {
                        decided = chosen = true;
                        break;
                    }
                }
                // Into this node from anywhere.
                if (!decided && candidate->m_fromNodes.empty())
                    chosen = true;
                if (chosen)
                {
                    setTransition(candidate, current, transitions, activeNode);
                    return;
                }
            }
        }
        if (defaultTransition != nullptr)
            setTransition(defaultTransition->m_transitionTemplate, current, transitions, activeNode);
    }

    static void setTransition(const BlendTreeTransition_Template<T>* chosen, Transition*& current,
                              TransitionList& transitions, Node* activeNode)
    {
        if (current != nullptr && current->m_transitionTemplate == chosen)
            return;
        if (chosen == nullptr || chosen->m_transitionIndex >= transitions.size())
            return;
        current = &transitions[chosen->m_transitionIndex];
        activeNode->onTransitionPlay();
    }

    // Nodes that left the playing set are told onBecomeInactive.
    void checkNodeActivateChange()
    {
        bool same = m_playingNodes.size() == m_previousPlayingNodes.size();
        for (u32 i = 0; same && i < m_playingNodes.size(); ++i)
            same = m_playingNodes[i] == m_previousPlayingNodes[i];
        if (same)
            return;
        for (Node* node : m_previousPlayingNodes)
            if (!contains(m_playingNodes, node))
                node->onBecomeInactive();
    }

    static bool contains(const NodeList& nodes, const Node* node)
    {
        for (const Node* candidate : nodes)
            if (candidate == node)
                return true;
        return false;
    }

    static void swapLists(NodeList& a, NodeList& b)
    {
        NodeList held(std::move(a));
        a = std::move(b);
        b = std::move(held);
    }

    template <typename F>
    void forEachNode(F&& f)
    {
        forEachNodeOf(m_nodes, m_transitions, f);
        for (AdditiveLayer<T>& layer : m_additiveLayers)
            forEachNodeOf(layer.m_nodes, layer.m_transitions, f);
    }

    template <typename F>
    static void forEachNodeOf(NodeList& nodes, TransitionList& transitions, F& f)
    {
        for (Node* node : nodes)
            if (node != nullptr)
                f(node);
        for (Transition& transition : transitions)
            if (transition.m_node != nullptr)
                f(transition.m_node);
    }

private:
    static Node* createNode(const BlendTreeNodeTemplate<T>* nodeTemplate)
    {
        Node* node = nodeTemplate != nullptr ? nodeTemplate->createNode() : nullptr;
        if (node != nullptr)
            node->createFromTemplate(nodeTemplate);
        return node;
    }

    static void createList(const typename Template::NodeTemplateList& nodeTemplates,
                           const typename Template::TransitionList& transitionTemplates, NodeList& nodes,
                           TransitionList& transitions)
    {
        nodes.resize(nodeTemplates.size());
        for (u32 i = 0; i < nodes.size(); ++i)
            nodes[i] = createNode(nodeTemplates[i]);
        transitions.resize(transitionTemplates.size());
        for (u32 i = 0; i < transitions.size(); ++i)
        {
            transitions[i].m_transitionTemplate = &transitionTemplates[i];
            transitions[i].m_node = createNode(transitionTemplates[i].m_node);
        }
    }

    static void initList(BlendTreeInitData<T>* initData, const typename Template::NodeTemplateList& nodeTemplates,
                         const typename Template::TransitionList& transitionTemplates, NodeList& nodes,
                         TransitionList& transitions, NodeMap& nodeMap, Transition*& defaultTransition)
    {
        initData->m_nodeMap = &nodeMap;
        for (u32 i = 0; i < nodes.size() && i < nodeTemplates.size(); ++i)
            if (nodes[i] != nullptr && nodeTemplates[i] != nullptr)
                nodes[i]->init(initData, nodeTemplates[i]);
        defaultTransition = nullptr;
        for (u32 i = 0; i < transitions.size() && i < transitionTemplates.size(); ++i)
        {
            Transition& transition = transitions[i];
            const BlendTreeTransition_Template<T>& transitionTemplate = transitionTemplates[i];
            transition.m_transitionTemplate = &transitionTemplate;
            transition.m_loadedInPlace = initData->m_loadedInPlace;
            if (transition.m_node != nullptr && transitionTemplate.m_node != nullptr)
                transition.m_node->init(initData, transitionTemplate.m_node);
            if (transitionTemplate.m_fromNodes.empty() && transitionTemplate.m_toNodes.empty())
                defaultTransition = &transition;
        }
        initData->m_nodeMap = nullptr;
    }

    static void releaseNodes(NodeList& nodes, TransitionList& transitions)
    {
        if (!nodes.isLoadInPlace())
            for (Node* node : nodes)
                delete node;
        if (!transitions.isLoadInPlace())
            for (Transition& transition : transitions)
                delete transition.m_node;
    }
};

template <class T>
void BlendTree<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("nodes", m_nodes, nullptr, flags);
    serializer->Serialize("transitions", m_transitions, flags);
    serializer->Serialize("additiveLayers", m_additiveLayers, flags);
}
} // namespace ZOR
