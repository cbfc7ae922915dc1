#include "gameplay/Components/GameplayComponentRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/EngineComponents.h"
#include "gameplay/AI/Actions/AIBezierAction.h"
#include "gameplay/AI/Actions/AIBounceAction.h"
#include "gameplay/AI/Actions/AIBounceToLayerAction.h"
#include "gameplay/AI/Actions/AIBumperAction.h"
#include "gameplay/AI/Actions/AIDestroyAction.h"
#include "gameplay/AI/Actions/AIDisableAction.h"
#include "gameplay/AI/Actions/AIFadeAction.h"
#include "gameplay/AI/Actions/AIFallAction.h"
#include "gameplay/AI/Actions/AIFallNoPhysAction.h"
#include "gameplay/AI/Actions/AIFollowCollideActorAction.h"
#include "gameplay/AI/Actions/AIIdleAction.h"
#include "gameplay/AI/Actions/AIJumpAction.h"
#include "gameplay/AI/Actions/AIJumpAngleAction.h"
#include "gameplay/AI/Actions/AIJumpInDirAction.h"
#include "gameplay/AI/Actions/AIJumpToTargetAction.h"
#include "gameplay/AI/Actions/AIPlayAnimAction.h"
#include "gameplay/AI/Actions/AIPlayFXAction.h"
#include "gameplay/AI/Actions/AISendEventAction.h"
#include "gameplay/AI/Actions/AISpawnAction.h"
#include "gameplay/AI/Actions/AIStickBoneAction.h"
#include "gameplay/AI/Actions/AIUTurnAction.h"
#include "gameplay/AI/Actions/AIWalkInDirAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsApexAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsFixedGravityAction.h"
#include "gameplay/AI/Behaviors/AIDeathBehavior.h"
#include "gameplay/AI/Behaviors/AIReplicateParentAnimBehavior.h"
#include "gameplay/AI/Behaviors/AIRoamingBehavior.h"
#include "gameplay/AI/Behaviors/AISimplePlayAnimBehavior.h"
#include "gameplay/Components/AI/AdditionalBehaviorsComponent.h"
#include "gameplay/Components/AI/BTAIComponent.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/AI/SimpleAIComponent.h"
#include "gameplay/Components/AI/TimedSpawnerAIComponent.h"
#include "gameplay/Components/AI/WaypointComponent.h"
#include "gameplay/Components/Common/ActorSpawnComponent.h"
#include "gameplay/Components/Common/OnEventSpawnerComponent.h"
#include "gameplay/Components/Common/TimedSpawnerComponent.h"
#include "gameplay/Components/Common/TimedSpawnerModifierComponent.h"
#include "gameplay/Components/Dialog/BalloonComponent.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Dialog/DialogComponent.h"
#include "gameplay/Components/Dialog/DialogSoundDescriptorComponent.h"
#include "gameplay/Components/Dialog/MonologComponent.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/AngleAnimatedComponent.h"
#include "gameplay/Components/Environment/AxisPolylineComponent.h"
#include "gameplay/Components/Environment/HingePlatformComponent.h"
#include "gameplay/Components/Environment/PendulumComponent.h"
#include "gameplay/Components/Environment/PointsCollisionComponent.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Environment/ProceduralSoftPlatformComponent.h"
#include "gameplay/Components/Environment/RotatingPolylineComponent.h"
#include "gameplay/Components/Environment/SoftPlatformComponent.h"
#include "gameplay/Components/Environment/SolidPolylineComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/AABBPrefetchComponent.h"
#include "gameplay/Components/Misc/AlwaysActiveActorComponent.h"
#include "gameplay/Components/Misc/AngleRangeTriggerComponent.h"
#include "gameplay/Components/Misc/AnimTriggeredComponent.h"
#include "gameplay/Components/Misc/ArenaDoorComponent.h"
#include "gameplay/Components/Misc/CameraSubjectComponent.h"
#include "gameplay/Components/Misc/CharacterDebuggerComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/CreditsComponent.h"
#include "gameplay/Components/Misc/CustomCameraRangeComponent.h"
#include "gameplay/Components/Misc/FactionComponent.h"
#include "gameplay/Components/Misc/FollowCamComponent.h"
#include "gameplay/Components/Misc/HiddenComponent.h"
#include "gameplay/Components/Misc/InputTimelineComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/MoveChildrenComponent.h"
#include "gameplay/Components/Misc/PerformanceTestComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnEventReceiveComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnTriggerComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnWeightChangeComponent.h"
#include "gameplay/Components/Misc/PrefetchTargetComponent.h"
#include "gameplay/Components/Misc/RelayEventComponent.h"
#include "gameplay/Components/Misc/Rope/RopeAttachmentComponent.h"
#include "gameplay/Components/Misc/Rope/RopeComponent.h"
#include "gameplay/Components/Misc/Rope/RopeHookComponent.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"
#include "gameplay/Components/Misc/ScreenshotComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"
#include "gameplay/Components/Misc/SpawnManagerComponent.h"
#include "gameplay/Components/Misc/TODOComponent.h"
#include "gameplay/Components/Misc/ToggleAnimOnEventComponent.h"
#include "gameplay/Components/Misc/Trail3DComponent.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/SimpleTextComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxAttachedToBoneComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"
#include "gameplay/Components/UI/UICheckBoxComponent.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIControllerComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIItemCheck.h"
#include "gameplay/Components/UI/UIItemDropdown.h"
#include "gameplay/Components/UI/UIItemTextField.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/Components/UI/UIMenuControllers.h"
#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"
#include "gameplay/Components/UI/UIMenuScroll.h"
#include "gameplay/Components/UI/UIScrollbar.h"
#include "gameplay/Components/UI/UISliderComponent.h"
#include "gameplay/Components/UI/UITabComponent.h"

