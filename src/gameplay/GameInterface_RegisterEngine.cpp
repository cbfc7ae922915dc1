// The engine's classes: its actor components and component templates, the
// configuration templates, the reward triggers, the trigger selections and
// tests, the player description and the default classes.

#include "gameplay/GameInterface.h"

#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/UI/UIMenuManager_Template.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraShake.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/sound/MetronomeManager_Template.h"
#include "engine/sound/SoundConfig.h"
#include "engine/zinput/ZActionMap.h"
#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/Components/LevelLogicRegistration.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/PadRumbleManager.h"

namespace ZOR
{
void GameInterface::fillEngineComponents()
{
    ClassStaging components;
    ClassStaging componentTemplates;
    stageComponentClasses(components, componentTemplates);
    components.commitTo(getFactory(Factory_ActorComponents), "fillEngineComponents");
}

void GameInterface::fillEngineTemplateComponents()
{
    ClassStaging components;
    ClassStaging componentTemplates;
    stageComponentClasses(components, componentTemplates);
    componentTemplates.commitTo(getFactory(Factory_Components), "fillEngineTemplateComponents");
}

void GameInterface::fillClassComponents()
{
    ClassStaging classes;
    classes.add<GameManagerConfig_Template>();
    classes.add<FeedbackFXManager_Template>();
    classes.add<Actor_Template>();
    classes.add<FriseConfig>();
    classes.add<MetaFriezeConfig>();
    classes.add<CameraShakeConfig_Template>();
    classes.add<MetronomeManager_Template>();
    classes.add<ZInputManager_Template>();
    classes.add<ZInputConfig_Template>();
    classes.add<UIMenuManager_Template>();
    classes.add<UITextManager_Template>();
    classes.add<ContextIconsManager_Template>();
    classes.add<GFXMaterialShader_Template>();
    classes.add<FontTemplate>();
    classes.add<FontEffectList_Template>();
    classes.add<RewardContainer_Template>();
    classes.add<TRCLocalisation_Template>();
    classes.add<SoundConfig_Template>();
    classes.add<PadRumbleManager_Template>();
    classes.commitTo(getFactory(Factory_ClassTemplate), "fillClassComponents");
}

void GameInterface::fillRewardTriggersFactory()
{
    ClassStaging triggers;
    triggers.add<RewardTrigger_Sum>();
    triggers.add<RewardTrigger_SumWithTimer>();
    triggers.add<RewardTrigger_Event>();
    triggers.add<RewardTrigger_Timer>();
    triggers.commitTo(getFactory(Factory_RewardTriggers), "fillRewardTriggersFactory");
}

void GameInterface::fillTriggerTestFactory()
{
    ClassStaging selections;
    ClassStaging tests;
    registerTriggerTestClasses(selections.factory(), tests.factory());
    selections.commitTo(getFactory(Factory_TriggerSelectionFactory), "fillTriggerTestFactory");
    tests.commitTo(getFactory(Factory_TriggerTestFactory), "fillTriggerTestFactory");
}

void GameInterface::fillFactoryForCSharpClasses()
{
    // The default hit reaction, in the AI behaviours' factory after the
    // classic AI's own behaviours; then the default game mode parameters and
    // scene configuration.
    ClassStaging behaviors;
    behaviors.add<DefaultCSharpClass_AIReceiveHitBehavior_Template>();
    behaviors.commitTo(getFactory(Factory_AIBehaviors), "fillFactoryForCSharpClasses");
    ClassStaging gameModeParameters;
    gameModeParameters.add<DefaultCSharpClass_GameModeParameters>();
    gameModeParameters.commitTo(getFactory(Factory_GameModeParameters), "fillFactoryForCSharpClasses");
    ClassStaging sceneConfigs;
    sceneConfigs.add<DefaultSceneConfig>();
    sceneConfigs.commitTo(getFactory(Factory_SceneConfigs), "fillFactoryForCSharpClasses");
}
} // namespace ZOR
