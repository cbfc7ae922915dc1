// The curve helpers: the input transform with clamping or wrapping and the
// output clamp, the logistic shape, the control-point curve with its cooked
// out-tangent marker, and the editable shape.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/curves/BaseCurveParams.h"
#include "engine/physics/EditableShape.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Tools/Curve2D.h"

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// The shape is the input itself, to see the transform.
class IdentityCurve : public BaseCurveParams
{
public:
    f32 computeValue(f32 x) const override { return x; }
};

void be32(std::string& out, u32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void beFloat(std::string& out, f32 f)
{
    u32 bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    be32(out, bits);
}

struct Strings : ::testing::Test
{
    Strings() { String8::createThreadsData(); }
    ~Strings() override { String8::deleteThreadsData(); }
};
using CurveCooked = Strings;

TEST(BaseCurve, InputClampsOrWrapsAndOutputClamps)
{
    struct Case
    {
        f32 input;
        bool wrap;
        f32 expected;
    };
    const Case cases[] = {
        {1.25f, true, 0.25f},  {-0.25f, true, 0.75f}, {1.25f, false, 1.0f},
        {-0.25f, false, 0.0f}, {0.5f, true, 0.5f},    {3.5f, true, 0.5f},
    };
    for (const Case& c : cases)
    {
        IdentityCurve curve;
        curve.m_wrapInput = c.wrap;
        EXPECT_FLOAT_EQ(curve.getValue(c.input), c.expected) << c.input << (c.wrap ? " wrapped" : "");
    }
    // An empty range cannot be wrapped into: clamped, never NaN.
    IdentityCurve empty;
    empty.m_wrapInput = true;
    empty.m_xMin = empty.m_xMax = 0.5f;
    EXPECT_EQ(empty.getValue(2.0f), 0.5f);
    // A reversed range still wraps, by its negative width: 0.25 lies below
    // the minimum 1, so it becomes 0 - fmod(0.75, -1) = -0.75.
    IdentityCurve reversed;
    reversed.m_wrapInput = true;
    reversed.m_xMin = 1.0f;
    reversed.m_xMax = 0.0f;
    reversed.m_yMin = -1.0f;
    EXPECT_FLOAT_EQ(reversed.getValue(0.25f), -0.75f);
    // Scale and offset on both sides, then the output clamp.
    IdentityCurve scaled;
    scaled.m_xScale = 2.0f;
    scaled.m_xOffset = -0.5f;
    scaled.m_yScale = 0.5f;
    scaled.m_yOffset = 0.25f;
    EXPECT_FLOAT_EQ(scaled.getValue(0.5f), 0.5f);
    scaled.m_yMax = 0.4f;
    EXPECT_FLOAT_EQ(scaled.getValue(0.5f), 0.4f);
    // The base shape is 0: its value is the output offset, clamped.
    BaseCurveParams base;
    base.m_yOffset = 0.3f;
    EXPECT_FLOAT_EQ(base.getValue(0.9f), 0.3f);
    base.m_yOffset = 4.0f;
    EXPECT_FLOAT_EQ(base.getValue(0.9f), 1.0f);
}

TEST(BaseCurve, LogisticRisesFromAlmostZeroToOne)
{
    LogisticParams curve;
    EXPECT_NEAR(curve.getValue(0.0f), 0.0000123f, 0.000002f);
    EXPECT_NEAR(curve.getValue(0.5f), 0.5f, 0.0001f);
    EXPECT_NEAR(curve.getValue(1.0f), 1.0f, 0.0001f);
    EXPECT_FLOAT_EQ(curve.getDrawPeriod(), 2.0f);
    EXPECT_TRUE(curve.IsClassCRC(BaseCurveParams::GetClassCRCStatic()));
    EXPECT_STREQ(curve.GetObjectClassName(), "LogisticParams");
}

TEST_F(CurveCooked, BaseFieldsInOrderThenNothingOfTheLogistic)
{
    // Written by hand: the size record (ignored), eight floats and a bool.
    std::string bytes;
    be32(bytes, 0);
    for (f32 f : {0.1f, 0.2f, 2.0f, 3.0f, -1.0f, 4.0f, -2.0f, 5.0f})
        beFloat(bytes, f);
    be32(bytes, 1);
    LogisticParams curve;
    ASSERT_TRUE(readFields(curve, bytes, ESerialize_Data_Load));
    EXPECT_EQ(curve.m_xOffset, 0.1f);
    EXPECT_EQ(curve.m_yOffset, 0.2f);
    EXPECT_EQ(curve.m_xScale, 2.0f);
    EXPECT_EQ(curve.m_yScale, 3.0f);
    EXPECT_EQ(curve.m_xMin, -1.0f);
    EXPECT_EQ(curve.m_xMax, 4.0f);
    EXPECT_EQ(curve.m_yMin, -2.0f);
    EXPECT_EQ(curve.m_yMax, 5.0f);
    EXPECT_TRUE(curve.m_wrapInput);
    EXPECT_EQ(writeFields(curve, ESerialize_Data_Save).substr(4), bytes.substr(4));
}

TEST(ControlPointCurve, HermitePiecesAndFewPoints)
{
    Curve2D curve;
    curve.m_points.push_back(Curve2DControlPoint{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(curve.getValue(0.5f), 0.0f) << "one point";
    curve.m_points.push_back(Curve2DControlPoint{1.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(curve.getValue(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.getValue(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.getValue(2.0f), 1.0f);
}

TEST_F(CurveCooked, OutTangentMarkerStandsForTheInTangentInCookedData)
{
    // The size record of the curve, the count, then per point x, y, in,
    // out.
    std::string bytes;
    be32(bytes, 0);
    be32(bytes, 1);
    for (f32 f : {0.0f, 1.0f, 0.75f, FLT_MAX})
        beFloat(bytes, f);
    Curve2D cooked;
    ASSERT_TRUE(readFields(cooked, bytes, ESerialize_Data_Load));
    ASSERT_EQ(cooked.m_points.size(), 1u);
    EXPECT_EQ(cooked.m_points[0].m_outTangent, 0.75f);
    Curve2D edited;
    ASSERT_TRUE(readFields(edited, bytes, ESerialize_Checkpoint_Load));
    ASSERT_EQ(edited.m_points.size(), 1u);
    EXPECT_EQ(edited.m_points[0].m_outTangent, FLT_MAX);
}

TEST(EditableShapes, CopiesEditableClassesAndDefaultsToAUnitBox)
{
    EditableShape shape;
    shape.initialize(nullptr, nullptr);
    ASSERT_NE(shape.getShape(), nullptr);
    ASSERT_TRUE(shape.getShape()->IsClassCRC(PhysShapeBox::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<PhysShapeBox*>(shape.getShape())->getExtent(), Vec2d(1.0f, 1.0f));

    PhysShapeCircle circle;
    circle.setRadius(3.0f);
    shape.initialize(nullptr, &circle);
    ASSERT_TRUE(shape.getShape()->IsClassCRC(PhysShapeCircle::GetClassCRCStatic()));
    EXPECT_NE(shape.getShape(), &circle);
    EXPECT_EQ(static_cast<PhysShapeCircle*>(shape.getShape())->getRadius(), 3.0f);

    PhysShapePolyline polyline;
    PhysShape* kept = shape.getShape();
    shape.initialize(nullptr, &polyline);
    EXPECT_EQ(shape.getShape(), kept) << "not an editable class";
    shape.initialize(nullptr, nullptr);
    EXPECT_EQ(shape.getShape(), kept);
}
} // namespace
