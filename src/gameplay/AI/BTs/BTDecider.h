#pragma once

#include "core/container/vector.h"
#include "gameplay/AI/BTs/BTNode.h"

// The priority selector, and the base of every condition node. It runs the
// first of its children (in template order: first = highest priority) that
// is willing to run, and lets a higher child take over at any frame:
//  - each frame only the children above the running one are asked to
//    pre-empt (decide); the first willing one replaces the running child and
//    is updated in the same frame;
//  - when the running child finishes, only the children below it are asked,
//    and the chosen one is activated but first updated on the next frame.
// A condition decider overrides decide with its condition; with
// m_recheckCondition the condition is also tested every update and the
// decider finishes as soon as it fails. Deactivation stops the running child
// and removes the facts listed in m_factsToRemove.

namespace ZOR
{
class BTDecider_Template;

class BTDecider : public BTNode
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDecider, BTNode)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoChild = 0xFFFFFFFFu;

    BTDecider() = default;
    ~BTDecider() override;

    void createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate) override;
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // Every child there and valid.
    bool validate(Actor* actor) const override;
    bool update(f32 dt) override;
    // True when the decider has at least one child.
    bool decide(f32 dt) override;
    void onActivate() override;
    void onDeactivate() override;
    void updateAnimInput() override;
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void setLoadedInPlace() override;
    // For tools.
    virtual BTNode* getChild(u32 index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    virtual u32 getChildCount() const { return m_children.size(); }

    // Index of the running child, NoChild when none.
    u32 getCurrent() const { return m_current; }
    const BTDecider_Template* getDeciderTemplate() const;

protected:
    // Deactivates the running child, then activates the child at index
    // (NoChild, or any index past the children: none).
    void setCurrentNode(u32 index);

    vector<BTNode*> m_children;
    u32 m_current = NoChild;
    bool m_loadedInPlace = false;
};

class BTDecider_Template : public BTNode_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDecider_Template, BTNode_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTDecider)

public:
    BTDecider_Template() = default;
    // Deletes the inline child templates.
    ~BTDecider_Template() override;

    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;
    void onTemplateDelete(bool hotReload) override;

    vector<BTNodeTemplate_Ref> m_children;
    vector<StringID> m_factsToRemove;
    bool m_recheckCondition = false;
};
} // namespace ZOR
