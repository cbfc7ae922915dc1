#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Named inputs and the mapping of one input into a configured output range.
// Owners (blend-tree instances, particle effects, tweens, post effects) keep
// one Input per declared name and write their values every frame; a
// ProceduralInputData reads one of them by name and maps it.

namespace ZOR
{
class Spline;

// How an input's 32 bits are read.
enum InputType : u32
{
    InputType_Float = 0,
    InputType_U32 = 1,
};

struct InputDesc;

// One live input: its type, its name id and its value.
struct Input
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Input)

public:
    Input() = default;
    Input(StringID name, f32 value) : m_type(InputType_Float), m_inputName(name) { setValue(value); }
    Input(StringID name, u32 value) : m_type(InputType_U32), m_inputName(name) { setValue(value); }
    // The input a template declares, at value 0.
    explicit Input(const InputDesc& desc);

    InputType getType() const { return m_type; }
    void setType(InputType type) { m_type = type; }
    StringID getId() const { return m_inputName; }
    void setId(StringID name) { m_inputName = name; }

    // The value read as a float or as an unsigned integer (the type says
    // which one is meant).
    f32 getValueF32() const { return m_value.f; }
    u32 getValueU32() const { return m_value.u; }
    void setValue(f32 value) { m_value.f = value; }
    void setValue(u32 value) { m_value.u = value; }

private:
    InputType m_type = InputType_Float;
    StringID m_inputName = StringID(StringID::InvalidId);
    union
    {
        f32 f;
        u32 u;
    } m_value = {0.0f};
};

using InputList = vector<Input>;

// The declaration of one input in a template: its name id and how its value
// is read. Unbound while the name is the invalid id. Cooked as the name, then
// the type as an enumeration value.
struct InputDesc
{
    ZOR_DECLARE_SERIALIZE_STRUCT(InputDesc)

public:
    InputDesc() = default;
    InputDesc(StringID name, InputType type) : m_name(name), m_type(type) {}

    bool isBound() const { return m_name.isValid(); }
    StringID getId() const { return m_name; }
    InputType getType() const { return m_type; }

    StringID m_name = StringID(StringID::InvalidId);
    InputType m_type = InputType_Float;
};

inline Input::Input(const InputDesc& desc) : m_type(desc.m_type), m_inputName(desc.m_name)
{
    m_value.u = 0;
}

// The input named name in inputs: the one at cachedIndex when that index is
// in range and the input there still has the name, else the first of that
// name, whose position then becomes cachedIndex. Null (cachedIndex left
// unchanged) when no input has the name.
const Input* findInput(const InputList& inputs, StringID name, u32& cachedIndex);

// The comparison a criterion makes between a live input and its reference.
enum CriteriaOperator : u32
{
    CriteriaOperator_Undefined = 0,
    CriteriaOperator_LessThan = 1,
    CriteriaOperator_LessThanOrEquals = 2,
    CriteriaOperator_GreaterThan = 3,
    CriteriaOperator_GreaterThanOrEquals = 4,
    CriteriaOperator_Equals = 5,
    CriteriaOperator_NotEquals = 6,
    CriteriaOperator_And = 7,
};

// The operator written as the name id of its symbol ("<", "<=", ">", ">=",
// "==", "!=", "&"); Undefined for any other id.
CriteriaOperator criteriaOperatorFromSymbol(StringID symbol);

// A condition on one input as designers write it. Cooked as the input name,
// the operator; only when the operator is Undefined, the id of an operator
// symbol (read into the operator); then the reference value and useOr.
struct CriteriaDesc
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CriteriaDesc)

public:
    StringID m_inputName = StringID(StringID::InvalidId);
    StringID m_operatorSymbol = StringID(StringID::InvalidId);
    CriteriaOperator m_op = CriteriaOperator_Undefined;
    f32 m_referenceValue = 0.0f;
    // Joined to the criteria after it by OR (else by AND).
    bool m_useOr = false;
};

