#pragma once

#include "core/string/String8.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that runs one behaviour-tree node on its bound actor
// while the event is active: the node is made once from the template's node
// template and runs on the player's own tree (the blackboard its gotos read),
// whose actor is the bound actor while it runs. The node is initialised on
// every frame the event is in the active table, activated when the event
// becomes active, updated (with a zero step) on every frame and deactivated
// when the event ends.

namespace ZOR
{
class ObjectFactory;

class PlayBTNode_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayBTNode_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    PlayBTNode_evtTemplate() = default;
    ~PlayBTNode_evtTemplate() override;
    PlayBTNode_evtTemplate(const PlayBTNode_evtTemplate&) = delete;
    PlayBTNode_evtTemplate& operator=(const PlayBTNode_evtTemplate&) = delete;

    i32 getType() const override { return SequenceEventType_PlayBTNode; }

    // The node is read through the gameplay layer's node templates' factory
    // (SequenceEventHooks::btNodeTemplateFactory); without it no node is read.

    String8 m_nodeText;
    // A behaviour-tree node template, owned.
    IRTTIObject* m_node = nullptr;
};

class PlayBTNode_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayBTNode_evt, SequenceEventWithActor)

public:
    PlayBTNode_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
    ~PlayBTNode_evt() override;
    PlayBTNode_evt(const PlayBTNode_evt&) = delete;
    PlayBTNode_evt& operator=(const PlayBTNode_evt&) = delete;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void init(const Pickable* owner) override;
    void forceCurrentFrame(int frame) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;

    IRTTIObject* getNodeInstance() const { return m_nodeInstance; }

private:
    const PlayBTNode_evtTemplate* nodeTemplate() const
    {
        return static_cast<const PlayBTNode_evtTemplate*>(m_template);
    }
    // The player's tree takes the bound actor, when there is one.
    void giveTreeTheBoundActor();

    IRTTIObject* m_nodeInstance = nullptr;
};
} // namespace ZOR
