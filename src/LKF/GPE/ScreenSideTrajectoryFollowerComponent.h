#pragma once

#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"

// A trajectory follower that only advances while its actor is left of a
// vertical line of the screen (screenFraction of the width from the left
// edge): the object waits there, and follows as the camera scrolls on.

namespace ZOR
{
class LKF_ScreenSideTrajectoryFollowerComponent : public TrajectoryFollowerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScreenSideTrajectoryFollowerComponent, TrajectoryFollowerComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    void Update(f32 dt) override;

    // Whether the actor lies past the line (false without a main view).
    bool isPastScreenLine() const;

    f32 m_screenFraction = 1.0f;
};

class LKF_ScreenSideTrajectoryFollowerComponent_Template : public TrajectoryFollowerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScreenSideTrajectoryFollowerComponent_Template,
                                  TrajectoryFollowerComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ScreenSideTrajectoryFollowerComponent)
};
} // namespace ZOR
