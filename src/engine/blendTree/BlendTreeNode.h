#pragma once

#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/blendTree/BlendTreeResult.h"
#include "engine/blendTree/InputCriterias.h"

// The nodes of a blend tree, written once over the tree's result type T.
// Every node comes as a pair: a shared, cooked template (read-only once its
// tree template is loaded) and a runtime node per tree instance, made from it.
// Branch nodes hold an ordered list of children; the child's position is the
// index every branch kind uses.
//
// A tree drives its current node, and every branch node its children, in this
// order: init (binding), onLoadResource, then per update onBecomeActive when
// the node starts to contribute, getPlayingNodes, onTransitionPlay when a
// transition starts, updateResult; free before the tree goes.

namespace ZOR
{
template <class T>
class BlendTreeNode;
template <class T>
class BlendTreeTransition_Template;

// The owner's resource context, handed unchanged to every node.
class BlendTreeLoadResourceBase
{
public:
    virtual ~BlendTreeLoadResourceBase() = default;
};

// What init hands every node: the tree's inputs.
class BlendTreeInitDataBase
{
public:
    virtual ~BlendTreeInitDataBase() = default;

    const InputList* m_inputs = nullptr;
};

// The init data of a tree over T: the inputs, whether the nodes live in an
// instance image, and the name map of the node list being bound (each named
// node enters itself).
template <class T>
class BlendTreeInitData : public BlendTreeInitDataBase
{
public:
    using NodeMap = map<StringID, BlendTreeNode<T>*>;

    bool m_loadedInPlace = true;
    NodeMap* m_nodeMap = nullptr;
};

// The step of the current logic frame (the registry's), with which nodes
// evaluate rate-type weights outside an update.
f32 getBlendTreeLogicStep();

template <class T>
class BlendTreeNodeTemplate : public TemplateObjBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeTemplate, TemplateObjBase)
    ZOR_DECLARE_SERIALIZE()

public:
    using Transition = BlendTreeTransition_Template<T>;
    using TemplateMap = map<StringID, BlendTreeNodeTemplate*>;
    using TransitionList = SafeArray<const Transition*, 8>;

    ~BlendTreeNodeTemplate() override = default;

    // Enters this template under its name (a later one of the same name
    // replaces it); branch templates then enter their subtree.
    virtual void fillNodesMap(TemplateMap& nodeMap)
    {
        if (m_nodeName.isValid())
            nodeMap.Reference(m_nodeName) = this;
    }
    // A new runtime node of this template's kind, not yet made from it.
    virtual BlendTreeNode<T>* createNode() const = 0;
    // Releases the transition lists.
    virtual void onTemplateDelete()
    {
        m_transitionsFrom.setCapacity(0);
        m_transitionsTo.setCapacity(0);
    }
    // How many children the kind accepts.
    virtual u32 getCapacity() const { return 0; }
    virtual void addTransitionFrom(const Transition* transition) { m_transitionsFrom.push_back(transition); }
    virtual void addTransitionTo(const Transition* transition) { m_transitionsTo.push_back(transition); }

    bool hasTransitionFrom(const Transition* transition) const { return contains(m_transitionsFrom, transition); }
    bool hasTransitionTo(const Transition* transition) const { return contains(m_transitionsTo, transition); }

    StringID m_nodeName = StringID(StringID::InvalidId);
    // The transitions that leave and enter this node (not owned).
    TransitionList m_transitionsFrom;
    TransitionList m_transitionsTo;

protected:
    BlendTreeNodeTemplate() = default;

private:
    static bool contains(const TransitionList& list, const Transition* transition)
    {
        for (u32 i = 0; i < list.size(); ++i)
            if (list[i] == transition)
                return true;
        return false;
    }
};

template <class T>
void BlendTreeNodeTemplate<T>::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("nodeName", m_nodeName);
}

