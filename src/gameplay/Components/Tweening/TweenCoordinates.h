#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
// The state tween instructions transform: the position in the tween frame,
// the frame's rotation for the next translation, the rotation and scale added
// to the actor, and the direction of travel at the end of the last path.
struct TweenCoordinates
{
    Vec3d m_pos = Vec3d::Zero();
    f32 m_frameAngle = 0.0f;
    f32 m_angle = 0.0f;
    Vec2d m_scale = Vec2d::One();
    f32 m_endTangent = 0.0f;
};

// A geometry value at most this large counts as zero.
inline constexpr f32 k_tweenSmall = 1e-5f;
inline constexpr f32 k_tweenPi = 3.1415927f;
inline constexpr f32 k_tweenTwoPi = 6.2831855f;
inline constexpr f32 k_tweenHalfPi = 1.5707964f;
} // namespace ZOR
