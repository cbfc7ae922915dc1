#include "engine/curves/BaseCurveParams.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void BaseCurveParams::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("inputOffset", m_inputOffset);
    serializer->Serialize("outputOffset", m_outputOffset);
    serializer->Serialize("inputScale", m_inputScale);
    serializer->Serialize("outputScale", m_outputScale);
    serializer->Serialize("xMin", m_xMin);
    serializer->Serialize("xMax", m_xMax);
    serializer->Serialize("yMin", m_yMin);
    serializer->Serialize("yMax", m_yMax);
    serializer->Serialize("loop", m_loop);
}

f32 BaseCurveParams::getValue(f32 t) const
{
    f32 x = t * m_inputScale + m_inputOffset;
    const f32 range = m_xMax - m_xMin;
    if (m_loop && range > 0.0f)
    {
        x = std::fmod(x - m_xMin, range);
        if (x < 0.0f)
            x += range;
        x += m_xMin;
    }
    else
    {
        x = x < m_xMin ? m_xMin : (x > m_xMax ? m_xMax : x);
    }
    f32 y = computeValue(x) * m_outputScale + m_outputOffset;
    if (m_invert)
        y = m_yMin + m_yMax - y;
    return y < m_yMin ? m_yMin : (y > m_yMax ? m_yMax : y);
}

f32 LogisticParams::computeValue(f32 x) const
{
    constexpr f32 a = 0.0024726237f;
    constexpr f32 b = 0.99752736f;
    const f32 s = 1.0f / (1.0f + std::exp(-(12.0f * x - 6.0f)));
    return s * (1.0f / (b - a)) - a;
}
} // namespace ZOR
