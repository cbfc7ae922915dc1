#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/archive/ArchiveMemory.h"
#include "core/math/MathTools.h"
#include "core/math/Spline.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/FxDescriptor.h"
#include "engine/display/particles/ParCurve.h"

using namespace ZOR;

namespace
{
const StringID s_in("in");
const StringID s_other("other");

InputList inputs(f32 value)
{
    InputList list;
    list.push_back(Input(s_other, 100.0f));
    list.push_back(Input(s_in, value));
    return list;
}

ProceduralInputData mapping(f32 minIn, f32 maxIn, f32 minOut, f32 maxOut, u8 flags)
{
    ProceduralInputData data;
    data.setInputName(s_in);
    data.setInputRange(minIn, maxIn);
    data.setOutputRange(minOut, maxOut);
    data.setFlags(flags);
    return data;
}

// A curve whose x runs from 1 at time 0 down to 0 at time 1.
Spline fallingCurve()
{
    Spline spline;
    spline.AddSplinePoint(Spline::SplinePoint(Vec3d(1, 0, 0), 0.0f), true);
    spline.AddSplinePoint(Spline::SplinePoint(Vec3d(0, 0, 0), 1.0f), true);
    return spline;
}
} // namespace

TEST(ProceduralInputTest, MapsTheInputAsItsFlagsSay)
{
    using P = ProceduralInputData;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case
    {
        const char* what;
        ProceduralInputData data;
        f32 input;
        f32 parameter;
        f32 value; // with base 2 and scale 0.5
    };
    const Case cases[] = {
        {"middle of the range", mapping(0, 4, 10, 20, 0), 1, 0.25f, 12.5f},
        {"below the range", mapping(0, 4, 10, 20, 0), -3, 0, 10},
        {"above the range", mapping(0, 4, 10, 20, 0), 9, 1, 20},
        {"not a number", mapping(0, 4, 10, 20, 0), nan, 0, 10},
        {"empty range gives its bound unclamped", mapping(5, 5, 0, 1, 0), 1, 5, 5},
        {"sine of a quarter turn", mapping(0, 0, 0, 1, P::Flag_IsSine), MTH_PI / 2, 1, 1},
        {"sine of zero is the middle", mapping(0, 0, 0, 1, P::Flag_IsSine), 0, 0.5f, 0.5f},
        {"absolute sine of minus a quarter turn", mapping(0, 0, 0, 1, P::Flag_IsSine | P::Flag_IsAbsolute), -MTH_PI / 2,
         1, 1},
        {"looping wraps values above the range", mapping(0, 1, 0, 1, P::Flag_IsLooping), 2.25f, 0.25f, 0.25f},
        {"looping leaves values below the range", mapping(0, 1, 0, 1, P::Flag_IsLooping), -0.5f, 0, 0},
        {"sine scales the input by maxInput and offsets it by minInput", mapping(0.5f, 2, 0, 1, P::Flag_IsSine), 0.5f,
         0.99874749f, 0.99874749f},
        {"looping wraps from minInput", mapping(1, 3, 10, 20, P::Flag_IsLooping), 6.5f, 0.75f, 17.5f},
        {"absolute value", mapping(0, 4, 0, 1, P::Flag_IsAbsolute), -2, 0.5f, 0.5f},
        {"rate is integrated over the step", mapping(0, 1, 0, 10, P::Flag_IsRate), 0.5f, 0.5f, 5 * 0.5f + 2},
    };
    for (const Case& c : cases)
    {
        const InputList list = inputs(c.input);
        EXPECT_FLOAT_EQ(c.data.getParametricValue(2, 0.5f, list), c.parameter) << c.what;
        EXPECT_FLOAT_EQ(c.data.getValue(2, 0.5f, list), c.value) << c.what;
    }
}

