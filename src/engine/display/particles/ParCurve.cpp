#include "engine/display/particles/ParCurve.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
void ParCurve::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("timeRange", m_timeRange);
    serializer->Serialize("min", m_min);
    serializer->Serialize("max", m_max);
    m_spline.Serialize(serializer, flags);
    computeInvTimeRange();
}

void ParLifeTimeCurve::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ParCurve");
    ParCurve::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ParCurve");
}

void EmitLifeTimeCurve::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ParCurve");
    ParCurve::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ParCurve");
}

namespace
{
bool isFinite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool ParCurve::checkCooked(char* reason, u32 reasonSize) const
{
    if (!std::isfinite(m_timeRange) || !isFinite(m_min) || !isFinite(m_max))
    {
        std::snprintf(reason, reasonSize, "range or outputs not finite");
        return false;
    }
    if (m_spline.m_loopMode > Spline::loop_pingpong || !std::isfinite(m_spline.m_loopPeriod))
    {
        std::snprintf(reason, reasonSize, "loop mode %u", m_spline.m_loopMode);
        return false;
    }
    for (u32 i = 0; i < m_spline.GetNumPoints(); ++i)
    {
        const Spline::SplinePoint& key = m_spline.GetPointAt(i);
        if (!std::isfinite(key.m_time) || !isFinite(key.m_point) || !isFinite(key.m_tangentIn) ||
            !isFinite(key.m_tangentOut) || !isFinite(key.m_timeTangentIn) || !isFinite(key.m_timeTangentOut))
        {
            std::snprintf(reason, reasonSize, "key %u not finite", i);
            return false;
        }
        if (key.m_interpolation > Spline::interp_bezier_standard)
        {
            std::snprintf(reason, reasonSize, "key %u interpolation %u", i, key.m_interpolation);
            return false;
        }
        if (i > 0 && key.m_time < m_spline.GetPointAt(i - 1).m_time)
        {
            std::snprintf(reason, reasonSize, "key %u before the key ahead of it", i);
            return false;
        }
    }
    return true;
}

void ParCurve::getValue(Vec3d& out, f32 t) const
{
    f32 x = t * m_invTimeRange;
    Vec3d s(0.0f, 0.0f, 0.0f);
    if (m_spline.GetNumPoints() > 0)
    {
        m_spline.GetInterpolatedAtTime(x, s);
    }
    else
    {
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        s = Vec3d(x, x, x);
    }
    out = Vec3d(m_min.x + (m_max.x - m_min.x) * s.x, m_min.y + (m_max.y - m_min.y) * s.y,
                m_min.z + (m_max.z - m_min.z) * s.z);
}

void ParCurve::getValue(Vec2d& out, f32 t) const
{
    Vec3d value(0.0f, 0.0f, 0.0f);
    getValue(value, t);
    out = Vec2d(value.x, value.y);
}

f32 ParCurve::getValue(f32 t) const
{
    Vec3d value(0.0f, 0.0f, 0.0f);
    getValue(value, t);
    return value.x;
}
} // namespace ZOR
