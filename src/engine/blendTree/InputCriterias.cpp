#include "engine/blendTree/InputCriterias.h"

#include "core/log/Log.h"
#include "core/math/Spline.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>
#include <type_traits>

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

// The cached position is checked rather than trusted: one mapping or
// criterion is shared by owners whose input lists need not agree, and a bare
// index would read another input's value (or past a shorter list).
const Input* findInput(const InputList& inputs, StringID name, u32& cachedIndex)
{
    const u32 count = inputs.size();
    if (cachedIndex < count && inputs[cachedIndex].getId() == name)
        return &inputs[cachedIndex];
    for (u32 i = 0; i < count; ++i)
    {
        if (inputs[i].getId() == name)
        {
            cachedIndex = i;
            return &inputs[i];
        }
    }
    return nullptr;
}

namespace
{
struct OperatorSymbol
{
    u32 id;
    CriteriaOperator op;
};

constexpr OperatorSymbol s_operatorSymbols[] = {
    {StringID::StrToCRC("<"), CriteriaOperator_LessThan},
    {StringID::StrToCRC("<="), CriteriaOperator_LessThanOrEquals},
    {StringID::StrToCRC(">"), CriteriaOperator_GreaterThan},
    {StringID::StrToCRC(">="), CriteriaOperator_GreaterThanOrEquals},
    {StringID::StrToCRC("=="), CriteriaOperator_Equals},
    {StringID::StrToCRC("!="), CriteriaOperator_NotEquals},
    {StringID::StrToCRC("&"), CriteriaOperator_And},
};

bool isDefinedOperator(u32 op)
{
    return op >= CriteriaOperator_LessThan && op <= CriteriaOperator_And;
}

// Truncation toward zero into the unsigned range (not-a-number gives 0).
u32 toUnsigned(f32 value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<u32>(value);
}

template <typename V>
bool compare(CriteriaOperator op, V v, V r)
{
    switch (op)
    {
    case CriteriaOperator_LessThan:
        return v < r;
    case CriteriaOperator_LessThanOrEquals:
        return v <= r;
    case CriteriaOperator_GreaterThan:
        return v > r;
    case CriteriaOperator_GreaterThanOrEquals:
        return v >= r;
    case CriteriaOperator_Equals:
        return v == r;
    case CriteriaOperator_NotEquals:
        return !(v == r);
    case CriteriaOperator_And:
        if constexpr (std::is_integral_v<V>)
            return (v & r) != 0;
        else
            return false;
    default:
        return false;
    }
}
} // namespace

CriteriaOperator criteriaOperatorFromSymbol(StringID symbol)
{
    for (const OperatorSymbol& entry : s_operatorSymbols)
        if (entry.id == symbol.getId())
            return entry.op;
    return CriteriaOperator_Undefined;
}

void CriteriaDesc::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("inputName", m_inputName);
    serializer->SerializeEnum("op", m_op);
    if (m_op == CriteriaOperator_Undefined)
    {
        serializer->Serialize("operatorSymbol", m_operatorSymbol);
        if (serializer->isReading())
            m_op = criteriaOperatorFromSymbol(m_operatorSymbol);
    }
    serializer->Serialize("referenceValue", m_referenceValue);
    serializer->Serialize("useOr", m_useOr);
}

void Criteria::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("inputIndex", m_inputIndex);
    m_reference.Serialize(serializer, flags);
    serializer->SerializeEnum("op", m_op);
    serializer->Serialize("useOr", m_useOr);
}

void Criteria::init(const CriteriaDesc& desc, const InputList& inputs)
{
    if (isDefinedOperator(desc.m_op))
        m_op = desc.m_op;
    m_inputIndex = NoIndex;
    const Input* input = findInput(inputs, desc.m_inputName, m_inputIndex);
    if (input == nullptr)
        return;
    m_reference.setType(input->getType());
    m_reference.setId(desc.m_inputName);
    m_useOr = desc.m_useOr;
    if (input->getType() == InputType_U32)
        m_reference.setValue(toUnsigned(desc.m_referenceValue));
    else
        m_reference.setValue(desc.m_referenceValue);
}

bool Criteria::isEqual(const Input& value) const
{
    switch (value.getType())
    {
    case InputType_Float:
        return compare(m_op, value.getValueF32(), m_reference.getValueF32());
    case InputType_U32:
        return compare(m_op, value.getValueU32(), m_reference.getValueU32());
    default:
        return false;
    }
}

bool Criteria::holds(const InputList& inputs) const
{
    if (m_inputIndex == NoIndex)
        return false;
    const Input* input = findInput(inputs, m_reference.getId(), m_inputIndex);
    return input != nullptr && isEqual(*input);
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
    const Input* found = findInput(inputs, m_inputName, m_inputIndex);
    if (found == nullptr)
    {
        m_inputIndex = NoIndex;
        return 0.0f;
    }

    const Input& input = *found;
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