TEST(ProceduralInputTest, IntegerInputsMissingNamesAndTheCachedIndex)
{
    ProceduralInputData data = mapping(0, 4, 0, 1, 0);
    InputList integers;
    integers.push_back(Input(s_in, 3u));
    EXPECT_FLOAT_EQ(data.getValue(0, 1, integers), 0.75f);
    EXPECT_EQ(data.getInputIndex(), 0u);

    // Another list with the input elsewhere: the cached position is not
    // trusted blindly.
    EXPECT_FLOAT_EQ(data.getValue(0, 1, inputs(2)), 0.5f);
    EXPECT_EQ(data.getInputIndex(), 1u);

    // A name absent from the list gives parameter 0; a rate then gives the
    // base plus minOutput times the step.
    InputList none;
    none.push_back(Input(s_other, 3.0f));
    ProceduralInputData rate = mapping(0, 1, 4, 8, ProceduralInputData::Flag_IsRate);
    EXPECT_EQ(rate.getParametricValue(0, 1, none), 0.0f);
    EXPECT_FLOAT_EQ(rate.getValue(10, 0.5f, none), 12.0f);
    EXPECT_EQ(rate.getInputIndex(), ProceduralInputData::NoIndex);
}

TEST(ProceduralInputTest, CurveIsAppliedCopiedDeeplyAndKeptOnlyWithPoints)
{
    ProceduralInputData data = mapping(0, 4, 0, 10, ProceduralInputData::Flag_IsAbsolute);
    const Spline curve = fallingCurve();
    ASSERT_TRUE(data.setCurve(&curve));
    EXPECT_FLOAT_EQ(data.getValue(0, 1, inputs(1)), 7.5f) << "parameter 0.25 through the falling curve";

    ProceduralInputData copy(data);
    ASSERT_NE(copy.getCurve(), nullptr);
    EXPECT_NE(copy.getCurve(), data.getCurve());
    data.setCurve(nullptr);
    EXPECT_FLOAT_EQ(copy.getValue(0, 1, inputs(1)), 7.5f);

    // Written and read back: the points come back, an empty curve stays
    // absent, every other field survives.
    for (bool withCurve : {true, false})
    {
        ProceduralInputData source = mapping(-1, 3, 2, 6, ProceduralInputData::Flag_IsRate);
        if (withCurve)
            source.setCurve(&curve);
        ArchiveMemory archive;
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        source.Serialize(&writer, ESerialize_Data_Load);
        ArchiveMemory in(archive.getData(), archive.getLength());
        CSerializerObjectBinary reader;
        reader.Init(&in, false);
        ProceduralInputData read;
        read.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
        EXPECT_EQ(in.getBytesLeft(), 0);
        EXPECT_EQ(read.getInputName(), s_in);
        EXPECT_EQ(read.getMinInput(), -1.0f);
        EXPECT_EQ(read.getMaxOutput(), 6.0f);
        EXPECT_EQ(read.getFlags(), ProceduralInputData::Flag_IsRate);
        if (withCurve)
        {
            ASSERT_NE(read.getCurve(), nullptr);
            EXPECT_EQ(read.getCurve()->GetNumPoints(), 2u);
        }
        else
        {
            EXPECT_EQ(read.getCurve(), nullptr);
        }
    }
}

TEST(FxDescriptorInputsTest, EmptyInputsLeaveTheValuesAndSetTheFactorToOne)
{
    FxDescriptor_Template tpl;
    FxInputValues values;
    values.m_emitInterval = 0.2f;
    values.m_maxEmitted = 7;
    values.m_liveLimit = 9;
    values.m_speedMin = 3;
    values.m_speedVariation = 4;
    values.m_angularSpeed = 0.5f;
    values.m_angularSpeedVariation = 0.25f;
    values.m_alphaFactor = 0.3f;
    tpl.applyInputs(values, 0.016f, inputs(1));
    EXPECT_EQ(values.m_emitInterval, 0.2f);
    EXPECT_EQ(values.m_maxEmitted, 7u);
    EXPECT_EQ(values.m_liveLimit, 9u);
    EXPECT_EQ(values.m_speedMin, 3.0f);
    EXPECT_EQ(values.m_speedVariation, 4.0f);
    EXPECT_EQ(values.m_angularSpeed, 0.5f);
    EXPECT_EQ(values.m_angularSpeedVariation, 0.25f);
    EXPECT_EQ(values.m_alphaFactor, 1.0f);
}

