#include "gameplay/Components/LevelLogicRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Drc/TouchHoldTriggerComponent.h"
#include "gameplay/Components/Drc/TouchScreenInputComponent.h"
#include "gameplay/Components/Trigger/LD_TriggerComponent.h"
#include "gameplay/Components/Trigger/SequenceLauncherComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerTest.h"
#include "gameplay/Components/Trigger/Test/TriggerTestComponent.h"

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

void registerLevelLogicComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerPair<TriggerTestComponent, TriggerTestComponent_Template>(components, componentTemplates);
    registerPair<LD_TriggerComponent, LD_TriggerComponent_Template>(components, componentTemplates);
    registerPair<SequenceLauncherComponent, SequenceLauncherComponent_Template>(components, componentTemplates);
    registerPair<TouchScreenInputComponent, TouchScreenInputComponent_Template>(components, componentTemplates);
    registerPair<TouchHoldTriggerComponent, TouchHoldTriggerComponent_Template>(components, componentTemplates);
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
