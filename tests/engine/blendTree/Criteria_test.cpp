#include "../../support/BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/blendTree/InputCriterias.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ZOR
{
namespace
{
const StringID s_speed("speed");
const StringID s_state("state");

Criteria bound(CriteriaOperator op, f32 reference, const InputList& inputs, StringID name, bool useOr = false)
{
    CriteriaDesc desc;
    desc.m_inputName = name;
    desc.m_op = op;
    desc.m_referenceValue = reference;
    desc.m_useOr = useOr;
    Criteria criterion;
    criterion.init(desc, inputs);
    return criterion;
}

TEST(Criteria, OperatorsOnFloatAndUnsignedInputs)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case
    {
        CriteriaOperator op;
        bool integer;
        f32 value; // the live value (an integer input takes it as an unsigned)
        f32 reference;
        bool holds;
    };
    const Case cases[] = {
        {CriteriaOperator_LessThan, false, 1.0f, 2.0f, true},
        {CriteriaOperator_LessThan, false, 2.0f, 2.0f, false},
        {CriteriaOperator_LessThanOrEquals, false, 2.0f, 2.0f, true},
        {CriteriaOperator_GreaterThan, false, 2.5f, 2.0f, true},
        {CriteriaOperator_GreaterThanOrEquals, false, 1.5f, 2.0f, false},
        {CriteriaOperator_Equals, false, 2.0f, 2.0f, true},
        {CriteriaOperator_NotEquals, false, 2.0f, 2.0f, false},
        {CriteriaOperator_And, false, 6.0f, 6.0f, false}, // never on floats
        {CriteriaOperator_Undefined, false, 2.0f, 2.0f, false},
        {static_cast<CriteriaOperator>(9), false, 2.0f, 2.0f, false},
        // Not-a-number fails every ordered comparison and differs from all.
        {CriteriaOperator_LessThanOrEquals, false, nan, 2.0f, false},
        {CriteriaOperator_Equals, false, nan, 2.0f, false},
        {CriteriaOperator_NotEquals, false, nan, 2.0f, true},
        // Integer references truncate toward zero, negative ones become 0.
        {CriteriaOperator_Equals, true, 2.0f, 2.7f, true},
        {CriteriaOperator_Equals, true, 0.0f, -1.0f, true},
        {CriteriaOperator_GreaterThan, true, 3.0f, 2.7f, true},
        {CriteriaOperator_And, true, 2.0f, 6.0f, true},
        {CriteriaOperator_And, true, 1.0f, 6.0f, false},
        {CriteriaOperator_NotEquals, true, 1.0f, 2.0f, true},
        {CriteriaOperator_LessThanOrEquals, true, 5.0f, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "op " << c.op << (c.integer ? " integer " : " float ") << c.value << " vs " << c.reference);
        InputList inputs;
        if (c.integer)
            inputs.push_back(Input(s_speed, static_cast<u32>(c.value)));
        else
            inputs.push_back(Input(s_speed, c.value));
        const Criteria criterion = bound(c.op, c.reference, inputs, s_speed);
        EXPECT_EQ(criterion.holds(inputs), c.holds);
        EXPECT_EQ(criterion.isEqual(inputs[0]), c.holds);
    }

    // Unsigned comparisons: all ones is above 1.
    InputList large;
    large.push_back(Input(s_speed, 0xFFFFFFFFu));
    EXPECT_TRUE(bound(CriteriaOperator_GreaterThan, 1.0f, large, s_speed).holds(large));
    EXPECT_EQ(bound(CriteriaOperator_Equals, 1e20f, large, s_speed).m_reference.getValueU32(), 0xFFFFFFFFu);
}

TEST(Criteria, OperatorSymbolsAndTheirCookedForm)
{
    struct Case
    {
        const char* symbol;
        u32 id;
        CriteriaOperator op;
    };
    const Case cases[] = {
        {"<", 0x8B2DF96Cu, CriteriaOperator_LessThan},    {"<=", 0x15285401u, CriteriaOperator_LessThanOrEquals},
        {">", 0x8CAECE26u, CriteriaOperator_GreaterThan}, {">=", 0x4D07B33Fu, CriteriaOperator_GreaterThanOrEquals},
        {"==", 0x158D0FAFu, CriteriaOperator_Equals},     {"!=", 0x0FB9AE83u, CriteriaOperator_NotEquals},
        {"&", 0x2166158Fu, CriteriaOperator_And},         {"=>", StringID("=>").getId(), CriteriaOperator_Undefined},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(StringID(c.symbol).getId(), c.id);
        EXPECT_EQ(criteriaOperatorFromSymbol(StringID(c.id)), c.op);

        // Cooked: input name, operator 0, the symbol, reference, useOr.
        BigEndianBytes bytes;
        bytes.u32be(1).u32be(s_state.getId()).u32be(0).u32be(c.id).f32be(3.5f).u32be(1);
        ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data.data()), static_cast<i32>(bytes.data.size()));
        CSerializerObjectBinary reader(&archive, false);
        CriteriaDesc desc;
        desc.Serialize(&reader, ESerialize_Data_Load);
        EXPECT_FALSE(reader.hasFailed());
        EXPECT_EQ(desc.m_inputName, s_state);
        EXPECT_EQ(desc.m_op, c.op);
        EXPECT_EQ(desc.m_referenceValue, 3.5f);
        EXPECT_TRUE(desc.m_useOr);
    }

    // An operator given by value has no symbol after it.
    BigEndianBytes bytes;
    bytes.u32be(1).u32be(s_state.getId()).u32be(CriteriaOperator_GreaterThan).f32be(2.0f).u32be(0);
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data.data()), static_cast<i32>(bytes.data.size()));
    CSerializerObjectBinary reader(&archive, false);
    CriteriaDesc desc;
    desc.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(desc.m_op, CriteriaOperator_GreaterThan);
    EXPECT_EQ(desc.m_referenceValue, 2.0f);
    EXPECT_EQ(archive.getBytesLeft(), 0);
}