namespace ZOR
{
void registerLinkAndTextBoxComponents(ObjectFactory* components, ObjectFactory* componentTemplates)
{
    if (components != nullptr && componentTemplates != nullptr)
    {
        components->RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        components->RegisterObject<UITextBox>(UITextBox::GetClassCRCStatic());
        componentTemplates->RegisterObject<UITextBox_Template>(UITextBox_Template::GetClassCRCStatic());
        components->RegisterObject<TextBoxComponent>(TextBoxComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<TextBoxComponent_Template>(TextBoxComponent_Template::GetClassCRCStatic());
        components->RegisterObject<SpawnManagerComponent>(SpawnManagerComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<SpawnManagerComponent_Template>(
            SpawnManagerComponent_Template::GetClassCRCStatic());
        components->RegisterObject<RenderSimpleAnimComponent>(RenderSimpleAnimComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<RenderSimpleAnimComponent_Template>(
            RenderSimpleAnimComponent_Template::GetClassCRCStatic());
        components->RegisterObject<RenderBoxComponent>(RenderBoxComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<RenderBoxComponent_Template>(
            RenderBoxComponent_Template::GetClassCRCStatic());
        // The effect controller is on the component lists: without it here
        // no actor template could carry one, and the dog's controller never
        // starts without its FX controller.
        components->RegisterObject<FXControllerComponent>(FXControllerComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<FXControllerComponent_Template>(
            FXControllerComponent_Template::GetClassCRCStatic());
    }
    installTextBoxColorReceivers();
}

void registerShapeComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<ShapeComponent, ShapeComponent_Template>(components, componentTemplates);
    registerComponentPair<PhantomComponent, PhantomComponent_Template>(components, componentTemplates);
}

void registerCameraSubjectComponent(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<CameraSubjectComponent, CameraSubjectComponent_Template>(components, componentTemplates);
    // Registered next in the component list, after the camera subject.
    registerComponentPair<CheckpointComponent, CheckpointComponent_Template>(components, componentTemplates);
}

void registerPlatformComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<PolylineComponent, PolylineComponent_Template>(components, componentTemplates);
    registerComponentPair<SolidPolylineComponent, SolidPolylineComponent_Template>(components, componentTemplates);
    registerComponentPair<AxisPolylineComponent, AxisPolylineComponent_Template>(components, componentTemplates);
    registerComponentPair<RotatingPolylineComponent, RotatingPolylineComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<PointsCollisionComponent, PointsCollisionComponent_Template>(components, componentTemplates);
    registerComponentPair<ProceduralSoftPlatformComponent, ProceduralSoftPlatformComponent_Template>(
        components, componentTemplates);
    registerComponentPair<SoftPlatformComponent, SoftPlatformComponent_Template>(components, componentTemplates);
    registerComponentPair<HingePlatformComponent, HingePlatformComponent_Template>(components, componentTemplates);
    registerComponentPair<AngleAnimatedComponent, AngleAnimatedComponent_Template>(components, componentTemplates);
    registerComponentPair<PendulumComponent, PendulumComponent_Template>(components, componentTemplates);
    registerComponentPair<RopeComponent, RopeComponent_Template>(components, componentTemplates);
    registerComponentPair<RopeAttachmentComponent, RopeAttachmentComponent_Template>(components, componentTemplates);
    registerComponentPair<RopeHookComponent, RopeHookComponent_Template>(components, componentTemplates);
}

void registerMissingTextMarkerComponent(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<TODOComponent, TODOComponent_Template>(components, componentTemplates);
}

void registerUIComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<UIComponent, UIComponent_Template>(components, componentTemplates);
    registerComponentPair<UIItemBasic, UIItemBasic_Template>(components, componentTemplates);
    registerComponentPair<UIMenuBasic, UIMenuBasic_Template>(components, componentTemplates);
    registerComponentPair<UIControllerComponent, UIControllerComponent_Template>(components, componentTemplates);
    registerComponentPair<TextAnimScaleComponent, TextAnimScaleComponent_Template>(components, componentTemplates);
    registerComponentPair<UISliderComponent, UISliderComponent_Template>(components, componentTemplates);
    registerComponentPair<UIItemCheck, UIItemCheck_Template>(components, componentTemplates);
    registerComponentPair<UICheckBoxComponent, UICheckBoxComponent_Template>(components, componentTemplates);
    registerComponentPair<UITabComponent, UITabComponent_Template>(components, componentTemplates);
    registerComponentPair<UIMenuScroll, UIMenuScroll_Template>(components, componentTemplates);
    registerComponentPair<UIItemDropdown, UIItemDropdown_Template>(components, componentTemplates);
    registerComponentPair<UIScrollbar, UIScrollbar_Template>(components, componentTemplates);
    registerComponentPair<UIItemTextField, UIItemTextField_Template>(components, componentTemplates);
    registerComponentPair<UIMenuControllers, UIMenuControllers_Template>(components, componentTemplates);
    registerComponentPair<CreditsComponent, CreditsComponent_Template>(components, componentTemplates);
    registerComponentPair<SaveNotificationComponent, SaveNotificationComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<ScreenshotComponent, ScreenshotComponent_Template>(components, componentTemplates);
    registerComponentPair<SimpleTextComponent, SimpleTextComponent_Template>(components, componentTemplates);
    registerComponentPair<TextBoxAttachedToBoneComponent, TextBoxAttachedToBoneComponent_Template>(components,
                                                                                                   componentTemplates);
    registerComponentPair<TutorialTextComponent, TutorialTextComponent_Template>(components, componentTemplates);
    registerComponentPair<ViewportUIComponent, ViewportUIComponent_Template>(components, componentTemplates);
    // The multi text box and the notification banner that shows one.
    registerComponentPair<MultiTextBoxComponent, MultiTextBoxComponent_Template>(components, componentTemplates);
    registerComponentPair<UIMenuNimbrelPopUp, UIMenuNimbrelPopUp_Template>(components, componentTemplates);
}

void registerBehaviorTreeComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<BTAIComponent, BTAIComponent_Template>(components, componentTemplates);
    registerComponentPair<PrefetchTargetComponent, PrefetchTargetComponent_Template>(components, componentTemplates);
}

void registerAIControllerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<GroundAIControllerComponent, GroundAIControllerComponent_Template>(components,
                                                                                             componentTemplates);
}

void registerEffectComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    // The effect controller itself is staged with the link components.
    registerComponentPair<Trail3DComponent, Trail3DComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

namespace ZOR
{
void registerClassicAIComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<GenericAIComponent, GenericAIComponent_Template>(components, componentTemplates);
    registerComponentPair<SimpleAIComponent, SimpleAIComponent_Template>(components, componentTemplates);
    registerComponentPair<WaypointComponent, WaypointComponent_Template>(components, componentTemplates);
    registerComponentPair<AdditionalBehaviorsComponent, AdditionalBehaviorsComponent_Template>(components,
                                                                                               componentTemplates);
}

void registerAIBehaviorTemplates(ObjectFactory& behaviorTemplates)
{
    behaviorTemplates.RegisterObject<AISimplePlayAnimBehavior_Template>(
        AISimplePlayAnimBehavior_Template::GetClassCRCStatic());
    behaviorTemplates.RegisterObject<AIRoamingBehavior_Template>(AIRoamingBehavior_Template::GetClassCRCStatic());
    behaviorTemplates.RegisterObject<AIPlayActionsBehavior_Template>(
        AIPlayActionsBehavior_Template::GetClassCRCStatic());
    behaviorTemplates.RegisterObject<AIDeathBehavior_Template>(AIDeathBehavior_Template::GetClassCRCStatic());
    behaviorTemplates.RegisterObject<AIReplicateParentAnimBehavior_Template>(
        AIReplicateParentAnimBehavior_Template::GetClassCRCStatic());
}

void registerAIActionTemplates(ObjectFactory& actionTemplates)
{
    actionTemplates.RegisterObject<AIWalkInDirAction_Template>(AIWalkInDirAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIUTurnAction_Template>(AIUTurnAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIFollowActorAction_Template>(AIFollowActorAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIFollowCollideActorAction_Template>(
        AIFollowCollideActorAction_Template::GetClassCRCStatic());
    registerAIEffectAndMoveActionTemplates(actionTemplates);
}

// The effect, spawn, jump, fall, bounce, path and ballistic actions.
void registerAIEffectAndMoveActionTemplates(ObjectFactory& actionTemplates)
{
    actionTemplates.RegisterObject<AIIdleAction_Template>(AIIdleAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIPlayAnimAction_Template>(AIPlayAnimAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIPlayFXAction_Template>(AIPlayFXAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIFadeAction_Template>(AIFadeAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIDisableAction_Template>(AIDisableAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIDestroyAction_Template>(AIDestroyAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AISendEventAction_Template>(AISendEventAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIStickBoneAction_Template>(AIStickBoneAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AISpawnAction_Template>(AISpawnAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIFallAction_Template>(AIFallAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIFallNoPhysAction_Template>(AIFallNoPhysAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIJumpAction_Template>(AIJumpAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIJumpAngleAction_Template>(AIJumpAngleAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIJumpInDirAction_Template>(AIJumpInDirAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBezierAction_Template>(AIBezierAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIJumpToTargetAction_Template>(AIJumpToTargetAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBounceAction_Template>(AIBounceAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBumperAction_Template>(AIBumperAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBounceToLayerAction_Template>(AIBounceToLayerAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBallisticsApexAction_Template>(
        AIBallisticsApexAction_Template::GetClassCRCStatic());
    actionTemplates.RegisterObject<AIBallisticsFixedGravityAction_Template>(
        AIBallisticsFixedGravityAction_Template::GetClassCRCStatic());
}
} // namespace ZOR

namespace ZOR
{
void registerAnimPlayerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<PlayAnimOnEventReceiveComponent, PlayAnimOnEventReceiveComponent_Template>(
        components, componentTemplates);
    registerComponentPair<PlayAnimOnTriggerComponent, PlayAnimOnTriggerComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<AnimTriggeredComponent, AnimTriggeredComponent_Template>(components, componentTemplates);
    registerComponentPair<PlayAnimOnWeightChangeComponent, PlayAnimOnWeightChangeComponent_Template>(
        components, componentTemplates);
}

// The wiring components: virtual link channels, relays, the carrier of
// child actors and the small utility components.
void registerWiringComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<VirtualLinkComponent, VirtualLinkComponent_Template>(components, componentTemplates);
    registerComponentPair<RelayEventComponent, RelayEventComponent_Template>(components, componentTemplates);
    registerComponentPair<MoveChildrenComponent, MoveChildrenComponent_Template>(components, componentTemplates);
    registerComponentPair<ToggleAnimOnEventComponent, ToggleAnimOnEventComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<HiddenComponent, HiddenComponent_Template>(components, componentTemplates);
    registerComponentPair<InputTimelineComponent, InputTimelineComponent_Template>(components, componentTemplates);
}

// The spawners: timed, timed with AI behaviours, attached actors and the
// event-driven group spawner.
void registerSpawnerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<TimedSpawnerComponent, TimedSpawnerComponent_Template>(components, componentTemplates);
    registerComponentPair<TimedSpawnerModifierComponent, TimedSpawnerModifierComponent_Template>(components,
                                                                                                 componentTemplates);
    registerComponentPair<OnEventSpawnerComponent, OnEventSpawnerComponent_Template>(components, componentTemplates);
    registerComponentPair<ActorSpawnComponent, ActorSpawnComponent_Template>(components, componentTemplates);
    registerComponentPair<TimedSpawnerAIComponent, TimedSpawnerAIComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

namespace ZOR
{
void registerAngleAndArenaComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<AngleRangeTriggerComponent, AngleRangeTriggerComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<ArenaDoorComponent, ArenaDoorComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

namespace ZOR
{
// The camera range and follow components, the prefetcher, the faction and
// always-active components and the developers' debug components.
void registerCameraPrefetchAndDebugComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<CustomCameraRangeComponent, CustomCameraRangeComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<FollowCamComponent, FollowCamComponent_Template>(components, componentTemplates);
    registerComponentPair<AABBPrefetchComponent, AABBPrefetchComponent_Template>(components, componentTemplates);
    registerComponentPair<FactionComponent, FactionComponent_Template>(components, componentTemplates);
    registerComponentPair<AlwaysActiveActorComponent, AlwaysActiveActorComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<CharacterDebuggerComponent, CharacterDebuggerComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<PerformanceTestComponent, PerformanceTestComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"

namespace ZOR
{
void registerActorPlugComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<ActorPlugComponent, ActorPlugComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

#include "gameplay/Components/Misc/EventReceivePlayAnimComponent.h"
#include "gameplay/Components/Misc/PlayAnimBasedOnBoneAngleComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnTouchPolylineComponent.h"

namespace ZOR
{
void registerAnimCursorComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<EventReceivePlayAnimComponent, EventReceivePlayAnimComponent_Template>(components,
                                                                                                 componentTemplates);
    registerComponentPair<PlayAnimBasedOnBoneAngleComponent, PlayAnimBasedOnBoneAngleComponent_Template>(
        components, componentTemplates);
    registerComponentPair<PlayAnimOnTouchPolylineComponent, PlayAnimOnTouchPolylineComponent_Template>(
        components, componentTemplates);
}

void registerDialogComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<DialogBaseComponent, DialogBaseComponent_Template>(components, componentTemplates);
    registerComponentPair<DialogComponent, DialogComponent_Template>(components, componentTemplates);
    registerComponentPair<BalloonComponent, BalloonComponent_Template>(components, componentTemplates);
    registerComponentPair<MonologComponent, MonologComponent_Template>(components, componentTemplates);
    registerComponentPair<DialogSoundDescriptorComponent, DialogSoundDescriptorComponent_Template>(components,
                                                                                                   componentTemplates);
    registerComponentPair<DialogActorComponent, DialogActorComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

#include "gameplay/Components/Misc/AfterFxControllerComponent.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"
#include "gameplay/Components/Misc/BezierCurveRendererComponent.h"
#include "gameplay/Components/Misc/FlexMeshComponent.h"
#include "gameplay/Components/Misc/LinkCurveComponent.h"
#include "gameplay/Components/Misc/PatchCurveComponent.h"
#include "gameplay/Components/Misc/SwarmComponent.h"

namespace ZOR
{
void registerDrawnEffectComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<FlexMeshComponent, FlexMeshComponent_Template>(components, componentTemplates);
    registerComponentPair<SwarmComponent, SwarmComponent_Template>(components, componentTemplates);
    registerComponentPair<AfterFxControllerComponent, AfterFxControllerComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<BezierCurveComponent, BezierCurveComponent_Template>(components, componentTemplates);
    registerComponentPair<BezierCurveRendererComponent, BezierCurveRendererComponent_Template>(components,
                                                                                               componentTemplates);
    registerComponentPair<PatchCurveComponent, PatchCurveComponent_Template>(components, componentTemplates);
    registerComponentPair<LinkCurveComponent, LinkCurveComponent_Template>(components, componentTemplates);
}
} // namespace ZOR

#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"
#include "gameplay/Components/Effects/CircleInterpolatorComponent.h"
#include "gameplay/Components/Effects/InputConverterComponent.h"
#include "gameplay/Components/Effects/SoundBoxInterpolatorComponent.h"
#include "gameplay/Components/Effects/SpeedInputProviderComponent.h"
#include "gameplay/Components/Misc/ConstantMovementComponent.h"
#include "gameplay/Components/Misc/DeformOnTrajectoryComponent.h"

namespace ZOR
{
void registerFloatInputAndMotionComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<BoxInterpolatorComponent, BoxInterpolatorComponent_Template>(components, componentTemplates);
    registerComponentPair<SoundBoxInterpolatorComponent, SoundBoxInterpolatorComponent_Template>(components,
                                                                                                 componentTemplates);
    registerComponentPair<CircleInterpolatorComponent, CircleInterpolatorComponent_Template>(components,
                                                                                             componentTemplates);
    registerComponentPair<SpeedInputProviderComponent, SpeedInputProviderComponent_Template>(components,
                                                                                             componentTemplates);
    registerComponentPair<InputConverterComponent, InputConverterComponent_Template>(components, componentTemplates);
    registerComponentPair<ConstantMovementComponent, ConstantMovementComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<DeformOnTrajectoryComponent, DeformOnTrajectoryComponent_Template>(components,
                                                                                             componentTemplates);
}
} // namespace ZOR

#include "gameplay/Components/Misc/Breakable/BreakableAIComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackElementAIComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackManagerAIComponent.h"

namespace ZOR
{
void registerBreakableComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<BreakableAIComponent, BreakableAIComponent_Template>(components, componentTemplates);
    registerComponentPair<BreakableStackElementAIComponent, BreakableStackElementAIComponent_Template>(
        components, componentTemplates);
    registerComponentPair<BreakableStackManagerAIComponent, BreakableStackManagerAIComponent_Template>(
        components, componentTemplates);
}
} // namespace ZOR

#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"

namespace ZOR
{
void registerSequencePlayerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<SequencePlayerComponent, SequencePlayerComponent_Template>(components, componentTemplates);
}
} // namespace ZOR
