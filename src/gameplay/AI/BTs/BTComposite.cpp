#include "gameplay/AI/BTs/BTComposite.h"

#include "core/log/Log.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR::BTComposite
{
namespace
{
thread_local u32 t_depth = 0;
thread_local u32 t_steps = 0;
thread_local bool t_reported = false;
} // namespace

ChildStep::ChildStep()
{
    if (t_depth == 0)
    {
        t_steps = 0;
        t_reported = false;
    }
    ++t_depth;
    ++t_steps;
    m_allowed = t_depth <= MaxDepth && t_steps <= MaxNodes;
    if (!m_allowed && !t_reported)
    {
        t_reported = true;
        ZOR_LOG_ERROR("behaviour tree: the node templates nest deeper than %u levels or past %u nodes (a reference "
                      "loop?); the rest is left out",
                      MaxDepth, MaxNodes);
    }
}

ChildStep::~ChildStep()
{
    --t_depth;
}

void createChildren(ChildList& children, const RefList& refs, const BehaviorTree_Template* treeTemplate)
{
    destroyChildren(children, false);
    if (!children.resize(refs.size()))
    {
        ZOR_LOG_ERROR("behaviour tree: no memory for %u children", refs.size());
        children.clear();
        return;
    }
    for (u32 i = 0; i < refs.size(); ++i)
    {
        children[i] = nullptr;
        const BTNode_Template* childTemplate = treeTemplate ? treeTemplate->getNodeFromRef(refs[i]) : nullptr;
        if (childTemplate == nullptr)
            continue;
        ChildStep step;
        if (!step.allowed())
            continue;
        BTNode* child = childTemplate->createBTNode();
        if (child != nullptr)
            child->createFromTemplate(treeTemplate, childTemplate);
        children[i] = child;
    }
}

void initChildren(ChildList& children, const RefList& refs, BehaviorTree* tree)
{
    const BehaviorTree_Template* treeTemplate = tree ? tree->getTemplate() : nullptr;
    if (treeTemplate == nullptr)
        return;
    const bool byPosition = children.size() == refs.size();
    u32 next = 0;
    for (u32 i = 0; i < refs.size() && next < children.size(); ++i)
    {
        const BTNode_Template* childTemplate = treeTemplate->getNodeFromRef(refs[i]);
        if (childTemplate == nullptr && !byPosition)
            continue;
        BTNode* child = children[next++];
        if (child != nullptr && childTemplate != nullptr)
            child->init(tree, childTemplate);
    }
}

bool validateChildren(const ChildList& children, const RefList& refs, Actor* actor)
{
    if (children.size() != refs.size())
        return false;
    for (const BTNode* child : children)
        if (child == nullptr || !child->validate(actor))
            return false;
    return true;
}

void destroyChildren(ChildList& children, bool loadedInPlace)
{
    for (BTNode*& child : children)
    {
        if (child == nullptr)
            continue;
        if (loadedInPlace)
            child->~BTNode();
        else
            delete child;
        child = nullptr;
    }
    if (!loadedInPlace)
        children.clear();
}

bool loadChildTemplates(const RefList& refs, bool hotReload, const BehaviorTree_Template* treeTemplate,
                        const Actor_Template* actorTemplate)
{
    for (const BTNodeTemplate_Ref& ref : refs)
    {
        BTNode_Template* childTemplate = treeTemplate ? treeTemplate->getUnconstNodeFromRef(ref) : nullptr;
        if (childTemplate == nullptr)
        {
            ZOR_LOG_ERROR("behaviour tree: the child reference 0x%08X names no node template", ref.m_id.getId());
            return false;
        }
        ChildStep step;
        if (!step.allowed() || !childTemplate->onTemplateLoaded(hotReload, treeTemplate, actorTemplate))
            return false;
    }
    return true;
}

void unloadChildTemplates(const RefList& refs, bool hotReload)
{
    for (const BTNodeTemplate_Ref& ref : refs)
        if (ref.m_template != nullptr)
            ref.m_template->onTemplateDelete(hotReload);
}

void deleteChildTemplates(RefList& refs)
{
    for (BTNodeTemplate_Ref& ref : refs)
        ref.deleteInlineTemplate();
}
} // namespace ZOR::BTComposite
