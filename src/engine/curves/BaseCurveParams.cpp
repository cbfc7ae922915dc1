#include "engine/curves/BaseCurveParams.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void BaseCurveParams::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("xOffset", m_xOffset);
    serializer->Serialize("yOffset", m_yOffset);
    serializer->Serialize("xScale", m_xScale);
    serializer->Serialize("yScale", m_yScale);
    serializer->Serialize("xMin", m_xMin);
    serializer->Serialize("xMax", m_xMax);
    serializer->Serialize("yMin", m_yMin);
    serializer->Serialize("yMax", m_yMax);
    serializer->Serialize("wrapInput", m_wrapInput);
}

f32 BaseCurveParams::getValue(f32 t) const
{
    f32 x = m_xScale * t + m_xOffset;
    const f32 range = m_xMax - m_xMin;
    // An empty range cannot be wrapped into (fmod by zero gives NaN): the
    // input is clamped then.
    const bool wrap = m_wrapInput && range != 0.0f;
    if (x < m_xMin)
        x = wrap ? m_xMax - std::fmod(m_xMin - x, range) : m_xMin;
    if (x > m_xMax)
        x = wrap ? m_xMin + std::fmod(x - m_xMax, range) : m_xMax;
    f32 y = m_yScale * computeValue(x) + m_yOffset;
    if (m_invert)
        y = m_yMin + m_yMax - y;
    if (y < m_yMin)
        return m_yMin;
    return y > m_yMax ? m_yMax : y;
}

void LogisticParams::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCurveParams");
    BaseCurveParams::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCurveParams");
}

namespace
{
// The logistic function, its exponential in double precision with the
// single-precision value of e.
f64 logistic(f64 t)
{
    constexpr f64 e = static_cast<f64>(2.7182817f);
    return 1.0 / (1.0 + std::pow(e, -t));
}
} // namespace

f32 LogisticParams::computeValue(f32 x) const
{
    static const f32 value0 = static_cast<f32>(logistic(-6.0));
    static const f32 value1 = static_cast<f32>(logistic(6.0));
    static const f32 normalizeFactor = 1.0f / (value1 - value0);
    const f64 s = logistic(12.0 * static_cast<f64>(x) - 6.0);
    return static_cast<f32>(static_cast<f64>(m_amplitude * normalizeFactor) * s) - value0;
}
} // namespace ZOR
