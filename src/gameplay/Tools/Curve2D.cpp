#include "gameplay/Tools/Curve2D.h"

#include "core/serializer/CSerializerObject.h"

#include <cfloat>

namespace ZOR
{
void Curve2DControlPoint::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("x", x);
    serializer->Serialize("y", y);
    serializer->Serialize("inTangent", m_inTangent);
    serializer->Serialize("outTangent", m_outTangent);
    // Cooked data marks an out tangent equal to the in tangent with the
    // largest float.
    if (serializer->isReading() && (flags & ESerialize_Data_Load) != 0 &&
        (serializer->getKindFlags() & SameTangentsKept) == 0 && m_outTangent == FLT_MAX)
        m_outTangent = m_inTangent;
}

void Curve2D::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("points", m_points, flags);
}

f32 Curve2D::getValue(f32 x) const
{
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    if (m_points.size() < 2)
        return 0.0f;
    for (u32 i = 1; i < m_points.size(); ++i)
    {
        const Curve2DControlPoint& a = m_points[i - 1];
        const Curve2DControlPoint& b = m_points[i];
        const f32 dx = b.x - a.x;
        if (x > b.x || !(dx > 0.0f))
            continue;
        const f32 t = (x - a.x) / dx;
        const f32 m0 = dx * a.m_outTangent;
        const f32 m1 = dx * b.m_inTangent;
        const f32 t2 = t * t;
        const f32 t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * m0 + (3 * t2 - 2 * t3) * b.y + (t3 - t2) * m1;
    }
    return 0.0f;
}
} // namespace ZOR