// The template of every branch node: owned children and the choose-branch
// kinds' keepChosenBranch.
template <class T>
class BlendTreeNodeBlend_Template : public BlendTreeNodeTemplate<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBlend_Template, BlendTreeNodeTemplate<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    using typename BlendTreeNodeTemplate<T>::TemplateMap;
    using typename BlendTreeNodeTemplate<T>::Transition;
    using ChildList = vector<BlendTreeNodeTemplate<T>*>;

    ~BlendTreeNodeBlend_Template() override
    {
        // Children read into a load-in-place block go with the block.
        if (m_children.isLoadInPlace())
            return;
        for (BlendTreeNodeTemplate<T>* child : m_children)
            delete child;
    }

    void fillNodesMap(TemplateMap& nodeMap) override
    {
        BlendTreeNodeTemplate<T>::fillNodesMap(nodeMap);
        for (BlendTreeNodeTemplate<T>* child : m_children)
            if (child != nullptr)
                child->fillNodesMap(nodeMap);
    }
    void onTemplateDelete() override
    {
        BlendTreeNodeTemplate<T>::onTemplateDelete();
        for (BlendTreeNodeTemplate<T>* child : m_children)
            if (child != nullptr)
                child->onTemplateDelete();
    }
    u32 getCapacity() const override { return 1000; }
    // A transition attached to a branch reaches its whole subtree.
    void addTransitionFrom(const Transition* transition) override
    {
        BlendTreeNodeTemplate<T>::addTransitionFrom(transition);
        for (BlendTreeNodeTemplate<T>* child : m_children)
            if (child != nullptr)
                child->addTransitionFrom(transition);
    }
    void addTransitionTo(const Transition* transition) override
    {
        BlendTreeNodeTemplate<T>::addTransitionTo(transition);
        for (BlendTreeNodeTemplate<T>* child : m_children)
            if (child != nullptr)
                child->addTransitionTo(transition);
    }

    ChildList m_children;
    bool m_keepChosenBranch = false;

protected:
    BlendTreeNodeBlend_Template() = default;
};

template <class T>
void BlendTreeNodeBlend_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeTemplate");
    BlendTreeNodeTemplate<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeTemplate");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        serializer->Serialize("children", m_children, nullptr, flags);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("keepChosenBranch", m_keepChosenBranch);
}

// A runtime node. Leaf kinds append themselves to what they are asked for;
// branch kinds evaluate their children first.
template <class T>
class BlendTreeNode : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNode, IRTTIObject)

public:
    using Template = BlendTreeNodeTemplate<T>;
    using NodeList = typename BlendTreeResult<T>::NodeList;

    BlendTreeNode() = default;
    ~BlendTreeNode() override = default;

    // Makes the node (and a branch's subtree) from its template.
    virtual void createFromTemplate(const Template* nodeTemplate) { m_nodeTemplate = nodeTemplate; }
    // Binds the node to its template and enters it in the init data's name
    // map under its name (a later node of the same name replaces it).
    virtual void init(BlendTreeInitDataBase* initData, const Template* nodeTemplate)
    {
        m_nodeTemplate = nodeTemplate;
        if (nodeTemplate == nullptr || !nodeTemplate->m_nodeName.isValid())
            return;
        typename BlendTreeInitData<T>::NodeMap* nodeMap = static_cast<BlendTreeInitData<T>*>(initData)->m_nodeMap;
        if (nodeMap != nullptr)
            nodeMap->Reference(nodeTemplate->m_nodeName) = this;
    }
    // Releases what the node took from the heap while updating.
    virtual void free() {}
    virtual void onLoadResource(BlendTreeLoadResourceBase*) {}
    // Appends the nodes that play for these inputs (this one last).
    virtual void getPlayingNodes(const InputList&, NodeList& playingNodes) { playingNodes.push_back(this); }
    // Evaluates the node into result (a T).
    virtual void updateResult(f32, const InputList&, BlendTreeResultBase* result)
    {
        static_cast<BlendTreeResult<T>*>(result)->m_playingNodes.push_back(this);
    }
    virtual void onBecomeActive(const InputList&) {}
    virtual void onBecomeInactive() {}
    virtual void onTransitionPlay() {}
    virtual bool validate() const { return true; }

    const Template* getTemplate() const { return m_nodeTemplate; }

