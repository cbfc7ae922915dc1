// The classic AI's behaviour and action templates and the behaviour-tree
// nodes. Each fill stages the classes that exist (ClassStaging::add, or the
// subsystem's own registration) and commits them in list order.

#include "gameplay/GameInterface.h"

#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/AI/BTs/BTNode.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/GameInterface_Registration.h"

namespace ZOR
{
void GameInterface::fillAIComponents()
{
    ClassStaging behaviors;
    ClassStaging actions;
    registerAIBehaviorTemplates(behaviors.factory());
    registerAIActionTemplates(actions.factory());
    behaviors.commitTo(getFactory(Factory_AIBehaviors), "fillAIComponents");
    actions.commitTo(getFactory(Factory_AIActions), "fillAIComponents");
    setAIBehaviorTemplateFactory(getFactory(Factory_AIBehaviors));
    setAIActionTemplateFactory(getFactory(Factory_AIActions));
}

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
