#pragma once

#include "core/container/vector.h"
#include "gameplay/AI/BTs/BTNode.h"

// Runs its willing children one after the other, in template order. A child
// that does not want to start (decide false) is skipped without activation;
// the next child is activated and updated in the frame the previous one
// finished. Once past its last child the sequence stays finished (update
// false, no child touched) until it is activated or deactivated again, which
// restarts it from the first child.

namespace ZOR
{
class BTSequence_Template;

class BTSequence : public BTNode
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTSequence, BTNode)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoChild = 0xFFFFFFFFu;

    BTSequence() = default;
    ~BTSequence() override;

    void createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate) override;
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // At least one child, every child there and valid.
    bool validate(Actor* actor) const override;
    bool update(f32 dt) override;
    void onActivate() override;
    void onDeactivate() override;
    void updateAnimInput() override;
    void onEvent(Event* event) override;
    void setLoadedInPlace() override;
    // For tools.
    virtual BTNode* getChild(u32 index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    virtual u32 getChildCount() const { return m_children.size(); }

    // Index of the running child; NoChild before the first, the child count
    // once finished.
    u32 getCurrent() const { return m_current; }
    const BTSequence_Template* getSequenceTemplate() const;

protected:
    void setCurrentNode(u32 index);

    vector<BTNode*> m_children;
    u32 m_current = NoChild;
    bool m_loadedInPlace = false;
};

class BTSequence_Template : public BTNode_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTSequence_Template, BTNode_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTSequence)

public:
    BTSequence_Template() = default;
    ~BTSequence_Template() override;

    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;
    void onTemplateDelete(bool hotReload) override;

    vector<BTNodeTemplate_Ref> m_children;
};
} // namespace ZOR
