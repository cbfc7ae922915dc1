#pragma once

#include "gameplay/AI/BTs/BTNode.h"

// Sends its copy of the template's event to the tree's actor, or to the
// actor named by the object-reference fact m_targetFact, when activated. The
// copy travels with the tree's instances and is sent again, answers and all,
// at every activation. Finished after its first update.

namespace ZOR
{
class Event;

class BTActionSendEventToActor_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionSendEventToActor_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    ~BTActionSendEventToActor_Template() override;

    StringID m_targetFact;
    Event* m_event = nullptr;
};

class BTActionSendEventToActor : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionSendEventToActor, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    ~BTActionSendEventToActor() override;

    // The node has an event copy.
    bool validate(Actor* actor) const override;
    // Copies the template's event.
    void createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate) override;
    // The copy's sender becomes the tree's actor.
    void init(BehaviorTree* tree, const BTNode_Template* nodeTemplate) override;
    void setLoadedInPlace() override;
    void onActivate() override;
    bool update(f32 dt) override;

    Event* getEvent() const { return m_event; }

private:
    const BTActionSendEventToActor_Template* ownTemplate() const
    {
        return getTemplateAs<BTActionSendEventToActor_Template>();
    }
    Event* m_event = nullptr;
    bool m_loadedInPlace = false;
};
} // namespace ZOR
