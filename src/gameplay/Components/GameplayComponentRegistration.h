#pragma once

namespace ZOR
{
class ObjectFactory;

// Registers the link component, the text boxes, the spawn manager component
// and the simple-animation renderer (with their templates) in the component
// factories, when given, and adds the text boxes' colour receivers (the
// engine's tables onto these components are installed by
// gameplay::installEngineHooks).
void registerLinkAndTextBoxComponents(ObjectFactory* components, ObjectFactory* componentTemplates);

// Registers the shape and phantom components with their templates.
void registerShapeComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the camera-subject component and its template.
void registerCameraSubjectComponent(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the collision polyline components with their templates.
void registerPlatformComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the marker component of actors whose text is still to be
// written, and its template.
void registerMissingTextMarkerComponent(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the UI component, the basic item and the basic menu with their
// templates.
void registerUIComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the behaviour-tree AI component and the prefetch target with
// their templates.
void registerBehaviorTreeComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the ground AI movement controller and its template.
void registerAIControllerComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// The graphic effect components (trails).
void registerEffectComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the classic AI components (the generic and simple AI, the
// additional behaviours and the waypoint) with their templates.
void registerClassicAIComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// The animation players driven by events, triggers, detectors and weight.
void registerAnimPlayerComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// The angle range trigger and the arena door.
void registerAngleAndArenaComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the classic AI's behaviour templates (the "AIBehaviors" list).
void registerAIBehaviorTemplates(ObjectFactory& behaviorTemplates);
// Registers the classic AI's action templates (the "AIActions" list).
void registerAIActionTemplates(ObjectFactory& actionTemplates);
// The effect, spawn, jump, fall, bounce, path and ballistic action templates
// (part of the "AIActions" list).
void registerAIEffectAndMoveActionTemplates(ObjectFactory& actionTemplates);
// Registers the wiring components (virtual link channels, relays, the
// carrier of child actors, the small utility components) with their
// templates.
void registerWiringComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the spawner components (timed, timed with AI behaviours,
// attached actors, event-driven groups) with their templates.
void registerSpawnerComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the camera range and follow components, the prefetcher, the
// faction and always-active components and the developers' debug components
// with their templates.
void registerCameraPrefetchAndDebugComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the actor plug component (the socket of actor plugs) and its
// template.
void registerActorPlugComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the components that drive the animation cursor (pushed by
// events, by a bone's angle, by what stands on the polylines) with their
// templates.
void registerAnimCursorComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the drawn effect components (flexible meshes and the like) with
// their templates.
void registerDrawnEffectComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the dialogue components with their templates.
void registerDialogComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the interpolators, the float-input converter and provider and
// the motion components with their templates.
void registerFloatInputAndMotionComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the breakable objects, the breakable stack elements and the
// breakable stack manager with their templates.
void registerBreakableComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
// Registers the cinematic sequence player with its template.
void registerSequencePlayerComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
