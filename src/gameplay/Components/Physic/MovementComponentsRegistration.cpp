#include "gameplay/Components/Physic/MovementComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"
#include "gameplay/Components/Physic/DynamicComponent.h"
#include "gameplay/Components/Physic/ParticlePhysComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void registerMovementComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<BounceOnPolylinePhysComponent>(BounceOnPolylinePhysComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<BounceOnPolylinePhysComponent_Template>(
        BounceOnPolylinePhysComponent_Template::GetClassCRCStatic());
    components.RegisterObject<DynamicComponent>(DynamicComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<DynamicComponent_Template>(DynamicComponent_Template::GetClassCRCStatic());
    components.RegisterObject<ParticlePhysComponent>(ParticlePhysComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<ParticlePhysComponent_Template>(
        ParticlePhysComponent_Template::GetClassCRCStatic());
    components.RegisterObject<StickToPolylinePhysComponent>(StickToPolylinePhysComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<StickToPolylinePhysComponent_Template>(
        StickToPolylinePhysComponent_Template::GetClassCRCStatic());
    components.RegisterObject<Phys3DComponent>(Phys3DComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<Phys3DComponent_Template>(Phys3DComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
