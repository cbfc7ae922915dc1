#pragma once

#include "core/math/Matrix44.h"
#include "core/math/Spline.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/picking/Pickable.h"

// A trajectory: how an object moves over time, as three time-keyed splines
// (position, rotation, scale) in the trajectory's own space. Values are
// turned into global space relative to a reference object; a Trajectory
// placed in the scene serves as that reference. The time unit is the
// caller's (cinematic sequences pass frames).

namespace ZOR
{
// Which spline of a trajectory.
enum TrajectoryDataType : i32
{
    TrajectoryData_None = 0,
    TrajectoryData_Rotation = 1,
    TrajectoryData_Scale = 2,
    TrajectoryData_Position = 3,
    TrajectoryData_Count = 4,
};

struct Trajectory_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Trajectory_Template)

public:
    // A value of the trajectory's space turned into global space relative to
    // a reference object (which may be null).
    using ToGlobal = Vec3d (*)(const Pickable* reference, const Vec3d& value);

    // The conversion of each type; null for none.
    static const ToGlobal m_splineToGlobal[TrajectoryData_Count];

    // Rotation, scale and position.
    static bool typeIsValid(TrajectoryDataType type)
    {
        return type >= TrajectoryData_Rotation && type <= TrajectoryData_Position;
    }

    // The spline of a type; null for an invalid type.
    const Spline* getSpline(TrajectoryDataType type) const;

    // The type's spline at t, in global space. False, out unchanged, for an
    // invalid type, a spline without points or a time it cannot interpolate.
    bool computeDataAtTime(TrajectoryDataType type, const Pickable* reference, f32 t, Vec3d& out) const;
    // Point key of the type's spline, in global space; the zero vector for an
    // invalid type or a key past the spline's points.
    Vec3d getDataAt(TrajectoryDataType type, const Pickable* reference, u32 key) const;

    // Timeline edits applied to the three splines alike.
    bool insertTimeAtPos(i32 pos, i32 duration);
    bool removeTimeAtPos(i32 pos, i32 duration);

    // (x, y) through the reference's position, angle, scale and flip, z
    // offset by its depth; without a reference the value as it is.
    static Vec3d SplinePosToGlobal(const Pickable* reference, const Vec3d& value);
    // z (an angle) plus the reference's angle; x and y pass through.
    static Vec3d SplineRotToGlobal(const Pickable* reference, const Vec3d& value);
    // x and y times the reference's scale, z times its mean scale; without
    // a reference the value as it is.
    static Vec3d SplineScaleToGlobal(const Pickable* reference, const Vec3d& value);

    Spline m_positionSpline;
    Spline m_rotationSpline;
    Spline m_scaleSpline;
};

// The placed object a trajectory is evaluated against.
class Trajectory : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Trajectory, Pickable, 0x5921DA17u)

public:
    Trajectory() = default;

    // The placed object's fields only.
    ZOR_DECLARE_SERIALIZE()

    void init(const Trajectory_Template* t) { m_template = t; }
    const Trajectory_Template* getTemplate() const { return m_template; }

    // Not owned.
    const Trajectory_Template* m_template = nullptr;
    // Kept for the owner.
    Spline m_spline;
    f32 m_step = 0.1f;
    Matrix44 m_matrix; // identity
};
} // namespace ZOR
