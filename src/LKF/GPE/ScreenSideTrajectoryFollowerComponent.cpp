#include "LKF/GPE/ScreenSideTrajectoryFollowerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"

namespace ZOR
{
void LKF_ScreenSideTrajectoryFollowerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TrajectoryFollowerComponent");
    TrajectoryFollowerComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TrajectoryFollowerComponent");
    serializer->Serialize("screenFraction", m_screenFraction);
}

bool LKF_ScreenSideTrajectoryFollowerComponent::isPastScreenLine() const
{
    View* view = View::m_mainView;
    if (view == nullptr || m_actor == nullptr)
        return false;
    const Vec3d position = m_actor->getPos();
    Vec3d screen;
    view->compute3DTo2D(position, screen);
    screen.x = m_screenFraction * view->getScreenWidth();
    Vec3d line;
    view->compute2DTo3D(screen, line);
    return line.x < position.x;
}

void LKF_ScreenSideTrajectoryFollowerComponent::Update(f32 dt)
{
    TrajectoryFollowerComponent::Update(dt);
    // Without a main view nothing stops the follower.
    const auto* own = getTemplateAs<TrajectoryFollowerComponent_Template>();
    const f32 speed = own != nullptr ? own->m_speed : TrajectoryFollowerComponent_Template().m_speed;
    setRuntimeSpeed(isPastScreenLine() ? 0.0f : speed, false);
}
} // namespace ZOR
