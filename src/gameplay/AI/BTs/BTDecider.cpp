#include "gameplay/AI/BTs/BTDecider.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTComposite.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
// ---- BTDecider

BTDecider::~BTDecider()
{
    BTComposite::destroyChildren(m_children, m_loadedInPlace);
}

void BTDecider::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode");
    BTNode::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode");
    serializer->Serialize("children", m_children, getBTNodeInstanceFactory(), flags);
}

const BTDecider_Template* BTDecider::getDeciderTemplate() const
{
    return getTemplateAs<BTDecider_Template>();
}

void BTDecider::createFromTemplate(const BehaviorTree_Template* treeTemplate, const BTNode_Template* nodeTemplate)
{
    BTNode::createFromTemplate(treeTemplate, nodeTemplate);
    if (nodeTemplate != nullptr)
        BTComposite::createChildren(m_children, getDeciderTemplate()->m_children, treeTemplate);
}

void BTDecider::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTNode::init(tree, nodeTemplate);
    if (nodeTemplate != nullptr)
        BTComposite::initChildren(m_children, getDeciderTemplate()->m_children, tree);
}

bool BTDecider::validate(Actor* actor) const
{
    const BTDecider_Template* deciderTemplate = getDeciderTemplate();
    return deciderTemplate != nullptr && BTComposite::validateChildren(m_children, deciderTemplate->m_children, actor);
}

void BTDecider::setCurrentNode(u32 index)
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onDeactivate();
    m_current = index;
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onActivate();
}

bool BTDecider::update(f32 dt)
{
    const BTDecider_Template* deciderTemplate = getDeciderTemplate();
    if (deciderTemplate != nullptr && deciderTemplate->m_recheckCondition && !decide(dt))
        return false;

    // Children above the running one may pre-empt it.
    const u32 count = m_children.size();
    const u32 scanEnd = m_current < count ? m_current : count;
    for (u32 i = 0; i < scanEnd; ++i)
    {
        if (m_children[i] != nullptr && m_children[i]->decide(dt))
        {
            setCurrentNode(i);
            break;
        }
    }
    if (m_current >= count || m_children[m_current] == nullptr)
        return false;
    if (m_children[m_current]->update(dt))
        return true;

    // The running child finished: a lower one takes over from next frame.
    const u32 finished = m_current;
    setCurrentNode(NoChild);
    for (u32 i = finished + 1; i < count; ++i)
    {
        if (m_children[i] != nullptr && m_children[i]->decide(dt))
        {
            setCurrentNode(i);
            return true;
        }
    }
    return false;
}

bool BTDecider::decide(f32)
{
    return m_children.size() > 0;
}

void BTDecider::onActivate()
{
    m_current = NoChild;
}

void BTDecider::onDeactivate()
{
    setCurrentNode(NoChild);
    const BTDecider_Template* deciderTemplate = getDeciderTemplate();
    Blackboard* blackboard = getBlackboard();
    if (deciderTemplate == nullptr || blackboard == nullptr)
        return;
    for (const StringID& fact : deciderTemplate->m_factsToRemove)
        if (fact.isValid())
            blackboard->removeFact(fact);
}

void BTDecider::updateAnimInput()
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->updateAnimInput();
}

void BTDecider::onEvent(Event* event)
{
    if (m_current < m_children.size() && m_children[m_current] != nullptr)
        m_children[m_current]->onEvent(event);
}

void BTDecider::onBecomeActive()
{
    for (BTNode* child : m_children)
        if (child != nullptr)
            child->onBecomeActive();
}

void BTDecider::onBecomeInactive()
{
    for (BTNode* child : m_children)
        if (child != nullptr)
            child->onBecomeInactive();
}

void BTDecider::setLoadedInPlace()
{
    m_loadedInPlace = true;
    for (BTNode* child : m_children)
        if (child != nullptr)
            child->setLoadedInPlace();
}

// ---- BTDecider_Template

BTDecider_Template::~BTDecider_Template()
{
    BTComposite::deleteChildTemplates(m_children);
}

void BTDecider_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode_Template");
    BTNode_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode_Template");
    serializer->Serialize("children", m_children, flags);
    serializer->Serialize("factsToRemove", m_factsToRemove, flags);
    serializer->Serialize("recheckCondition", m_recheckCondition);
}

bool BTDecider_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                          const Actor_Template* actorTemplate)
{
    return BTComposite::loadChildTemplates(m_children, hotReload, treeTemplate, actorTemplate);
}

void BTDecider_Template::onTemplateDelete(bool hotReload)
{
    BTComposite::unloadChildTemplates(m_children, hotReload);
}
} // namespace ZOR
