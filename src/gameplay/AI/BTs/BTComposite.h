#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "gameplay/AI/BTs/BTNode.h"

// What the composites (deciders, sequences, timers) share: building their
// children from the templates' child references, binding them, loading and
// releasing the child templates, and destroying the children (destructors
// only when they live in an instance buffer).

namespace ZOR
{
class BehaviorTree;
class BehaviorTree_Template;

namespace BTComposite
{
static constexpr u32 NoChild = 0xFFFFFFFFu;

using ChildList = vector<BTNode*>;
using RefList = vector<BTNodeTemplate_Ref>;

// One child per reference, in order; an unresolved reference leaves an
// empty slot.
void createChildren(ChildList& children, const RefList& refs, const BehaviorTree_Template* treeTemplate);
// init on each child with the template its reference resolves to through the
// tree's template. Children read from a blob hold no empty slots: they are
// paired with the references that resolve.
void initChildren(ChildList& children, const RefList& refs, BehaviorTree* tree);
// Every child there (one per reference) and valid.
bool validateChildren(const ChildList& children, const RefList& refs, Actor* actor);
// Destroys the children: destructors only when loaded in place.
void destroyChildren(ChildList& children, bool loadedInPlace);
// onTemplateLoaded on each child template in order; false (logged) at the
// first reference that resolves to nothing, the rest not visited.
[[nodiscard]] bool loadChildTemplates(const RefList& refs, bool hotReload, const BehaviorTree_Template* treeTemplate,
                                      const Actor_Template* actorTemplate);
// onTemplateDelete on the inline child templates.
void unloadChildTemplates(const RefList& refs, bool hotReload);
// Deletes the inline child templates.
void deleteChildTemplates(RefList& refs);

// Templates may name one another in a loop, or share subtrees so deeply that
// the tree they describe has no end in practice. Every step from a node to a
// child (template load, node creation) holds one of these: past MaxDepth
// levels, or past MaxNodes steps below one outermost step, the step is
// refused (logged once per outermost step) and the child is left out.
class ChildStep
{
public:
    static constexpr u32 MaxDepth = 64;
    static constexpr u32 MaxNodes = 4096;

    ChildStep();
    ~ChildStep();
    ChildStep(const ChildStep&) = delete;
    ChildStep& operator=(const ChildStep&) = delete;

    bool allowed() const { return m_allowed; }

private:
    bool m_allowed;
};
} // namespace BTComposite
} // namespace ZOR