TEST(FxDescriptorInputsTest, EachInputDrivesItsValue)
{
    using T = FxDescriptor_Template;
    const u8 rate = ProceduralInputData::Flag_IsRate;
    struct Case
    {
        const char* what;
        T::InputSlot slot;
        ProceduralInputData data;
        f32 input;
        FxInputValues start;
        FxInputValues expected;
    };
    auto with = [](auto set)
    {
        FxInputValues v;
        set(v);
        return v;
    };
    const Case cases[] = {
        {"the rate is the interval's inverse",
         T::Input_EmitRate,
         mapping(0, 1, 0, 40, 0),
         0.5f,
         {},
         with([](FxInputValues& v) { v.m_emitInterval = 0.05f; })},
        {"the input sees the current rate", T::Input_EmitRate, mapping(0, 1, 0, 10, rate), 0.5f,
         with([](FxInputValues& v) { v.m_emitInterval = 0.1f; }),
         with([](FxInputValues& v) { v.m_emitInterval = 1.0f / 20.0f; })},
        {"a zero rate gives a zero interval",
         T::Input_EmitRate,
         mapping(0, 1, 0, 10, 0),
         0.0f,
         {},
         with([](FxInputValues& v) { v.m_emitInterval = 0.0f; })},
        {"a zero interval is a zero rate", T::Input_EmitRate, mapping(0, 1, 0, 0, rate), 0.5f,
         with([](FxInputValues& v) { v.m_emitInterval = 0.0f; }),
         with([](FxInputValues& v) { v.m_emitInterval = 0.0f; })},
        {"count truncated from float",
         T::Input_MaxEmitted,
         mapping(0, 1, 0, 25.4f, 0),
         0.5f,
         {},
         with([](FxInputValues& v) { v.m_maxEmitted = 12; })},
        {"no limit stays no limit through float", T::Input_MaxEmitted, mapping(0, 1, 0, 0, rate), 0.5f, {}, {}},
        {"negative count gives zero",
         T::Input_LiveLimit,
         mapping(0, 1, -8, -4, 0),
         0.5f,
         {},
         with([](FxInputValues& v) { v.m_liveLimit = 0; })},
        {"live limit",
         T::Input_LiveLimit,
         mapping(0, 1, 0, 100, 0),
         0.5f,
         {},
         with([](FxInputValues& v) { v.m_liveLimit = 50; })},
        {"speed", T::Input_Speed, mapping(0, 1, 2, 4, 0), 0.5f, {}, with([](FxInputValues& v) { v.m_speedMin = 3; })},
        {"speed variation",
         T::Input_SpeedVariation,
         mapping(0, 1, 2, 4, 0),
         1.0f,
         {},
         with([](FxInputValues& v) { v.m_speedVariation = 4; })},
        {"angular speed in degrees",
         T::Input_AngularSpeed,
         mapping(0, 1, 0, 180, 0),
         0.5f,
         {},
         with([](FxInputValues& v) { v.m_angularSpeed = 90 * 0.01745329238474369f; })},
        {"angular speed rate starts from degrees", T::Input_AngularSpeed, mapping(0, 1, 0, 0, rate), 0.5f,
         with([](FxInputValues& v) { v.m_angularSpeed = 1.0f; }),
         with([](FxInputValues& v) { v.m_angularSpeed = 1.0f * 57.2957763671875f * 0.01745329238474369f; })},
        {"angular speed variation",
         T::Input_AngularSpeedVariation,
         mapping(0, 1, 0, 360, 0),
         0.25f,
         {},
         with([](FxInputValues& v) { v.m_angularSpeedVariation = 90 * 0.01745329238474369f; })},
        {"alpha",
         T::Input_Alpha,
         mapping(0, 1, 0, 1, 0),
         0.4f,
         {},
         with([](FxInputValues& v) { v.m_alphaFactor = 0.4f; })},
    };
    for (const Case& c : cases)
    {
        FxDescriptor_Template tpl;
        tpl.m_inputs[c.slot] = c.data;
        FxInputValues values = c.start;
        tpl.applyInputs(values, 2.0f, inputs(c.input));
        EXPECT_FLOAT_EQ(values.m_emitInterval, c.expected.m_emitInterval) << c.what;
        EXPECT_EQ(values.m_maxEmitted, c.expected.m_maxEmitted) << c.what;
        EXPECT_EQ(values.m_liveLimit, c.expected.m_liveLimit) << c.what;
        EXPECT_FLOAT_EQ(values.m_speedMin, c.expected.m_speedMin) << c.what;
        EXPECT_FLOAT_EQ(values.m_speedVariation, c.expected.m_speedVariation) << c.what;
        EXPECT_FLOAT_EQ(values.m_angularSpeed, c.expected.m_angularSpeed) << c.what;
        EXPECT_FLOAT_EQ(values.m_angularSpeedVariation, c.expected.m_angularSpeedVariation) << c.what;
        EXPECT_FLOAT_EQ(values.m_alphaFactor, c.expected.m_alphaFactor) << c.what;
    }
}

