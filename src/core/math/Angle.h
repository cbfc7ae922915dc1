#pragma once

#include "core/math/MathTools.h"
#include "core/types.h"

namespace ZOR
{
// An orientation in radians. Stored as its float.
class Angle
{
public:
    f32 m_angle = 0.0f;

    constexpr Angle() = default;
    constexpr explicit Angle(f32 radians) : m_angle(radians) {}

    constexpr f32 ToRadians() const { return m_angle; }
    constexpr f32 ToDegrees() const { return m_angle * MTH_RADTODEG; }
    void SetRadians(f32 radians) { m_angle = radians; }
    void SetDegrees(f32 degrees) { m_angle = degrees * MTH_DEGTORAD; }
    constexpr bool operator==(const Angle& o) const { return m_angle == o.m_angle; }
    constexpr bool operator!=(const Angle& o) const { return m_angle != o.m_angle; }
};

// An amount of rotation in radians (a turn speed, an offset), kept apart from
// orientations so data can name which it holds. Stored as its float.
class AngleAmount : public Angle
{
public:
    using Angle::Angle;
};

// The angle brought into (-pi, pi]. Values strictly inside (-pi, pi) are
// returned unchanged; pi stays pi and -pi becomes pi.
f32 canonizeAngle(f32 angle);

// canonizeAngle(canonizeAngle(to) - canonizeAngle(from)).
f32 getShortestAngleDelta(f32 from, f32 to);

// Keeps angle on the counter-clockwise arc from min to max; an angle outside
// it becomes the nearer end (max when both are equally far), returned as the
// caller passed it: [-0.1, 0.1] clamps -0.2 to -0.1, not to 2pi - 0.1.
f32 ClampAngle(f32 angle, f32 min, f32 max);
} // namespace ZOR
