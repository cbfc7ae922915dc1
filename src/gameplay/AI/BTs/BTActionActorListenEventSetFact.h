#pragma once

#include "core/string/String8.h"
#include "engine/events/IEventListener.h"
#include "gameplay/AI/BTs/BTNode.h"

// While active, listens on the tree's actor for the template's event class
// (a generic event must also carry the template event's id) and writes the
// template's typed value into m_fact for each one received. The fact is
// removed whenever the listener registers, so it only tells of events of
// the current activation. Finished after its first update.

namespace ZOR
{
class Event;

class BTActionActorListenEventSetFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionActorListenEventSetFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;
    // Logs settings that can never work (the node then does nothing).
    bool onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                          const Actor_Template* actorTemplate) override;

    ~BTActionActorListenEventSetFact_Template() override;

    StringID m_fact;
    Event* m_event = nullptr;
    String8 m_value;
    // Fact type code (BTFactType).
    u32 m_type = 5;
};

class BTActionActorListenEventSetFact : public BTAction, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionActorListenEventSetFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    ~BTActionActorListenEventSetFact() override;

    // Never valid on its own.
    bool validate(Actor* actor) const override;
    // The tree has an actor.
    bool decide(f32 dt) override;
    void onActivate() override;
    bool update(f32 dt) override;
    void onDeactivate() override;
    // An event of the listened class.
    void onEvent(Event* event) override;

    bool isRegistered() const { return m_registered; }

private:
    const BTActionActorListenEventSetFact_Template* ownTemplate() const
    {
        return getTemplateAs<BTActionActorListenEventSetFact_Template>();
    }
    // Registers with the tree's actor for the template's event class (the
    // fact removed first) unless registered already.
    void testEvent();
    void unregister();

    bool m_registered = false;
};
} // namespace ZOR
