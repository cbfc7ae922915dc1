#include "gameplay/AI/BTs/BTNode.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_btNodeTemplates = nullptr;
ObjectFactory* s_btNodeInstances = nullptr;

const AnimatedComponent_Template* findAnimatedTemplate(const Actor_Template* actorTemplate)
{
    if (actorTemplate == nullptr)
        return nullptr;
    for (const ActorComponent_Template* component : actorTemplate->getComponentTemplates())
        if (component != nullptr && component->IsClassCRC(AnimatedComponent_Template::GetClassCRCStatic()))
            return static_cast<const AnimatedComponent_Template*>(component);
    return nullptr;
}
} // namespace

ObjectFactory* getBTNodeTemplateFactory()
{
    return s_btNodeTemplates;
}

ObjectFactory* getBTNodeInstanceFactory()
{
    return s_btNodeInstances;
}

void setBTNodeFactories(ObjectFactory* templates, ObjectFactory* instances)
{
    s_btNodeTemplates = templates;
    s_btNodeInstances = instances;
}

// ---- BTNode

void BTNode::SerializeImpl(CSerializerObject*, u32) {}

void BTNode::createFromTemplate(const BehaviorTree_Template*, const BTNode_Template* nodeTemplate)
{
    m_template = nodeTemplate;
}

void BTNode::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    m_template = nodeTemplate;
    m_tree = tree;
}

Actor* BTNode::getActor() const
{
    return m_tree != nullptr ? m_tree->getActor() : nullptr;
}

Blackboard* BTNode::getBlackboard() const
{
    return m_tree != nullptr ? &m_tree->getBlackboard() : nullptr;
}

// ---- BTNode_Template

void BTNode_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
}

// ---- BTNodeTemplate_Ref

void BTNodeTemplate_Ref::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("id", m_id);
    serializer->SerializeObject("template", m_template, getBTNodeTemplateFactory(), flags);
}

void BTNodeTemplate_Ref::deleteInlineTemplate()
{
    delete m_template;
    m_template = nullptr;
}

// ---- BTAction

void BTAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode");
    BTNode::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode");
}

void BTAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode_Template");
    BTNode_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode_Template");
}

bool BTAction_Template::onTemplateLoaded(bool, const BehaviorTree_Template*, const Actor_Template* actorTemplate)
{
    m_animInputsNames.clear();
    initAnimInputsNames();
    const AnimatedComponent_Template* animated = findAnimatedTemplate(actorTemplate);
    if (animated == nullptr)
        return true;
    for (const StringID& name : m_animInputsNames)
        m_animInputsIndexes.push_back(animated->findInputIndex(name));
    return true;
}
} // namespace ZOR
