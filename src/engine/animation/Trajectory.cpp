#include "engine/animation/Trajectory.h"

#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
const Trajectory_Template::ToGlobal Trajectory_Template::m_splineToGlobal[TrajectoryData_Count] = {
    nullptr,
    &Trajectory_Template::SplineRotToGlobal,
    &Trajectory_Template::SplineScaleToGlobal,
    &Trajectory_Template::SplinePosToGlobal,
};

void Trajectory_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // Each spline in a group of its own, so that readers by name (the
    // cooking side's JSON) tell the three apart; the binary form is the
    // three splines in a row.
    Spline* splines[] = {&m_positionSpline, &m_rotationSpline, &m_scaleSpline};
    const char* names[] = {"positionSpline", "rotationSpline", "scaleSpline"};
    for (u32 i = 0; i < 3; ++i)
    {
        if (serializer->OpenGroup(names[i]))
        {
            splines[i]->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
}

const Spline* Trajectory_Template::getSpline(TrajectoryDataType type) const
{
    switch (type)
    {
    case TrajectoryData_Rotation:
        return &m_rotationSpline;
    case TrajectoryData_Scale:
        return &m_scaleSpline;
    case TrajectoryData_Position:
        return &m_positionSpline;
    default:
        return nullptr;
    }
}

bool Trajectory_Template::computeDataAtTime(TrajectoryDataType type, const Pickable* reference, f32 t, Vec3d& out) const
{
    const Spline* spline = getSpline(type);
    if (!spline || spline->GetNumPoints() == 0)
        return false;
    Vec3d value;
    if (!spline->GetInterpolatedAtTime(t, value))
        return false;
    out = m_splineToGlobal[type](reference, value);
    return true;
}

Vec3d Trajectory_Template::getDataAt(TrajectoryDataType type, const Pickable* reference, u32 key) const
{
    const Spline* spline = getSpline(type);
    if (!spline || key >= spline->GetNumPoints())
        return Vec3d(0.0f, 0.0f, 0.0f);
    return m_splineToGlobal[type](reference, spline->GetPointAt(key).m_point);
}

bool Trajectory_Template::insertTimeAtPos(i32 pos, i32 duration)
{
    m_positionSpline.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    m_rotationSpline.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    m_scaleSpline.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    return true;
}

bool Trajectory_Template::removeTimeAtPos(i32 pos, i32 duration)
{
    m_positionSpline.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    m_rotationSpline.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    m_scaleSpline.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(duration));
    return true;
}

Vec3d Trajectory_Template::SplinePosToGlobal(const Pickable* reference, const Vec3d& value)
{
    if (!reference)
        return value;
    const f32 angle = reference->getAngle();
    Transform3d transform;
    transform.setFrom(reference->getPos(), Vec2d(std::cos(angle), std::sin(angle)), reference->getScale(),
                      reference->isFlipped());
    return transform.transformPosAddDepth(value);
}

Vec3d Trajectory_Template::SplineRotToGlobal(const Pickable* reference, const Vec3d& value)
{
    if (!reference)
        return value;
    return Vec3d(value.x, value.y, value.z + reference->getAngle());
}

Vec3d Trajectory_Template::SplineScaleToGlobal(const Pickable* reference, const Vec3d& value)
{
    if (!reference)
        return value;
    const Vec2d scale = reference->getScale();
    return Vec3d(value.x * scale.x, value.y * scale.y, value.z * (scale.x + scale.y) * 0.5f);
}

void Trajectory::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Pickable");
    Pickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Pickable");
}
} // namespace ZOR
