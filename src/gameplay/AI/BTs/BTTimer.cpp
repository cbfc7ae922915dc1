#include "gameplay/AI/BTs/BTTimer.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTComposite.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
// ---- BTTimer

BTTimer::~BTTimer()
{
    delete m_child;
    m_child = nullptr;
}

void BTTimer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode");
    BTNode::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode");
}

void BTTimer::drawInterval()
{
    const BTTimer_Template* timerTemplate = getTemplateAs<BTTimer_Template>();
    m_remainingTime = timerTemplate != nullptr ? drawBTTime(timerTemplate->m_minTime, timerTemplate->m_maxTime) : 0.0f;
}

void BTTimer::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTNode::init(tree, nodeTemplate);
    delete m_child;
    m_child = nullptr;
    const BehaviorTree_Template* treeTemplate = tree != nullptr ? tree->getTemplate() : nullptr;
    const BTTimer_Template* timerTemplate = getTemplateAs<BTTimer_Template>();
    if (treeTemplate != nullptr && timerTemplate != nullptr)
    {
        const BTNode_Template* childTemplate = treeTemplate->getNodeFromRef(timerTemplate->m_child);
        BTComposite::ChildStep step;
        if (childTemplate != nullptr && step.allowed())
        {
            m_child = childTemplate->createBTNode();
            if (m_child != nullptr)
            {
                m_child->createFromTemplate(treeTemplate, childTemplate);
                m_child->init(tree, childTemplate);
            }
        }
    }
    drawInterval();
}

bool BTTimer::validate(Actor* actor) const
{
    const BTTimer_Template* timerTemplate = getTemplateAs<BTTimer_Template>();
    return m_child != nullptr && timerTemplate != nullptr &&
           (timerTemplate->m_minTime != 0.0f || timerTemplate->m_maxTime != 0.0f) && m_child->validate(actor);
}

bool BTTimer::update(f32 dt)
{
    return m_child != nullptr && m_child->update(dt);
}

bool BTTimer::decide(f32 dt)
{
    m_remainingTime -= dt;
    if (m_remainingTime > 0.0f)
        return false;
    drawInterval();
    return true;
}

void BTTimer::onActivate()
{
    if (m_child != nullptr)
        m_child->onActivate();
}

void BTTimer::onDeactivate()
{
    if (m_child != nullptr)
        m_child->onDeactivate();
}

void BTTimer::updateAnimInput()
{
    if (m_child != nullptr)
        m_child->updateAnimInput();
}

void BTTimer::onEvent(Event* event)
{
    if (m_child != nullptr)
        m_child->onEvent(event);
}

// ---- BTTimer_Template

BTTimer_Template::~BTTimer_Template()
{
    m_child.deleteInlineTemplate();
}

void BTTimer_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode_Template");
    BTNode_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode_Template");
    if (serializer->OpenGroup("child"))
    {
        m_child.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("minTime", m_minTime);
    serializer->Serialize("maxTime", m_maxTime);
}

bool BTTimer_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                        const Actor_Template* actorTemplate)
{
    BTNode_Template* childTemplate = treeTemplate != nullptr ? treeTemplate->getUnconstNodeFromRef(m_child) : nullptr;
    if (childTemplate == nullptr)
        return true;
    BTComposite::ChildStep step;
    return step.allowed() && childTemplate->onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
}

void BTTimer_Template::onTemplateDelete(bool hotReload)
{
    if (m_child.m_template != nullptr)
        m_child.m_template->onTemplateDelete(hotReload);
}
} // namespace ZOR
