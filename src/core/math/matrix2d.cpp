#include "core/math/matrix2d.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void matrix2d::setRotation(f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    m_xAxis = Vec2d(c, s);
    m_yAxis = Vec2d(-s, c);
}

void matrix2d::mul(const matrix2d& a, const matrix2d& b)
{
    const Vec2d xAxis = a.transformVector(b.m_xAxis);
    const Vec2d yAxis = a.transformVector(b.m_yAxis);
    m_xAxis = xAxis;
    m_yAxis = yAxis;
}

bool matrix2d::inverse(const matrix2d& src)
{
    const f32 det = src.getDeterminant();
    if (det == 0.0f)
    {
        setIdentity();
        return false;
    }
    const f32 invDet = 1.0f / det;
    const Vec2d xAxis(src.m_yAxis.y * invDet, -src.m_xAxis.y * invDet);
    const Vec2d yAxis(-src.m_yAxis.x * invDet, src.m_xAxis.x * invDet);
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    return true;
}

void matrix2d::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("xAxis", m_xAxis);
    serializer->Serialize("yAxis", m_yAxis);
}
} // namespace ZOR