TEST(FxDescriptorTest, RandomValueAndBinding)
{
    FxDescriptor_Template tpl;
    tpl.m_randomMin = 2.0f;
    tpl.m_randomMax = 2.0f;
    Seeder::getSharedSeeder().setSeed(1234);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tpl.getRandomValue(), 2.0f);

    tpl.m_randomMin = 1.0f;
    tpl.m_randomMax = 3.0f;
    Seeder::getSharedSeeder().setSeed(99);
    Seeder same(99);
    for (int i = 0; i < 64; ++i)
    {
        const f32 value = tpl.getRandomValue();
        EXPECT_EQ(value, 1.0f + 2.0f * same.getFloat());
        EXPECT_GE(value, 1.0f);
        EXPECT_LT(value, 3.0f);
    }

    FxDescriptor descriptor;
    EXPECT_EQ(descriptor.getTemplate(), nullptr);
    descriptor.onActorLoaded(&tpl);
    EXPECT_EQ(descriptor.getTemplate(), &tpl);
    descriptor.clear();
    EXPECT_EQ(descriptor.getTemplate(), nullptr);
}

TEST(ParCurveTest, ActivityAndValues)
{
    ParLifeTimeCurve ramp;
    ramp.m_timeRange = 2.0f;
    ramp.computeInvTimeRange();
    ramp.m_min = Vec3d(10, 0, -1);
    ramp.m_max = Vec3d(20, 4, 1);
    EXPECT_FALSE(ramp.isActive()) << "no points";
    Vec3d out;
    ramp.getValue(out, 1.0f);
    EXPECT_TRUE(out == Vec3d(15, 2, 0)) << "the clamped ramp at half the range";
    EXPECT_EQ(ramp.getValue(9.0f), 20.0f);
    EXPECT_EQ(ramp.getValue(-9.0f), 10.0f);

    ParCurve curve;
    curve.m_spline = fallingCurve();
    curve.m_timeRange = 0.0f;
    curve.computeInvTimeRange();
    EXPECT_FALSE(curve.isActive()) << "points but no range";
    curve.m_timeRange = 4.0f;
    curve.computeInvTimeRange();
    EXPECT_TRUE(curve.isActive());
    EXPECT_FLOAT_EQ(curve.getValue(1.0f), 0.75f) << "spline at a quarter of the range";
    EXPECT_TRUE(ramp.IsClassCRC(ParCurve::GetClassCRCStatic()));
    EXPECT_TRUE(EmitLifeTimeCurve().IsClassCmp("ParCurve"));
}
