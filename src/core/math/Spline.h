#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
class CSerializerObject;

// A time-keyed 3D curve: each point says how the curve runs from it to the
// next point. Time past the loop period wraps or ping-pongs by loop mode.
class Spline
{
public:
    // How the curve runs from a point to the next.
    enum Interpolation : u32
    {
        interp_linear = 0,
        interp_spline = 1,          // Catmull-Rom through the neighbours
        interp_bezier = 2,          // per-axis Bezier in (time, value)
        interp_constant = 3,        // step: holds the point's value
        interp_bezier_standard = 4, // cubic Bezier at the time fraction
    };

    enum LoopMode : u32
    {
        loop_none = 0,
        loop_wrap = 1,
        loop_pingpong = 2,
    };

    struct SplinePoint
    {
        Vec3d m_point = Vec3d(0.0f, 0.0f, 0.0f);
        // Value offsets of the incoming handle.
        Vec3d m_tangentIn = Vec3d(0.0f, 0.0f, 0.0f);
        // Time offsets of the incoming handle, one per axis.
        Vec3d m_timeTangentIn = Vec3d(1.0f, 1.0f, 1.0f);
        // Value offsets of the outgoing handle.
        Vec3d m_tangentOut = Vec3d(0.0f, 0.0f, 0.0f);
        // Time offsets of the outgoing handle, one per axis.
        Vec3d m_timeTangentOut = Vec3d(1.0f, 1.0f, 1.0f);
        f32 m_time = 0.0f;
        u32 m_interpolation = interp_linear;
        u32 m_id = 0xFFFFFFFFu;

        SplinePoint() = default;
        SplinePoint(const Vec3d& point, f32 time, u32 interpolation = interp_linear)
            : m_point(point), m_time(time), m_interpolation(interpolation)
        {
        }

        ZOR_DECLARE_SERIALIZE_STRUCT(SplinePoint)
    };

    static const SplinePoint s_emptySplinePoint;

    u32 m_nextId = 0;
    vector<SplinePoint, MemoryId::mId_Vector> m_points;
    f32 m_timeStep = 0.0f;
    u32 m_loopMode = loop_none;
    f32 m_loopPeriod = 0.0f;

    Spline() = default;
    // Copies points, time step, loop mode and period; the copy numbers its
    // next points from 0.
    Spline(const Spline& other);
    Spline& operator=(const Spline& other) = default;

    void Serialize(CSerializerObject* serializer, u32 flags);
    void SerializeImpl(CSerializerObject* serializer, u32 flags);
    static const char* getObjName() { return nullptr; }

    u32 GetNumPoints() const { return m_points.size(); }
    const SplinePoint& GetPointAt(u32 i) const { return m_points[i]; }
    SplinePoint& GetPointAt(u32 i) { return m_points[i]; }
    void clear() { m_points.clear(); }
    void setLoop(u32 mode, f32 period)
    {
        m_loopMode = mode;
        m_loopPeriod = period;
    }

    // Appends the point; with renumber it takes the next id, without, the
    // next id moves past the point's own id.
    void AddSplinePoint(const SplinePoint& point, bool renumber);
    // Keeps only points [from, to), their times shifted by timeOffset; false
    // for an empty or out-of-range span.
    bool ExtractSplinePoint(u32 from, u32 to, f32 timeOffset);
    // Delays every point at or after position by duration.
    void insertTimeAtPos(f32 position, f32 duration);
    // Removes the points in [position, position + duration) and pulls the
    // later ones back by duration.
    void removeTimeAtPos(f32 position, f32 duration);
    // Cuts first (holding the same points as second) at time: first keeps the
    // points before, second the points from there on, shifted to start at 0.
    static bool split(f32 time, Spline* first, Spline* second);

    // The points around time (-1 for a missing side).
    void getPointsAtTime(f32 time, i32& before, i32& after) const;

    // The curve's value at time; false before the first point, past the last
    // one, and on a linear overshoot.
    bool GetInterpolatedAtTime(f32 time, Vec3d& result) const;
    bool GetInterpolatedAtTimeX(f32 time, f32& x) const;
    bool GetInterpolatedAtTimeXY(f32 time, Vec2d& xy) const;

    // Catmull-Rom point between p1 and p2 at t.
    static Vec3d Eq(f32 t, const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3);
};

// y at the given x of the planar cubic Bezier p0..p3 (bisection on the curve
// parameter, at most 20 steps, x tolerance 0.001).
f32 getBezierY(const Vec2d& p0, const Vec2d& p1, const Vec2d& p2, const Vec2d& p3, f32 x);
} // namespace ZOR
