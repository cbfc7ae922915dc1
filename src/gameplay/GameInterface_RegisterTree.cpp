// The blend-tree nodes, templates and runtime nodes, over the 2D and the 3D
// result types.

#include "gameplay/GameInterface.h"

#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"
#include "gameplay/GameInterface_Registration.h"

namespace ZOR
{
void GameInterface::fillAnimTreeComponents()
{
    ClassStaging nodeTemplates;
    ClassStaging nodes;
    registerAnimTreeNodes(nodeTemplates.factory(), nodes.factory());
    nodeTemplates.commitTo(getFactory(Factory_AnimTreeNode), "fillAnimTreeComponents");
    nodes.commitTo(getFactory(Factory_AnimTreeNodeInstance), "fillAnimTreeComponents");
}

void GameInterface::fillAnimation3DTreeComponents()
{
    ClassStaging nodeTemplates;
    ClassStaging nodes;
    registerAnimation3DTreeNodes(nodeTemplates.factory(), nodes.factory());
    nodeTemplates.commitTo(getFactory(Factory_Animation3DTreeNode), "fillAnimation3DTreeComponents");
    nodes.commitTo(getFactory(Factory_Animation3DTreeNodeInstance), "fillAnimation3DTreeComponents");
}
} // namespace ZOR
