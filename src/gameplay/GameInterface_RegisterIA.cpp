// The classic AI's behaviour and action templates and the behaviour-tree
// nodes. Each fill stages the classes that exist (ClassStaging::add, or the
// subsystem's own registration) and commits them in list order.

#include "gameplay/GameInterface.h"

#include "gameplay/AI/BTs/BTNode.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/GameInterface_Registration.h"

namespace ZOR
{
void GameInterface::fillAIComponents() {}

void GameInterface::fillBtComponents()
{
    ClassStaging nodeTemplates;
    ClassStaging nodes;
    registerBTNodes(nodeTemplates.factory(), nodes.factory());
    nodeTemplates.commitTo(getFactory(Factory_BtNodes), "fillBtComponents");
    nodes.commitTo(getFactory(Factory_BtNodesInstance), "fillBtComponents");
    setBTNodeFactories(getFactory(Factory_BtNodes), getFactory(Factory_BtNodesInstance));
}
} // namespace ZOR
