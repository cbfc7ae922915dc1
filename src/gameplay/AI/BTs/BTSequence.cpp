#include "gameplay/AI/BTs/BTSequence.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTComposite.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
// ---- BTSequence

BTSequence::~BTSequence()
{
    BTComposite::destroyChildren(m_children, m_loadedInPlace);
}

void BTSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode");
    BTNode::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode");
    serializer->Serialize("children", m_children, getBTNodeInstanceFactory(), flags);
}

const BTSequence_Template* BTSequence::getSequenceTemplate() const
{
    return getTemplateAs<BTSequence_Template>();
}

void BTSequence::createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate)
{
    BTNode::createFromTemplate(treeTemplate, nodeTemplate);
    if (nodeTemplate != nullptr)
        BTComposite::createChildren(m_children, getSequenceTemplate()->m_children, treeTemplate);
}

void BTSequence::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTNode::init(tree, nodeTemplate);
    if (nodeTemplate != nullptr)
        BTComposite::initChildren(m_children, getSequenceTemplate()->m_children, tree);
}

bool BTSequence::validate(Actor* actor) const
{
    const BTSequence_Template* sequenceTemplate = getSequenceTemplate();
    return sequenceTemplate != nullptr && m_children.size() > 0 &&
           BTComposite::validateChildren(m_children, sequenceTemplate->m_children, actor);
}

void BTSequence::setCurrentNode(u32 index)
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onDeactivate();
    m_current = index;
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onActivate();
}

bool BTSequence::update(f32 dt)
{
    const u32 count = m_children.size();
    if (count == 0)
        return false;
    if (m_current != NoChild)
    {
        if (m_current >= count)
            return false;
        if (m_children[m_current] != nullptr && m_children[m_current]->update(dt))
            return true;
    }
    for (u32 i = m_current == NoChild ? 0 : m_current + 1; i < count; ++i)
    {
        BTNode* child = m_children[i];
        if (child == nullptr || !child->decide(dt))
            continue;
        setCurrentNode(i);
        if (child->update(dt))
            return true;
    }
    // Past the last child: finished until restarted.
    setCurrentNode(count);
    return false;
}

void BTSequence::onActivate()
{
    setCurrentNode(NoChild);
}

void BTSequence::onDeactivate()
{
    setCurrentNode(NoChild);
}

void BTSequence::updateAnimInput()
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->updateAnimInput();
}

void BTSequence::onEvent(Event* event)
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onEvent(event);
}

void BTSequence::setLoadedInPlace()
{
    m_loadedInPlace = true;
    for (BTNode* child : m_children)
        if (child != nullptr)
            child->setLoadedInPlace();
}

// ---- BTSequence_Template

BTSequence_Template::~BTSequence_Template()
{
    BTComposite::deleteChildTemplates(m_children);
}

void BTSequence_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode_Template");
    BTNode_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode_Template");
    serializer->Serialize("children", m_children, flags);
}

bool BTSequence_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                           const Actor_Template* actorTemplate)
{
    return BTComposite::loadChildTemplates(m_children, hotReload, treeTemplate, actorTemplate);
}

void BTSequence_Template::onTemplateDelete(bool hotReload)
{
    BTComposite::unloadChildTemplates(m_children, hotReload);
}
} // namespace ZOR
