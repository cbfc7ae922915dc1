#include "gameplay/GameInterface_Registration.h"

#include "core/log/Log.h"
#include "engine/actors/components/EngineComponents.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/LevelLogicRegistration.h"
#include "gameplay/Components/Physic/GravityComponent.h"
#include "gameplay/Components/Physic/MovementComponentsRegistration.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"
#include "gameplay/Components/Trajectory/TrajectoryComponentsRegistration.h"
#include "gameplay/Components/Trigger/TriggerComponentsRegistration.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Components/Tweening/TweenRenderComponent.h"
#include "gameplay/GameInterface_Manifest.h"

namespace ZOR
{
u32 ClassStaging::commitTo(ObjectFactory* target, const char* fillFunction) const
{
    if (target == nullptr)
        return 0;
    const RegistryManifest* list = findRegistryManifest(fillFunction, target->getName().cStr());
    if (list == nullptr)
    {
        ZOR_LOG_ERROR("registry: %s has no class list for factory %s", fillFunction, target->getName().cStr());
        return 0;
    }
    return commitTo(target, *list);
}

u32 ClassStaging::commitTo(ObjectFactory* target, const RegistryManifest& list) const
{
    if (target == nullptr)
        return 0;
    u32 registered = 0;
    for (u32 i = 0; i < list.m_count; ++i)
    {
        const RegistryClassRow& row = list.m_rows[i];
        const ObjectFactory::ClassInfo* staged = m_factory.getClassInfo(row.m_classId);
        if (staged == nullptr || !equalNames(staged->m_className, row.m_name))
            continue;
        target->RegisterClassInfo(*staged);
        ++registered;
    }
    return registered;
}

void stageComponentClasses(ClassStaging& components, ClassStaging& componentTemplates)
{
    registerEngineComponentClasses(components.factory(), componentTemplates.factory());
    registerLinkAndTextBoxComponents(&components.factory(), &componentTemplates.factory());
    registerShapeComponents(components.factory(), componentTemplates.factory());
    registerCameraSubjectComponent(components.factory(), componentTemplates.factory());
    registerPlatformComponents(components.factory(), componentTemplates.factory());
    registerMissingTextMarkerComponent(components.factory(), componentTemplates.factory());
    registerLevelLogicComponents(components.factory(), componentTemplates.factory());
    registerUIComponents(components.factory(), componentTemplates.factory());
    registerBehaviorTreeComponents(components.factory(), componentTemplates.factory());
    AudioSerializedData::registerComponents(components.factory());
    AudioSerializedData::registerTemplateComponents(componentTemplates.factory());
    registerForceModifierComponents(components.factory(), componentTemplates.factory());
    registerMovementComponents(components.factory(), componentTemplates.factory());
    registerTriggerComponents(components.factory(), componentTemplates.factory());
    registerTrajectoryComponents(components.factory(), componentTemplates.factory());
    registerAIControllerComponents(components.factory(), componentTemplates.factory());
    registerClassicAIComponents(components.factory(), componentTemplates.factory());
    registerAnimPlayerComponents(components.factory(), componentTemplates.factory());
    registerWiringComponents(components.factory(), componentTemplates.factory());
    registerSpawnerComponents(components.factory(), componentTemplates.factory());
    registerAngleAndArenaComponents(components.factory(), componentTemplates.factory());
    registerCameraPrefetchAndDebugComponents(components.factory(), componentTemplates.factory());
    registerEffectComponents(components.factory(), componentTemplates.factory());
    registerActorPlugComponents(components.factory(), componentTemplates.factory());
    registerAnimCursorComponents(components.factory(), componentTemplates.factory());
    registerDrawnEffectComponents(components.factory(), componentTemplates.factory());
    registerDialogComponents(components.factory(), componentTemplates.factory());
    registerFloatInputAndMotionComponents(components.factory(), componentTemplates.factory());
    registerBreakableComponents(components.factory(), componentTemplates.factory());
    registerSequencePlayerComponents(components.factory(), componentTemplates.factory());
    components.add<TweenComponent>();
    componentTemplates.add<TweenComponent_Template>();
    components.add<TweenRenderComponent>();
    componentTemplates.add<TweenRenderComponent_Template>();
}
} // namespace ZOR
