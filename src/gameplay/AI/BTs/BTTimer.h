#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Wraps one child and makes it eligible once per random interval: each time
// its parent asks (decide), the timer counts the frame step down, and once
// the interval has run out it draws a new one and is willing. The countdown
// runs only while the parent asks, survives activations, and restarts when
// the timer becomes willing, not when its child finishes. The child is a
// heap object of the timer's own, made in init (a composite child gets its
// whole subtree), even when the timer lives in an instance buffer.

namespace ZOR
{
class BTTimer : public BTNode
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTimer, BTNode)
    ZOR_DECLARE_SERIALIZE()

public:
    BTTimer() = default;
    // Deletes the child.
    ~BTTimer() override;

    // Creates the child and draws the first interval.
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    // A child and a non-zero interval bound.
    bool validate(Actor* actor) const override;
    // The child's update; false without a child.
    bool update(f32 dt) override;
    bool decide(f32 dt) override;
    void onActivate() override;
    void onDeactivate() override;
    void updateAnimInput() override;
    void onEvent(Event* event) override;
    // For tools.
    virtual BTNode* getChild(u32 index) const { return index == 0 ? m_child : nullptr; }
    virtual u32 getChildCount() const { return 1; }

    f32 getRemainingTime() const { return m_remainingTime; }

private:
    void drawInterval();

    BTNode* m_child = nullptr;
    f32 m_remainingTime = 0.0f;
};

class BTTimer_Template : public BTNode_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTimer_Template, BTNode_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTTimer)

public:
    BTTimer_Template() = default;
    ~BTTimer_Template() override;

    // Hands the load to the child template when the reference resolves (a
    // timer without a child is legal: it is willing but never runs).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;
    void onTemplateDelete(bool hotReload) override;

    BTNodeTemplate_Ref m_child;
    f32 m_minTime = 1.0f;
    f32 m_maxTime = 1.0f;
};
} // namespace ZOR
