#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRandomBranch.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeSequence.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

namespace ZOR
{
void registerAnimation3DTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes)
{
    registerGenericBlendTreeNodes<Animation3DTreeResult>(nodeTemplates, nodes);
    nodeTemplates.RegisterObject<Animation3DTreeNodePlayAnim_Template>(
        Animation3DTreeNodePlayAnim_Template::GetClassCRCStatic());
    nodes.RegisterObject<Animation3DTreeNodePlayAnim>(Animation3DTreeNodePlayAnim::GetClassCRCStatic());
    nodeTemplates.RegisterObject<Animation3DTreeNodeRandomBranch_Template>(
        Animation3DTreeNodeRandomBranch_Template::GetClassCRCStatic());
    nodes.RegisterObject<Animation3DTreeNodeRandomBranch>(Animation3DTreeNodeRandomBranch::GetClassCRCStatic());
    nodeTemplates.RegisterObject<Animation3DTreeNodeSequence_Template>(
        Animation3DTreeNodeSequence_Template::GetClassCRCStatic());
    nodes.RegisterObject<Animation3DTreeNodeSequence>(Animation3DTreeNodeSequence::GetClassCRCStatic());
}
} // namespace ZOR