// A condition bound to an input list: the input's position and a reference
// value of the input's type.
struct Criteria
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Criteria)

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    // Takes the description's operator when it is a defined one, then looks
    // the input up by name: when found, its position, its type, the name,
    // useOr and the reference value converted to the input's type (integer
    // inputs truncate toward zero, clamped to the unsigned range) are kept;
    // when not, the criterion stays unbound.
    void init(const CriteriaDesc& desc, const InputList& inputs);
    // Whether value compares true with the reference (the value's own type
    // says how both are read); Undefined and unknown operators never hold.
    bool isEqual(const Input& value) const;
    // Whether the criterion holds for inputs. An unbound criterion never
    // holds; a bound one compares with its input, found again by name when
    // the list has changed under it.
    bool holds(const InputList& inputs) const;
    // Whether the list holds: each criterion is joined to the rest by OR
    // when its useOr is set and by AND otherwise, grouped from the right; an
    // empty list holds.
    template <typename List>
    static bool matchCriteria(const List& criteria, const InputList& inputs)
    {
        bool result = true;
        for (const Criteria& criterion : criteria)
        {
            result = criterion.holds(inputs);
            if (result == criterion.m_useOr)
                return result;
        }
        return result;
    }

    bool isBound() const { return m_inputIndex != NoIndex; }

    // Position of the input in the list last compared with; rewritten by
    // holds when the input moved.
    mutable u32 m_inputIndex = NoIndex;
    Input m_reference;
    CriteriaOperator m_op = CriteriaOperator_Undefined;
    bool m_useOr = false;
};

using CriteriaDescList = vector<CriteriaDesc>;
using CriteriaList = vector<Criteria>;

// Maps one named input into [minOutput, maxOutput], optionally through a
// curve, as a sine, looping, absolute, or as a rate integrated over the
// caller's time step.
class ProceduralInputData : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ProceduralInputData, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    enum Flags : u8
    {
        Flag_IsLooping = 0x01,
        Flag_IsAbsolute = 0x02,
        Flag_IsRate = 0x04,
        Flag_IsSine = 0x08,
    };

    ProceduralInputData() = default;
    // Copies every field; the curve is copied deeply.
    ProceduralInputData(const ProceduralInputData& other);
    ProceduralInputData& operator=(const ProceduralInputData& other);
    ~ProceduralInputData() override;

    // The parameter in [0, 1] of the input's current value (or minInput
    // itself when the input range is empty and no sine is asked for); 0
    // when no input of that name exists. base and scale play no part.
    f32 getParametricValue(f32 base, f32 scale, const InputList& inputs) const;
    // The mapped output; a rate mapping returns output * scale + base.
    f32 getValue(f32 base, f32 scale, const InputList& inputs) const;

    // Whether a driving input is named (users skip unnamed mappings).
    bool isValid() const { return m_inputName.isValid(); }

    StringID getInputName() const { return m_inputName; }
    void setInputName(StringID name)
    {
        m_inputName = name;
        m_inputIndex = NoIndex;
    }
    u32 getInputIndex() const { return m_inputIndex; }
    f32 getMinInput() const { return m_minInput; }
    f32 getMaxInput() const { return m_maxInput; }
    f32 getMinOutput() const { return m_minOutput; }
    f32 getMaxOutput() const { return m_maxOutput; }
    void setInputRange(f32 minInput, f32 maxInput)
    {
        m_minInput = minInput;
        m_maxInput = maxInput;
    }
    void setOutputRange(f32 minOutput, f32 maxOutput)
    {
        m_minOutput = minOutput;
        m_maxOutput = maxOutput;
    }
    const Spline* getCurve() const { return m_curve; }
    // Keeps a copy of curve (none for null); false when memory runs out.
    bool setCurve(const Spline* curve);
    u8 getFlags() const { return m_flags; }
    void setFlags(u8 flags) { m_flags = flags; }
    bool isLooping() const { return (m_flags & Flag_IsLooping) != 0; }
    bool isAbsolute() const { return (m_flags & Flag_IsAbsolute) != 0; }
    bool isRate() const { return (m_flags & Flag_IsRate) != 0; }
    bool isSine() const { return (m_flags & Flag_IsSine) != 0; }

private:
    void serializeFlag(CSerializerObject* serializer, const char* name, u8 flag);

    StringID m_inputName = StringID(StringID::InvalidId);
    // Position of the input in the list last searched; written by the
    // const lookups and shared by every user of this data.
    mutable u32 m_inputIndex = NoIndex;
    f32 m_minInput = 0.0f;
    f32 m_maxInput = 1.0f;
    f32 m_minOutput = 0.0f;
    f32 m_maxOutput = 1.0f;
    Spline* m_curve = nullptr;
    u8 m_flags = 0;
};
} // namespace ZOR
