#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"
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
}
} // namespace ZOR
