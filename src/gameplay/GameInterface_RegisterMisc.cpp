// Sequence event templates, game screens, physics shapes and modifiers,
// tween instructions, state machines, actor plugs, dialogue instructions,
// persistent game data and game-mode parameters. Game screens and game-mode
// parameters are registered by the game (and the default classes) only.
// Each fill stages the classes of its list that exist (ClassStaging::add;
// of most lists none exists yet) and commits them in list order.

#include "gameplay/GameInterface.h"

#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/seq_events/ExecuteLUA_evt.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayBTNode_evt.h"
#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGoto_evt.h"
#include "engine/sequenceplayer/seq_events/PlayInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/sequenceplayer/seq_events/PlayStory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTextBanner_evt.h"
#include "engine/sequenceplayer/seq_events/PlayText_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWait_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWwise_evt.h"
#include "engine/sequenceplayer/seq_events/RedirectPatchBank_evt.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"
#include "gameplay/Components/Dialog/DialogInstructions.h"
#include "gameplay/Components/Physic/DynModifiers.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"
#include "gameplay/Components/Tweening/TweenFactories.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/PersistentGameData.h"

namespace ZOR
{
void GameInterface::fillSequenceComponents()
{
    ClassStaging events;
    events.add<Label_evtTemplate>();
    events.add<PlayLoop_evtTemplate>();
    events.add<PlaySkip_evtTemplate>();
    events.add<PlayWait_evtTemplate>();
    events.add<PlayInput_evtTemplate>();
    events.add<PlayGoto_evtTemplate>();
    events.add<ExecuteLUA_evtTemplate>();
    events.add<PlaySound_evtTemplate>();
    events.add<PlayText_evtTemplate>();
    events.add<PlayTextBanner_evtTemplate>();
    events.add<RedirectPatchBank_evtTemplate>();
    events.add<PlayStory_evtTemplate>();
    events.add<PlayWwise_evtTemplate>();
    events.add<PlayAnim_evtTemplate>();
    events.add<PlayTrajectory_evtTemplate>();
    events.add<PlaySpawn_evtTemplate>();
    events.add<PlayGameplay_evtTemplate>();
    events.add<PlayTimeFactor_evtTemplate>();
    events.add<PlayCheckInput_evtTemplate>();
    events.add<PlayAnim3D_evtTemplate>();
    events.add<PlayBTNode_evtTemplate>();
    events.commitTo(getFactory(Factory_SeqEvent), "fillSequenceComponents");
    setSequenceEventFactory(getFactory(Factory_SeqEvent));
}

void GameInterface::fillGameScreens() {}

void GameInterface::fillPhysicsShapes()
{
    ClassStaging shapes;
    PhysShape::registerFactoryClasses(shapes.factory());
    shapes.commitTo(getFactory(Factory_Shapes), "fillPhysicsShapes");
}

void GameInterface::fillPhysDynModifiers()
{
    ClassStaging modifiers;
    modifiers.add<BasicDynModifier>();
    modifiers.add<DynModifier_RotateFollowSpeed>();
    modifiers.add<DynModifier_ColliderRayTrace>();
    modifiers.add<DynModifier_OnCollisionStick>();
    modifiers.add<DynModifier_GravityController>();
    modifiers.commitTo(getFactory(Factory_PhysDynModifier), "fillPhysDynModifiers");
}

void GameInterface::fillPhysForceModifiers()
{
    ClassStaging zones;
    zones.add<PhysForceModifierCircle_Template>();
    zones.add<PhysForceModifierBox_Template>();
    zones.add<PhysForceModifierPolygon_Template>();
    zones.commitTo(getFactory(Factory_PhysForceModifierTemplate), "fillPhysForceModifiers");
}

void GameInterface::fillTweenInstructions()
{
    ClassStaging templates;
    registerTweenInstructionTemplateClasses(templates.factory());
    templates.commitTo(getFactory(Factory_TweenInstructionTemplate), "fillTweenInstructions");
    ClassStaging instructions;
    registerTweenInstructionClasses(instructions.factory());
    instructions.commitTo(getFactory(Factory_TweenInstruction), "fillTweenInstructions");
}

void GameInterface::fillStateMachines()
{
    ClassStaging states;
    states.add<BasicState_Template>();
    states.add<WithAnimState_Template>();
    states.add<BasicStateImplement_Tempate>();
    states.add<WithAnimStateImplement_Tempate>();
    states.commitTo(getFactory(Factory_StateMachineTemplate), "fillStateMachines");
    setStateMachineTemplateFactory(getFactory(Factory_StateMachineTemplate));
}

void GameInterface::fillActorPlugs()
{
    ClassStaging templates;
    registerActorPlugControllerTemplateClasses(templates.factory());
    templates.commitTo(getFactory(Factory_ActorPlugControllerTemplate), "fillActorPlugs");
    ClassStaging controllers;
    registerActorPlugControllerClasses(controllers.factory());
    controllers.commitTo(getFactory(Factory_ActorPlugController), "fillActorPlugs");
    setActorPlugControllerFactories(getFactory(Factory_ActorPlugController),
                                    getFactory(Factory_ActorPlugControllerTemplate));
}

void GameInterface::fillDialogFactory()
{
    ClassStaging instructions;
    registerDialogInstructionClasses(instructions.factory());
    instructions.commitTo(getFactory(Factory_Dialog), "fillDialogFactory");
    setDialogInstructionFactory(getFactory(Factory_Dialog));
}

void GameInterface::fillPersistentGameData()
{
    ClassStaging data;
    data.add<PersistentGameData_Universe>();
    data.add<PersistentGameData_Level>();
    data.commitTo(getFactory(Factory_PersistentGameData), "fillPersistentGameData");
}

void GameInterface::fillGameModeParameters() {}
} // namespace ZOR
