#include "gameplay/Components/Trigger/TriggerComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/EngineComponents.h"
#include "gameplay/Components/Trigger/AnimMarkerTriggerComponent.h"
#include "gameplay/Components/Trigger/DeathTriggerComponent.h"
#include "gameplay/Components/Trigger/Detector/CameraDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/EnemyDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/FriezeContactDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/TouchDetectorComponent.h"
#include "gameplay/Components/Trigger/PhantomTriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerEventCountComponent.h"
#include "gameplay/Components/Trigger/TriggerMultiTargetComponent.h"
#include "gameplay/Components/Trigger/TriggerOnButtonPressedComponent.h"

namespace ZOR
{
void registerTriggerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    // The bases data never creates: only the detector template is listed.
    componentTemplates.RegisterObject<DetectorComponent_Template>(DetectorComponent_Template::GetClassCRCStatic());
    registerComponentPair<DeathDetectorComponent, DeathDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<TriggerComponent, TriggerComponent_Template>(components, componentTemplates);
    registerComponentPair<TriggerMultiTargetComponent, TriggerMultiTargetComponent_Template>(components,
                                                                                             componentTemplates);
    registerComponentPair<TriggerEventCountComponent, TriggerEventCountComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<PhantomDetectorComponent, PhantomDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<PlayerDetectorComponent, PlayerDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<EnemyDetectorComponent, EnemyDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<CameraDetectorComponent, CameraDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<TouchDetectorComponent, TouchDetectorComponent_Template>(components, componentTemplates);
    registerComponentPair<FriezeContactDetectorComponent, FriezeContactDetectorComponent_Template>(components,
                                                                                                   componentTemplates);
    registerComponentPair<AnimMarkerTriggerComponent, AnimMarkerTriggerComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<DeathTriggerComponent, DeathTriggerComponent_Template>(components, componentTemplates);
    registerComponentPair<PhantomTriggerComponent, PhantomTriggerComponent_Template>(components, componentTemplates);
    registerComponentPair<TriggerOnButtonPressedComponent, TriggerOnButtonPressedComponent_Template>(
        components, componentTemplates);
}
} // namespace ZOR
