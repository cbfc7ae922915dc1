#include "engine/display/particles/ParCurve.h"

#include "core/serializer/CSerializerObject.h"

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
