#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"

#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

namespace ZOR
{
void registerAnimation3DTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes)
{
    registerGenericBlendTreeNodes<Animation3DTreeResult>(nodeTemplates, nodes);
}
} // namespace ZOR
