#include "gameplay/Components/Trajectory/TrajectoryComponentsRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

namespace ZOR
{
void registerTrajectoryComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<TrajectoryNodeComponent>(TrajectoryNodeComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<TrajectoryNodeComponent_Template>(
        TrajectoryNodeComponent_Template::GetClassCRCStatic());
    components.RegisterObject<TrajectoryFollowerComponent>(TrajectoryFollowerComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<TrajectoryFollowerComponent_Template>(
        TrajectoryFollowerComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
