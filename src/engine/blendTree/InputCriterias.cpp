#include "engine/blendTree/InputCriterias.h"

#include "core/log/Log.h"
#include "core/math/Spline.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Below 0 and not-a-number give 0, 1 and above give 1.
f32 clampUnit(f32 p)
{
    if (!(p >= 0.0f))
        return 0.0f;
    if (p >= 1.0f)
        return 1.0f;
    return p;
}
} // namespace

void Input::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("inputName", m_inputName);
    serializer->SerializeEnum("type", m_type);
}

void InputDesc::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("inputName", m_name);
    serializer->SerializeEnum("type", m_type);
}

ProceduralInputData::ProceduralInputData(const ProceduralInputData& other)
    : IRTTIObject(other), m_inputName(other.m_inputName), m_inputIndex(other.m_inputIndex),
      m_minInput(other.m_minInput), m_maxInput(other.m_maxInput), m_minOutput(other.m_minOutput),
      m_maxOutput(other.m_maxOutput), m_flags(other.m_flags)
{
    setCurve(other.m_curve);
}

ProceduralInputData& ProceduralInputData::operator=(const ProceduralInputData& other)
{
    if (this == &other)
        return *this;
    m_inputName = other.m_inputName;
    m_inputIndex = other.m_inputIndex;
    m_minInput = other.m_minInput;
    m_maxInput = other.m_maxInput;
    m_minOutput = other.m_minOutput;
    m_maxOutput = other.m_maxOutput;
    m_flags = other.m_flags;
    setCurve(other.m_curve);
    return *this;
}

ProceduralInputData::~ProceduralInputData()
{
    delete m_curve;
}

bool ProceduralInputData::setCurve(const Spline* curve)
{
    Spline* copy = nullptr;
    if (curve != nullptr)
    {
        copy = new (MemoryId::mId_Animation) Spline(*curve);
        if (copy == nullptr)
        {
            ZOR_LOG_ERROR("procedural input: no memory for a curve of %u points", curve->GetNumPoints());
            return false;
        }
    }
    delete m_curve;
    m_curve = copy;
    return true;
}

void ProceduralInputData::serializeFlag(CSerializerObject* serializer, const char* name, u8 flag)
{
    bool set = (m_flags & flag) != 0;
    serializer->Serialize(name, set);
    m_flags = set ? static_cast<u8>(m_flags | flag) : static_cast<u8>(m_flags & ~flag);
}

void ProceduralInputData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("inputName", m_inputName);
    serializer->Serialize("minInput", m_minInput);
    serializer->Serialize("maxInput", m_maxInput);
    serializer->Serialize("minOutput", m_minOutput);
    serializer->Serialize("maxOutput", m_maxOutput);
    serializeFlag(serializer, "isLooping", Flag_IsLooping);
    serializeFlag(serializer, "isAbsolute", Flag_IsAbsolute);
    serializeFlag(serializer, "isRate", Flag_IsRate);
    serializeFlag(serializer, "isSine", Flag_IsSine);
    if (serializer->isReading())
    {
        // The name may have changed: the cached position means nothing now.
        m_inputIndex = NoIndex;
        Spline read;
        read.Serialize(serializer, flags);
        // Only a curve with points is kept; an empty one maps linearly.
        setCurve(read.GetNumPoints() > 0 && !serializer->hasFailed() ? &read : nullptr);
    }
    else if (m_curve != nullptr)
    {
        m_curve->Serialize(serializer, flags);
    }
    else
    {
        Spline empty;
        empty.Serialize(serializer, flags);
    }
}

f32 ProceduralInputData::getParametricValue(f32, f32, const InputList& inputs) const
{
    const u32 count = inputs.size();
    if (m_inputIndex >= count || inputs[m_inputIndex].getId() != m_inputName)
    {
        m_inputIndex = NoIndex;
        for (u32 i = 0; i < count; ++i)
        {
            if (inputs[i].getId() == m_inputName)
            {
                m_inputIndex = i;
                break;
            }
        }
        if (m_inputIndex == NoIndex)
            return 0.0f;
    }

    const Input& input = inputs[m_inputIndex];
    f32 x = 0.0f;
    if (input.getType() == InputType_Float)
        x = input.getValueF32();
    else if (input.getType() == InputType_U32)
        x = static_cast<f32>(input.getValueU32());

    f32 lo = m_minInput;
    f32 hi = m_maxInput;
    if (isSine())
    {
        x = std::sin((m_maxInput != 0.0f ? x * m_maxInput : x) + m_minInput);
        lo = isAbsolute() ? 0.0f : -1.0f;
        hi = 1.0f;
    }
    else if (hi == lo)
    {
        return lo;
    }

    if (isAbsolute())
        x = std::fabs(x);
    f32 d = x - lo;
    const f32 range = hi - lo;
    if (isLooping() && d > range)
        d = std::fmod(d, range);
    return clampUnit(d / range);
}

f32 ProceduralInputData::getValue(f32 base, f32 scale, const InputList& inputs) const
{
    f32 p = getParametricValue(base, scale, inputs);
    if (m_curve != nullptr)
    {
        f32 x = 0.0f;
        m_curve->GetInterpolatedAtTimeX(p, x);
        p = clampUnit(x);
    }
    f32 r = m_minOutput + p * (m_maxOutput - m_minOutput);
    if (isRate())
        r = r * scale + base;
    return r;
}
} // namespace ZOR