protected:
    const Template* m_nodeTemplate = nullptr;
};

// The runtime base of every branch node: its children, made from the
// template's children in the same order and owned (unless they live in an
// instance image).
template <class T>
class BlendTreeNodeBlend : public BlendTreeNode<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBlend, BlendTreeNode<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    using typename BlendTreeNode<T>::Template;
    using ChildList = vector<BlendTreeNode<T>*>;

    ~BlendTreeNodeBlend() override
    {
        if (m_children.isLoadInPlace())
            return;
        for (BlendTreeNode<T>* child : m_children)
            delete child;
    }

    void createFromTemplate(const Template* nodeTemplate) override
    {
        BlendTreeNode<T>::createFromTemplate(nodeTemplate);
        const BlendTreeNodeBlend_Template<T>* blend = getBlendTemplate();
        if (blend == nullptr)
            return;
        for (const BlendTreeNodeTemplate<T>* childTemplate : blend->m_children)
        {
            BlendTreeNode<T>* child = childTemplate != nullptr ? childTemplate->createNode() : nullptr;
            if (child != nullptr)
                child->createFromTemplate(childTemplate);
            if (!m_children.push_back(child))
                delete child;
        }
    }
    void init(BlendTreeInitDataBase* initData, const Template* nodeTemplate) override
    {
        BlendTreeNode<T>::init(initData, nodeTemplate);
        const BlendTreeNodeBlend_Template<T>* blend = getBlendTemplate();
        const u32 templates = blend != nullptr ? blend->m_children.size() : 0;
        for (u32 i = 0; i < m_children.size(); ++i)
            if (m_children[i] != nullptr && i < templates && blend->m_children[i] != nullptr)
                m_children[i]->init(initData, blend->m_children[i]);
    }
    void free() override
    {
        for (BlendTreeNode<T>* child : m_children)
            if (child != nullptr)
                child->free();
    }
    void onLoadResource(BlendTreeLoadResourceBase* data) override
    {
        for (BlendTreeNode<T>* child : m_children)
            if (child != nullptr)
                child->onLoadResource(data);
    }
    // True when every child is there and valid (a node without children is).
    bool validate() const override
    {
        for (const BlendTreeNode<T>* child : m_children)
            if (child == nullptr || !child->validate())
                return false;
        return true;
    }

    BlendTreeNode<T>* getChild(u32 index) const { return index < m_children.size() ? m_children[index] : nullptr; }

    ChildList m_children;

protected:
    BlendTreeNodeBlend() = default;

    const BlendTreeNodeBlend_Template<T>* getBlendTemplate() const
    {
        return static_cast<const BlendTreeNodeBlend_Template<T>*>(this->m_nodeTemplate);
    }

    // Evaluates child into scratch (cleared first) and merges it into result
    // with the given flags and weight.
    static void blendChild(BlendTreeNode<T>* child, f32 dt, const InputList& inputs, T& scratch,
                           BlendTreeResultBase* result, bool isMain, bool isDominant, f32 weight)
    {
        scratch.T::clear();
        child->updateResult(dt, inputs, &scratch);
        static_cast<BlendTreeResult<T>*>(result)->updateBlend(&scratch, isMain, isDominant, weight);
    }
    void appendSelf(BlendTreeResultBase* result)
    {
        static_cast<BlendTreeResult<T>*>(result)->m_playingNodes.push_back(this);
    }
};

template <class T>
void BlendTreeNodeBlend<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNode");
    serializer->CloseGroupSuper("BlendTreeNode");
    serializer->Serialize("children", m_children, nullptr, flags);
}
} // namespace ZOR
