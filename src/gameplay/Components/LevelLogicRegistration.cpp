#include "gameplay/Components/LevelLogicRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "gameplay/Components/Drc/TouchHoldTriggerComponent.h"
#include "gameplay/Components/Drc/TouchScreenInputComponent.h"
#include "gameplay/Components/Trigger/LD_TriggerComponent.h"
#include "gameplay/Components/Trigger/SequenceLauncherComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerTest.h"
#include "gameplay/Components/Trigger/Test/TriggerTestComponent.h"

namespace ZOR
{
void registerLevelLogicComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<TriggerTestComponent, TriggerTestComponent_Template>(components, componentTemplates);
    registerComponentPair<LD_TriggerComponent, LD_TriggerComponent_Template>(components, componentTemplates);
    registerComponentPair<SequenceLauncherComponent, SequenceLauncherComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<TouchScreenInputComponent, TouchScreenInputComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<TouchHoldTriggerComponent, TouchHoldTriggerComponent_Template>(components,
                                                                                         componentTemplates);
}

void registerLevelLogicEventClasses(ObjectFactory& events)
{
    events.RegisterObject<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic());
}

void registerTriggerTestClasses(ObjectFactory& selections, ObjectFactory& tests)
{
    selections.RegisterObject<TriggerSelection_Link>(TriggerSelection_Link::GetClassCRCStatic());
    selections.RegisterObject<TriggerSelection_Detector>(TriggerSelection_Detector::GetClassCRCStatic());
    selections.RegisterObject<TriggerSelection_Stick>(TriggerSelection_Stick::GetClassCRCStatic());
    tests.RegisterObject<TriggerTest_Count>(TriggerTest_Count::GetClassCRCStatic());
    tests.RegisterObject<TriggerTest_Speed>(TriggerTest_Speed::GetClassCRCStatic());
    tests.RegisterObject<TriggerTest_Anim>(TriggerTest_Anim::GetClassCRCStatic());
}
} // namespace ZOR