TEST(Criteria, ListsJoinByAndOrUseOrGroupedFromTheRight)
{
    // [A and-joined, B or-joined, C]: A false ends false; A and B true give
    // true; A true and B false give C.
    struct Case
    {
        bool a, b, c;
        bool holds;
    };
    const Case cases[] = {
        {false, true, true, false},  {true, true, false, true},    {true, false, true, true},
        {true, false, false, false}, {false, false, false, false},
    };
    for (const Case& c : cases)
    {
        InputList inputs;
        inputs.push_back(Input(StringID("a"), c.a ? 1u : 0u));
        inputs.push_back(Input(StringID("b"), c.b ? 1u : 0u));
        inputs.push_back(Input(StringID("c"), c.c ? 1u : 0u));
        CriteriaList list;
        list.push_back(bound(CriteriaOperator_Equals, 1.0f, inputs, StringID("a"), false));
        list.push_back(bound(CriteriaOperator_Equals, 1.0f, inputs, StringID("b"), true));
        list.push_back(
            bound(CriteriaOperator_Equals, 1.0f, inputs, StringID("c"), true)); // the last useOr has no effect
        EXPECT_EQ(Criteria::matchCriteria(list, inputs), c.holds) << c.a << c.b << c.c;
    }
    EXPECT_TRUE(Criteria::matchCriteria(CriteriaList(), InputList()));
}

TEST(Input, MadeFromItsDeclarationStartsAtZero)
{
    const Input integer(InputDesc(s_state, InputType_U32));
    EXPECT_EQ(integer.getId(), s_state);
    EXPECT_EQ(integer.getType(), InputType_U32);
    EXPECT_EQ(integer.getValueU32(), 0u);
    const Input real(InputDesc(s_speed, InputType_Float));
    EXPECT_EQ(real.getType(), InputType_Float);
    EXPECT_EQ(real.getValueF32(), 0.0f);
}

TEST(Criteria, BindingFollowsTheInputByName)
{
    InputList inputs;
    inputs.push_back(Input(s_state, 0u));
    inputs.push_back(Input(s_speed, 5.0f));
    const Criteria criterion = bound(CriteriaOperator_GreaterThan, 3.0f, inputs, s_speed);
    ASSERT_EQ(criterion.m_inputIndex, 1u);
    EXPECT_TRUE(criterion.holds(inputs));

    // Another list: the index now points at an input of another name, or
    // past the end. The criterion compares with its own input or, without
    // one, does not hold.
    InputList moved;
    moved.push_back(Input(s_speed, 1.0f));
    moved.push_back(Input(s_state, 9.0f));
    EXPECT_FALSE(criterion.holds(moved));
    moved[0].setValue(4.0f);
    EXPECT_TRUE(criterion.holds(moved));
    InputList shorter;
    shorter.push_back(Input(s_state, 9.0f));
    EXPECT_FALSE(criterion.holds(shorter));
    InputList empty;
    EXPECT_FALSE(criterion.holds(empty));

    // A criterion whose input is not in the list is unbound and never holds,
    // "not equal" included, whatever the list holds later.
    const Criteria unbound = bound(CriteriaOperator_NotEquals, 1.0f, inputs, StringID("missing"));
    EXPECT_EQ(unbound.m_inputIndex, Criteria::NoIndex);
    EXPECT_FALSE(unbound.holds(inputs));
    CriteriaList list;
    list.push_back(unbound);
    EXPECT_FALSE(Criteria::matchCriteria(list, inputs));
}
} // namespace
} // namespace ZOR
