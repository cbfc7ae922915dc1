#pragma once

#include "core/object/ObjectFactory.h"
#include "engine/blendTree/BlendTreeNodeAddBranch.h"
#include "engine/blendTree/BlendTreeNodeBlendBranches.h"
#include "engine/blendTree/BlendTreeNodeBranchTransition.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"

// Registration of the generic branch kinds over one result type: templates
// in the registry of node templates, runtime nodes in the registry of
// runtime nodes (both instantiations share class names and ids, so each
// result type has registries of its own).

namespace ZOR
{
template <class T>
void registerGenericBlendTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes)
{
    nodeTemplates.RegisterObject<BlendTreeNodeAddBranch_Template<T>>(
        BlendTreeNodeAddBranch_Template<T>::GetClassCRCStatic());
    nodeTemplates.RegisterObject<BlendTreeNodeBlendBranches_Template<T>>(
        BlendTreeNodeBlendBranches_Template<T>::GetClassCRCStatic());
    nodeTemplates.RegisterObject<BlendTreeNodeChooseBranch_Template<T>>(
        BlendTreeNodeChooseBranch_Template<T>::GetClassCRCStatic());
    nodeTemplates.RegisterObject<BlendTreeNodeBranchTransition_Template<T>>(
        BlendTreeNodeBranchTransition_Template<T>::GetClassCRCStatic());
    nodes.RegisterObject<BlendTreeNodeAddBranch<T>>(BlendTreeNodeAddBranch<T>::GetClassCRCStatic());
    nodes.RegisterObject<BlendTreeNodeBlendBranches<T>>(BlendTreeNodeBlendBranches<T>::GetClassCRCStatic());
    nodes.RegisterObject<BlendTreeNodeChooseBranch<T>>(BlendTreeNodeChooseBranch<T>::GetClassCRCStatic());
    nodes.RegisterObject<BlendTreeNodeBranchTransition<T>>(BlendTreeNodeBranchTransition<T>::GetClassCRCStatic());
}
} // namespace ZOR
