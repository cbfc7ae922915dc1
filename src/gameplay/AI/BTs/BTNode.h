#pragma once

#include "core/container/vector.h"
#include "core/error/Assert.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Behaviour-tree nodes. Every node comes as a pair: a shared template (the
// designers' tuning, read-only once loaded) and a runtime node per tree
// instance. The contract between a node and its parent:
//  - decide(dt): may the node start now? Asked by the parent when it looks
//    for a child to run (a decider also asks its higher-priority children
//    every frame while a lower one runs). Some nodes count down or write
//    facts here.
//  - onActivate(): the node becomes its parent's running child, before its
//    first update.
//  - update(dt): once per frame while running; true while still running,
//    false once finished.
//  - onDeactivate(): the node stops running (finished, pre-empted, or its
//    parent was deactivated).
//  - updateAnimInput() and onEvent(): only along the running path.
// A node reaches its actor and its blackboard through its tree, from init on.
//
// Instances of a tree are read in place from a blob that holds only the
// shape of the tree (node classes and children lists), never node fields:
// whatever a node needs at run time is set up in its constructor or in init,
// not in createFromTemplate.

namespace ZOR
{
class Actor;
class Actor_Template;
class BehaviorTree;
class BehaviorTree_Template;
class Blackboard;
class BTNode_Template;
class CSerializerObject;
class Event;
class ObjectFactory;

class BTNode : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTNode, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode() = default;
    ~BTNode() override = default;
    BTNode(const BTNode&) = delete;
    BTNode& operator=(const BTNode&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    // Stores the template; composites also create their children here.
    virtual void createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate);
    // Stores the template and the tree; composites pass it on.
    virtual void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate);
    virtual bool validate(Actor* actor) const
    {
        (void)actor;
        return true;
    }
    virtual bool update(f32 dt)
    {
        (void)dt;
        return true;
    }
    virtual bool decide(f32 dt)
    {
        (void)dt;
        return true;
    }
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void updateAnimInput() {}
    virtual void onEvent(Event* event) { (void)event; }
    virtual void onBecomeActive() {}
    virtual void onBecomeInactive() {}
    virtual void setLoadedInPlace() {}

    // ---- non-virtual
    const BTNode_Template* getTemplate() const { return m_template; }
    // The template as the class T this node reads: a node is made by its
    // template (createBTNode) and given that template, so any other class is
    // a fault of this program, asserted. Null without template.
    template <typename T>
    const T* getTemplateAs() const;
    BehaviorTree* getTree() const { return m_tree; }
    // The tree's actor and blackboard (null before init).
    Actor* getActor() const;
    Blackboard* getBlackboard() const;

protected:
    const BTNode_Template* m_template = nullptr;
    BehaviorTree* m_tree = nullptr;
};

class BTNode_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTNode_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode_Template() = default;
    ~BTNode_Template() override = default;
    BTNode_Template(const BTNode_Template&) = delete;
    BTNode_Template& operator=(const BTNode_Template&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    // Composites pass it to their child templates; false when a child
    // reference resolves to nothing.
    virtual bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                  const Actor_Template* actorTemplate)
    {
        (void)hotReload;
        (void)treeTemplate;
        (void)actorTemplate;
        return true;
    }
    virtual void onTemplateDelete(bool hotReload) { (void)hotReload; }
    // A new heap node of the class that belongs to this template, owned by
    // the caller.
    virtual BTNode* createBTNode() const = 0;
    // The class id of that node class.
    virtual u32 getBTNodeClassName() const = 0;

    const StringID& getName() const { return m_name; }

    // Set by editing tools only.
    Actor* m_actor = nullptr;
    StringID m_name = StringID(StringID::InvalidId);
};

template <typename T>
const T* BTNode::getTemplateAs() const
{
    ZOR_ASSERT_MSG(m_template == nullptr || m_template->IsClassCRC(T::GetClassCRCStatic()),
                   "the template is not of the class the node reads");
    return static_cast<const T*>(m_template);
}

// In the body of a node template class: creation of its node class.
#define ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(NodeClass)                                                                \
public:                                                                                                                \
    ::ZOR::BTNode* createBTNode() const override                                                                       \
    {                                                                                                                  \
        return NodeClass::CreateNewObjectStatic();                                                                     \
    }                                                                                                                  \
    ::ZOR::u32 getBTNodeClassName() const override                                                                     \
    {                                                                                                                  \
        return NodeClass::GetClassCRCStatic();                                                                         \
    }                                                                                                                  \
                                                                                                                       \
public:

// A composite's reference to a child template (also the tree's root): an
// inline template when present, else the id of a template of the tree's node
// list. The inline template belongs to whoever holds the reference, which
// deletes it (deleteInlineTemplate) when it goes.
struct BTNodeTemplate_Ref
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BTNodeTemplate_Ref)

public:
    void deleteInlineTemplate();

    StringID m_id = StringID(StringID::InvalidId);
    BTNode_Template* m_template = nullptr;
};

// Base of every leaf action.
class BTAction : public BTNode
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTAction, BTNode)
    ZOR_DECLARE_SERIALIZE()
};

class BTAction_Template : public BTNode_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTAction_Template, BTNode_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    // Refills the input names (initAnimInputsNames) and appends, per name,
    // the index the actor template's animated-component template gives it
    // (0xFFFFFFFF when it has no such input; nothing without one).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;
    // Appends the names of the animation inputs the leaf drives.
    virtual void initAnimInputsNames() {}

    vector<StringID> m_animInputsNames;
    vector<u32> m_animInputsIndexes;
};

// The node registries: "btNodes" (node templates) and "btNodesInstance"
// (runtime nodes). Null until the game interface (or a test) sets them.
ObjectFactory* getBTNodeTemplateFactory();
ObjectFactory* getBTNodeInstanceFactory();
void setBTNodeFactories(ObjectFactory* templates, ObjectFactory* instances);
} // namespace ZOR
