// The gameplay library's actor components and component templates.

#include "gameplay/GameInterface.h"

#include "gameplay/GameInterface_Registration.h"

namespace ZOR
{
void GameInterface::fillGameplayComponents()
{
    ClassStaging components;
    ClassStaging componentTemplates;
    stageComponentClasses(components, componentTemplates);
    components.commitTo(getFactory(Factory_ActorComponents), "fillGameplayComponents");
}

void GameInterface::fillGameplayTemplateComponents()
{
    ClassStaging components;
    ClassStaging componentTemplates;
    stageComponentClasses(components, componentTemplates);
    componentTemplates.commitTo(getFactory(Factory_Components), "fillGameplayTemplateComponents");
}
} // namespace ZOR
