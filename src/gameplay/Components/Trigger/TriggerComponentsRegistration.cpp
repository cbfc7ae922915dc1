#include "gameplay/Components/Trigger/TriggerComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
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
namespace
{
template <typename C, typename T>
void registerPair(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<C>(C::GetClassCRCStatic());
    componentTemplates.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace

void registerTriggerComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    // The bases data never creates: only the detector template is listed.
    componentTemplates.RegisterObject<DetectorComponent_Template>(DetectorComponent_Template::GetClassCRCStatic());
    registerPair<DeathDetectorComponent, DeathDetectorComponent_Template>(components, componentTemplates);
    registerPair<TriggerComponent, TriggerComponent_Template>(components, componentTemplates);
    registerPair<TriggerMultiTargetComponent, TriggerMultiTargetComponent_Template>(components, componentTemplates);
    registerPair<TriggerEventCountComponent, TriggerEventCountComponent_Template>(components, componentTemplates);
    registerPair<PhantomDetectorComponent, PhantomDetectorComponent_Template>(components, componentTemplates);
    registerPair<PlayerDetectorComponent, PlayerDetectorComponent_Template>(components, componentTemplates);
    registerPair<EnemyDetectorComponent, EnemyDetectorComponent_Template>(components, componentTemplates);
    registerPair<CameraDetectorComponent, CameraDetectorComponent_Template>(components, componentTemplates);
    registerPair<TouchDetectorComponent, TouchDetectorComponent_Template>(components, componentTemplates);
    registerPair<FriezeContactDetectorComponent, FriezeContactDetectorComponent_Template>(components,
                                                                                          componentTemplates);
    registerPair<AnimMarkerTriggerComponent, AnimMarkerTriggerComponent_Template>(components, componentTemplates);
    registerPair<DeathTriggerComponent, DeathTriggerComponent_Template>(components, componentTemplates);
    registerPair<PhantomTriggerComponent, PhantomTriggerComponent_Template>(components, componentTemplates);
    registerPair<TriggerOnButtonPressedComponent, TriggerOnButtonPressedComponent_Template>(components,
                                                                                            componentTemplates);
}
} // namespace ZOR
