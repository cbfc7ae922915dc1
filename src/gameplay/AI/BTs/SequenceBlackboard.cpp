#include "gameplay/AI/BTs/SequenceBlackboard.h"

#include "gameplay/AI/BTs/BTNode.h"

namespace ZOR
{
SequenceFactSource* SequenceBlackboard::create()
{
    return new SequenceBlackboard();
}

bool SequenceBlackboard::getFactKind(const StringID& name, u32& kind) const
{
    const BaseFact* fact = facts().findFact(name);
    if (fact == nullptr)
        return false;
    kind = fact->getType();
    return true;
}

namespace
{
BTNode* asNode(IRTTIObject* object)
{
    return object != nullptr && object->IsClassCRC(BTNode::GetClassCRCStatic()) ? static_cast<BTNode*>(object)
                                                                                : nullptr;
}
} // namespace

IRTTIObject* SequenceBlackboard::createNode(const IRTTIObject* nodeTemplate)
{
    if (nodeTemplate == nullptr || !nodeTemplate->IsClassCRC(BTNode_Template::GetClassCRCStatic()))
        return nullptr;
    const auto* node = static_cast<const BTNode_Template*>(nodeTemplate);
    BTNode* made = node->createBTNode();
    if (made != nullptr)
        made->createFromTemplate(nullptr, node);
    return made;
}

void SequenceBlackboard::initNode(IRTTIObject* node, const IRTTIObject* nodeTemplate)
{
    BTNode* made = asNode(node);
    if (made != nullptr && nodeTemplate != nullptr && nodeTemplate->IsClassCRC(BTNode_Template::GetClassCRCStatic()))
        made->init(&m_tree, static_cast<const BTNode_Template*>(nodeTemplate));
}

void SequenceBlackboard::activateNode(IRTTIObject* node)
{
    if (BTNode* made = asNode(node))
    {
        made->onBecomeActive();
        made->onActivate();
    }
}

void SequenceBlackboard::updateNode(IRTTIObject* node, f32 dt)
{
    if (BTNode* made = asNode(node))
        made->update(dt);
}

void SequenceBlackboard::deactivateNode(IRTTIObject* node)
{
    if (BTNode* made = asNode(node))
    {
        made->onDeactivate();
        made->onBecomeInactive();
    }
}
} // namespace ZOR
