#include "gameplay/Components/Physic/MovementComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"

namespace ZOR
{
void registerMovementComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<BounceOnPolylinePhysComponent>(BounceOnPolylinePhysComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<BounceOnPolylinePhysComponent_Template>(
        BounceOnPolylinePhysComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
