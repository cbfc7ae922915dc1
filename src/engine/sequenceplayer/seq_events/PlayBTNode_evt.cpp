#include "engine/sequenceplayer/seq_events/PlayBTNode_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"

namespace ZOR
{
PlayBTNode_evtTemplate::~PlayBTNode_evtTemplate()
{
    delete m_node;
}

void PlayBTNode_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("nodeText", m_nodeText);
    const auto nodeFactory = ZOR_HOOK(sequenceEventHooks(), btNodeTemplateFactory);
    serializer->SerializeObject("node", m_node, nodeFactory != nullptr ? nodeFactory() : nullptr, flags);
}

PlayBTNode_evt::PlayBTNode_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    : SequenceEventWithActor(player, eventTemplate)
{
    const auto* t = static_cast<const PlayBTNode_evtTemplate*>(eventTemplate);
    SequenceFactSource* tree = player != nullptr ? player->getFactSource() : nullptr;
    if (t != nullptr && t->m_node != nullptr && tree != nullptr)
        m_nodeInstance = tree->createNode(t->m_node);
}

PlayBTNode_evt::~PlayBTNode_evt()
{
    delete m_nodeInstance;
}

SequenceEvent* PlayBTNode_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayBTNode_evt(player, eventTemplate);
}

void PlayBTNode_evt::giveTreeTheBoundActor()
{
    if (Actor* actor = getBindedActor())
        m_player->getFactSource()->setTreeActor(actor);
}

void PlayBTNode_evt::init(const Pickable*)
{
    if (m_nodeInstance != nullptr)
        m_player->getFactSource()->initNode(m_nodeInstance, nodeTemplate()->m_node);
}

void PlayBTNode_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    if (m_nodeInstance == nullptr)
        return;
    giveTreeTheBoundActor();
    m_player->getFactSource()->activateNode(m_nodeInstance);
}

void PlayBTNode_evt::forceCurrentFrame(int)
{
    if (!m_active)
        onBecomeActive();
    if (m_nodeInstance == nullptr)
        return;
    giveTreeTheBoundActor();
    m_player->getFactSource()->updateNode(m_nodeInstance, 0.0f);
}

void PlayBTNode_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    if (m_nodeInstance == nullptr)
        return;
    giveTreeTheBoundActor();
    m_player->getFactSource()->deactivateNode(m_nodeInstance);
}
} // namespace ZOR
