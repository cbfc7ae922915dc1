#include "engine/actors/components/Camera/CameraShake.h"

#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>
#include <initializer_list>

namespace ZOR
{
void CameraShakeCurveParams::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCurveParams");
    BaseCurveParams::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCurveParams");
    serializer->Serialize("frequency", m_frequency);
    serializer->Serialize("amplitude", m_amplitude);
    serializer->Serialize("phase", m_phase);
}

f32 CameraShakeCurveParams::computeValue(f32 x) const
{
    if (x < m_xMin || x > m_xMax)
        return 0.0f;
    f32 envelope = 1.0f;
    if (x < m_blendIn)
        envelope = (std::cos((1.0f - x / m_blendIn) * MTH_PI) + 1.0f) * 0.5f;
    else if (x > m_xMax - m_blendOut)
        envelope = (std::cos((1.0f - (m_xMax - x) / m_blendOut) * MTH_PI) + 1.0f) * 0.5f;
    return envelope * m_amplitude * m_intensity * std::sin(x * 2.0f * MTH_PI * m_frequency + m_phase);
}

void CameraShake::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("intensity", m_intensity);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("blendIn", m_blendIn);
    serializer->Serialize("blendOut", m_blendOut);
    if (serializer->OpenGroup("curveX"))
    {
        m_curveX.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("curveY"))
    {
        m_curveY.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("curveZ"))
    {
        m_curveZ.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    // Only a load sets the shake up (not a checkpoint pass, nor a serializer
    // kind that keeps the data as it is).
    if (serializer->isReading() && (flags & ESerialize_Data_Load) != 0 && (serializer->getKindFlags() & 0x04u) == 0 &&
        !serializer->hasFailed())
        setup();
}

void CameraShake::setup()
{
    // A timing that is not a finite number is refused as well: an infinite
    // duration would start a shake whose elapsed time (duration - time left)
    // is inf - inf, a NaN that the curves add to the camera every frame.
    if (!std::isfinite(m_duration) || !std::isfinite(m_blendIn) || !std::isfinite(m_blendOut))
        return;
    if (!m_name.isValid() || m_intensity < 0.0f || m_duration < 0.0f || m_blendIn < 0.0f || m_blendOut < 0.0f ||
        m_duration < m_blendIn + m_blendOut)
        return;
    for (CameraShakeCurveParams* curve : {&m_curveX, &m_curveY, &m_curveZ})
    {
        curve->m_intensity = m_intensity;
        curve->m_xMax = m_duration;
        curve->m_yMin = -1.0f;
        curve->m_yMax = 1.0f;
        curve->m_blendIn = m_blendIn;
        curve->m_blendOut = m_blendOut;
        curve->m_isSetUp = true;
    }
    m_isValid = true;
}

void CameraShakeConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("shakes", m_shakes, flags);
}

const CameraShake* CameraShakeConfig_Template::findShake(const StringID& name) const
{
    for (u32 i = 0; i < m_shakes.size(); ++i)
    {
        if (m_shakes[i].m_name == name)
            return &m_shakes[i];
    }
    return nullptr;
}
} // namespace ZOR
