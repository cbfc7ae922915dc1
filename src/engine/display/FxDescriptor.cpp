#include "engine/display/FxDescriptor.h"

#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
// The degree and radian factors the angle inputs are fed and read back with.
constexpr f32 s_radToDeg = 57.2957763671875f;
constexpr f32 s_degToRad = 0.01745329238474369f;
} // namespace

u32 countFromFloat(f32 value)
{
    return Math::checkedFloatToInt<u32>(value);
}

void FxDescriptor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    m_particleGenerator.Serialize(serializer, flags);
    m_material.serializeWithLegacyTexture(serializer, flags);
    serializer->Serialize("angleOffset", m_angleOffset);
    serializer->Serialize("minDelay", m_randomMin);
    serializer->Serialize("maxDelay", m_randomMax);
    for (ProceduralInputData& input : m_inputs)
        input.Serialize(serializer, flags);
    serializer->Serialize("draw2D", m_draw2D);
}

f32 FxDescriptor_Template::getRandomValue() const
{
    return getRandomValue(Seeder::getSharedSeeder());
}

f32 FxDescriptor_Template::getRandomValue(Seeder& seeder) const
{
    return seeder.getFloat(m_randomMin, m_randomMax);
}

void FxDescriptor_Template::applyInputs(FxInputValues& values, f32 dt, const InputList& inputs) const
{
    const ProceduralInputData& rate = m_inputs[Input_EmitRate];
    if (rate.isValid())
    {
        const f32 current = values.m_emitInterval != 0.0f ? 1.0f / values.m_emitInterval : 0.0f;
        const f32 next = rate.getValue(current, dt, inputs);
        values.m_emitInterval = next != 0.0f ? 1.0f / next : 0.0f;
    }
    const ProceduralInputData& maxEmitted = m_inputs[Input_MaxEmitted];
    if (maxEmitted.isValid())
        values.m_maxEmitted = countFromFloat(maxEmitted.getValue(static_cast<f32>(values.m_maxEmitted), dt, inputs));
    const ProceduralInputData& liveLimit = m_inputs[Input_LiveLimit];
    if (liveLimit.isValid())
        values.m_liveLimit = countFromFloat(liveLimit.getValue(static_cast<f32>(values.m_liveLimit), dt, inputs));
    const ProceduralInputData& speed = m_inputs[Input_Speed];
    if (speed.isValid())
        values.m_speedMin = speed.getValue(values.m_speedMin, dt, inputs);
    const ProceduralInputData& speedVariation = m_inputs[Input_SpeedVariation];
    if (speedVariation.isValid())
        values.m_speedVariation = speedVariation.getValue(values.m_speedVariation, dt, inputs);
    const ProceduralInputData& angularSpeed = m_inputs[Input_AngularSpeed];
    if (angularSpeed.isValid())
        values.m_angularSpeed = angularSpeed.getValue(values.m_angularSpeed * s_radToDeg, dt, inputs) * s_degToRad;
    const ProceduralInputData& angularVariation = m_inputs[Input_AngularSpeedVariation];
    if (angularVariation.isValid())
        values.m_angularSpeedVariation =
            angularVariation.getValue(values.m_angularSpeedVariation * s_radToDeg, dt, inputs) * s_degToRad;
    const ProceduralInputData& alpha = m_inputs[Input_Alpha];
    values.m_alphaFactor = alpha.isValid() ? alpha.getValue(values.m_alphaFactor, dt, inputs) : 1.0f;
}
} // namespace ZOR
