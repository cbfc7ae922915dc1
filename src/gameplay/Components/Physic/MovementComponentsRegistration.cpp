#include "gameplay/Components/Physic/MovementComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"
#include "gameplay/Components/Physic/DynamicComponent.h"

namespace ZOR
{
void registerMovementComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<BounceOnPolylinePhysComponent>(BounceOnPolylinePhysComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<BounceOnPolylinePhysComponent_Template>(
        BounceOnPolylinePhysComponent_Template::GetClassCRCStatic());
    components.RegisterObject<DynamicComponent>(DynamicComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<DynamicComponent_Template>(DynamicComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
