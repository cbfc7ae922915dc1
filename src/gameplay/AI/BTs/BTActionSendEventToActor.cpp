#include "gameplay/AI/BTs/BTActionSendEventToActor.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionSendEventToActor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("targetFact", m_targetFact);
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
}

BTNode* BTActionSendEventToActor_Template::createBTNode() const
{
    return BTActionSendEventToActor::CreateNewObjectStatic();
}

u32 BTActionSendEventToActor_Template::getBTNodeClassName() const
{
    return BTActionSendEventToActor::GetClassCRCStatic();
}

void BTActionSendEventToActor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
}

BTActionSendEventToActor_Template::~BTActionSendEventToActor_Template()
{
    delete m_event;
}

BTActionSendEventToActor::~BTActionSendEventToActor()
{
    if (m_event == nullptr)
        return;
    // A copy read into a tree instance's buffer goes with the buffer.
    if (m_loadedInPlace)
        m_event->~Event();
    else
        delete m_event;
    m_event = nullptr;
}

bool BTActionSendEventToActor::validate(Actor*) const
{
    return m_event != nullptr;
}

void BTActionSendEventToActor::createFromTemplate(const BehaviorTree_Template* treeTemplate,
                                                  const BTNode_Template* nodeTemplate)
{
    BTAction::createFromTemplate(treeTemplate, nodeTemplate);
    const BTActionSendEventToActor_Template* t = ownTemplate();
    if (t == nullptr || t->m_event == nullptr || m_event != nullptr)
        return;
    m_event = cloneEvent(t->m_event);
}

void BTActionSendEventToActor::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    if (m_event != nullptr && m_tree != nullptr && m_tree->getActor() != nullptr)
        m_event->setSender(m_tree->getActor()->getRef());
}

void BTActionSendEventToActor::setLoadedInPlace()
{
    BTAction::setLoadedInPlace();
    m_loadedInPlace = true;
}

void BTActionSendEventToActor::onActivate()
{
    const BTActionSendEventToActor_Template* t = ownTemplate();
    if (m_event == nullptr || t == nullptr || m_tree == nullptr)
        return;
    if (!t->m_targetFact.isValid())
    {
        if (Actor* actor = m_tree->getActor())
            actor->onEvent(m_event);
        return;
    }
    ObjectRef ref;
    if (!m_tree->getBlackboard().getFact<ObjectRef>(t->m_targetFact, ref) || !ref.isValid())
        return;
    if (Actor* target = AIUtils::getActor(ref))
        target->onEvent(m_event);
}

bool BTActionSendEventToActor::update(f32 dt)
{
    BTAction::update(dt);
    return false;
}
} // namespace ZOR
