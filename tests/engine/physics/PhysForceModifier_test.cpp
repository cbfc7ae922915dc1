// Force zones: box, circle and polygon zones with falloff, sectors and the
// sideways pull, zones of no size, the speed limitation of pushes, and the
// cooked templates the zones read their parameters from.

#include "CookedBytes.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/physics/PhysForceModifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace ZOR
{
namespace
{
const Vec2d One(1.0f, 1.0f);
const Vec2d Zero(0.0f, 0.0f);
constexpr f32 Pi = 3.14159265f;

bool force(const PhysForceModifier& m, Vec2d pos, Vec2d& out, Vec2d speed = Zero)
{
    Vec2d mult;
    return m.checkForce(Zero, 0.0f, One, false, pos, speed, out, mult);
}

// A zone of the template's kind reading that template, with a falloff.
struct Zone
{
    Zone(const PhysForceModifier_Template& source, f32 gradient = 0.0f) : instance(source.createInstance())
    {
        instance->setTemplate(&source);
        instance->setGradient(gradient);
    }
    std::unique_ptr<PhysForceModifier> instance;
};

TEST(PhysForceModifierTest, BoxZoneWithAndWithoutFalloff)
{
    PhysForceModifierBox_Template source;
    source.m_width = 4.0f;
    source.m_height = 2.0f;
    source.m_forceVector = Vec2d(10, 0);
    Zone zone(source);
    const PhysForceModifier& box = *zone.instance;
    Vec2d f;
    ASSERT_TRUE(force(box, Vec2d(1, 0.5f), f));
    EXPECT_EQ(f, Vec2d(10, 0));
    EXPECT_FALSE(force(box, Vec2d(2.1f, 0), f));

    zone.instance->setGradient(0.5f);
    const struct
    {
        f32 x, fx;
    } cases[] = {{-1.5f, 10.0f}, {0.0f, 10.0f}, {1.0f, 5.0f}, {2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(force(box, Vec2d(c.x, 0), f)) << c.x;
        EXPECT_NEAR(f.x, c.fx, 1e-5f) << c.x;
    }

    // Radial with the falloff 0.5: whole inside the inner box of half sizes
    // 1 x 0.5, fading to 0 at the outer edge along the line from the
    // centre, the first inner edge crossed (top, right, bottom, left)
    // choosing the outer edge.
    source.m_isRadial = true;
    const struct
    {
        Vec2d pos, expected;
    } radial[] = {
        {Vec2d(0.5f, 0), Vec2d(10, 0)},
        {Vec2d(1.5f, 0), Vec2d(5, 0)},
        {Vec2d(1.5f, 0.5f), Vec2d(1.5f, 0.5f) / std::sqrt(2.5f) * 5.0f},
        {Vec2d(0.5f, 0.9f), Vec2d(0.5f, 0.9f) / std::sqrt(1.06f) * 2.0f}, // through the top edge
        {Vec2d(-2, 0), Vec2d(0, 0)},
    };
    for (const auto& c : radial)
    {
        ASSERT_TRUE(force(box, c.pos, f)) << c.pos.x << " " << c.pos.y;
        EXPECT_NEAR(f.x, c.expected.x, 1e-4f) << c.pos.x << " " << c.pos.y;
        EXPECT_NEAR(f.y, c.expected.y, 1e-4f) << c.pos.x << " " << c.pos.y;
    }
}

TEST(PhysForceModifierTest, PlacedZonesAnswerAsTheirActorsPlacementBitForBit)
{
    PhysForceModifierBox_Template boxSource;
    boxSource.m_width = 6.0f;
    boxSource.m_height = 3.0f;
    boxSource.m_forceVector = Vec2d(3, -7);
    boxSource.m_offset = Vec2d(0.5f, -0.25f);
    boxSource.m_rotation = Angle(0.3f);
    boxSource.m_lateralStrength = 2.0f;
    boxSource.m_lateralSpeed = 4.0f;
    PhysForceModifierCircle_Template circleSource;
    circleSource.m_radius = 3.0f;
    circleSource.m_forceVector = Vec2d(5, 1);
    circleSource.m_offset = Vec2d(1, 0);
    const Zone zones[] = {Zone(boxSource, 0.4f), Zone(circleSource, 0.5f), Zone(boxSource)};
    const Vec2d actorPos(1.5f, -2.0f);
    const Vec2d scale(1.25f, 0.75f);
    for (const Zone& zone : zones)
        for (bool flip : {false, true})
        {
            const PhysForceModifier::Placement at = zone.instance->place(actorPos, 0.7f, scale, flip);
            for (const Vec2d& pos : {Vec2d(1.5f, -2.0f), Vec2d(2.7f, -1.1f), Vec2d(0.1f, -3.3f), Vec2d(9, 9)})
            {
                Vec2d f1(-1, -1), m1(-1, -1), f2(-1, -1), m2(-1, -1);
                const bool in = zone.instance->checkForce(actorPos, 0.7f, scale, flip, pos, Vec2d(1, 2), f1, m1);
                EXPECT_EQ(zone.instance->checkForcePlaced(at, pos, Vec2d(1, 2), f2, m2), in);
                EXPECT_EQ(std::memcmp(&f1, &f2, sizeof f1), 0) << pos.x << " " << flip;
                EXPECT_EQ(std::memcmp(&m1, &m2, sizeof m1), 0) << pos.x << " " << flip;
            }
        }
}

TEST(PhysForceModifierTest, ZonesFollowTheirActorsTransform)
{
    // An actor at (10, 0) turned a quarter turn, scaled (2, 1); the zones sit
    // one unit along the actor's x axis. The box takes the scale and the
    // flip: its x axis is (0, 2) (flipped (0, -2)), its centre (10, 2)
    // (flipped (10, -2)). The circle takes neither: its centre is (10, 1).
    PhysForceModifierBox_Template boxSource;
    boxSource.m_width = 4.0f;
    boxSource.m_height = 2.0f;
    boxSource.m_forceVector = Vec2d(10, 0);
    boxSource.m_offset = Vec2d(1, 0);
    PhysForceModifierCircle_Template circleSource;
    circleSource.m_forceVector = Vec2d(10, 0);
    circleSource.m_offset = Vec2d(1, 0);
    const Zone box(boxSource);
    const Zone circle(circleSource);
    const Vec2d actorPos(10, 0);
    const Vec2d scale(2, 1);
    const f32 angle = Pi * 0.5f;
    const struct
    {
        const Zone& zone;
        bool flip;
        Vec2d pos;
        bool inside;
        Vec2d force;
    } cases[] = {
        {box, false, Vec2d(10, 5), true, Vec2d(0, 10)},
        {box, false, Vec2d(10, 5.9f), true, Vec2d(0, 10)},
        {box, false, Vec2d(10, 6.5f), false, Vec2d()},
        {box, false, Vec2d(11.2f, 2), false, Vec2d()},
        {box, true, Vec2d(10, 5), false, Vec2d()},
        {box, true, Vec2d(10, -5), true, Vec2d(0, -10)},
        {circle, false, Vec2d(10, 1.9f), true, Vec2d(0, 10)},
        {circle, false, Vec2d(10, 2.5f), false, Vec2d()},
        {circle, true, Vec2d(10, 1.9f), true, Vec2d(0, 10)},
    };
    for (const auto& c : cases)
    {
        Vec2d f, mult;
        EXPECT_EQ(c.zone.instance->checkForce(actorPos, angle, scale, c.flip, c.pos, Zero, f, mult), c.inside)
            << c.pos.x << " " << c.pos.y << " " << c.flip;
        if (!c.inside)
            continue;
        EXPECT_NEAR(f.x, c.force.x, 1e-4f) << c.pos.x << " " << c.pos.y;
        EXPECT_NEAR(f.y, c.force.y, 1e-4f) << c.pos.x << " " << c.pos.y;
    }
    // The box's bounds: its corners through the same transform.
    AABB bounds(actorPos);
    box.instance->growAABB(actorPos, angle, scale, false, bounds);
    EXPECT_NEAR(bounds.getMin().x, 9.0f, 1e-4f);
    EXPECT_NEAR(bounds.getMax().x, 11.0f, 1e-4f);
    EXPECT_NEAR(bounds.getMin().y, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.getMax().y, 6.0f, 1e-4f);
}

TEST(PhysForceModifierTest, CircleZoneRadialInvertedAndSector)
{
    PhysForceModifierCircle_Template source;
    source.m_radius = 2.0f;
    source.m_isRadial = true;
    source.m_forceVector = Vec2d(0, 5);
    Zone zone(source);
    const PhysForceModifier& circle = *zone.instance;
    Vec2d f;
    ASSERT_TRUE(force(circle, Vec2d(1, 0), f));
    EXPECT_NEAR(f.x, -5.0f, 1e-6f);
    source.m_isInverted = true;
    ASSERT_TRUE(force(circle, Vec2d(1, 0), f));
    EXPECT_NEAR(f.x, 5.0f, 1e-6f);

    source.m_startAngle = Angle(0.0f);
    source.m_endAngle = Angle(3.14159265f * 0.5f);
    EXPECT_TRUE(force(circle, Vec2d(0, 1), f));
    EXPECT_FALSE(force(circle, Vec2d(0, -1), f));
    // At the centre the direction is (0, 0): its angle is acos(0) = pi/2,
    // taken negative as the point is not above the centre, so -pi/2 lies
    // outside [0, pi/2].
    EXPECT_FALSE(force(circle, Vec2d(0, 0), f));
}

TEST(PhysForceModifierTest, ZonesOfNoSizeGiveTheUndampedForce)
{
    PhysForceModifierBox_Template flat;
    flat.m_width = 0.0f;
    flat.m_height = 2.0f;
    flat.m_forceVector = Vec2d(10, 0);
    Zone box(flat, 0.5f);
    Vec2d f;
    ASSERT_TRUE(force(*box.instance, Vec2d(0, 0), f));
    EXPECT_EQ(f, Vec2d(10, 0));

    PhysForceModifierCircle_Template dot;
    dot.m_radius = 0.0f;
    dot.m_forceVector = Vec2d(0, -3);
    Zone circle(dot, 0.5f);
    for (bool radial : {true, false})
    {
        dot.m_isRadial = radial;
        ASSERT_TRUE(force(*circle.instance, Vec2d(0, 0), f));
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y)) << radial;
        if (!radial)
        {
            EXPECT_EQ(f, Vec2d(0, -3));
        }
    }
}

TEST(PhysForceModifierTest, PolygonZonePullsSidewaysWithoutALateralSpeed)
{
    PhysForceModifierPolygon_Template source;
    const Vec2d square[] = {Vec2d(-2, -2), Vec2d(-2, 2), Vec2d(2, 2), Vec2d(2, -2)}; // clockwise
    source.m_polygon.setPoints(square, 4);
    source.m_forceVector = Vec2d(1, 0);
    source.m_lateralStrength = 2.0f;
    Zone zone(source);
    const PhysForceModifier& poly = *zone.instance;
    Vec2d f;
    EXPECT_FALSE(force(poly, Vec2d(0, 0), f)); // never filled
    zone.instance->copyTemplateDataToInstance(Vec2d(0, 0));
    // Point at (0, 1) along direction (1, 0): k0 = 1, pull P = (0, -1).
    // Moving sideways at 1 towards the axis (v = 1, below the strength 2):
    // with lateralSpeed 0 the pull is whole, 2 x |k0| = 2.
    ASSERT_TRUE(force(poly, Vec2d(0, 1), f, Vec2d(0, -1)));
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.y, -2.0f, 1e-6f);
    // At or beyond the strength the pull is off.
    ASSERT_TRUE(force(poly, Vec2d(0, 1), f, Vec2d(0, -2)));
    EXPECT_NEAR(f.y, 0.0f, 1e-6f);
    // With a lateral speed it scales by v / lateralSpeed.
    source.m_lateralSpeed = 4.0f;
    ASSERT_TRUE(force(poly, Vec2d(0, 1), f, Vec2d(0, -1)));
    EXPECT_NEAR(f.y, -0.5f, 1e-6f);
    // A negative strength pushes away from the axis. Moving away from the
    // axis (v = -1, not above 0) still takes the whole push, -2 x |k0| along
    // P = (0, -1), whatever the strength.
    source.m_lateralStrength = -2.0f;
    ASSERT_TRUE(force(poly, Vec2d(0, 1), f, Vec2d(0, 1)));
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.y, 2.0f, 1e-6f);
}

TEST(PhysForceModifierTest, SpeedLimitationFadesAndBoostsPushes)
{
    // A scale of 0 leaves the push as a scale of 1 does; a negative scale
    // turns the push round for the speed test: moving at -5 reads as 5 along
    // it, and the push keeps its own direction.
    const struct
    {
        f32 forceScale, speedX, expectX;
    } cases[] = {
        {1.0f, 10.0f, 0.0f}, {1.0f, 5.0f, 1.0f},   {1.0f, -5.0f, 3.0f},
        {0.0f, 5.0f, 1.0f},  {-2.0f, -5.0f, 1.0f}, {0.5f, 5.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        Vec2d push(2, 0);
        PhysForceModifier::applySpeedLimitation(c.forceScale, 10.0f, 0.5f, Vec2d(c.speedX, 0), push);
        EXPECT_NEAR(push.x, c.expectX, 1e-5f) << c.forceScale << " " << c.speedX;
        EXPECT_TRUE(std::isfinite(push.y));
    }
}

// The base fields as cooked: isRadial, forceVector, strengthVariation,
// gradient, isInverted, lateralStrength, lateralSpeed, the two speed
// multipliers, offset, rotation.
void cookBase(CookedBytes::Writer& out, bool radial, f32 gradient)
{
    out.u32v(radial ? 1 : 0).vec(3, 4).f32v(0.25f).f32v(gradient).u32v(1);
    out.f32v(6).f32v(7).f32v(0.5f).f32v(2).vec(1, -1).f32v(0.125f);
}

TEST(PhysForceModifierTest, CookedTemplatesReadThroughTheirFactory)
{
    ObjectFactory factory("physForceModifierTemplate");
    factory.RegisterObject<PhysForceModifierCircle_Template>(PhysForceModifierCircle_Template::GetClassCRCStatic());
    factory.RegisterObject<PhysForceModifierBox_Template>(PhysForceModifierBox_Template::GetClassCRCStatic());
    factory.RegisterObject<PhysForceModifierPolygon_Template>(PhysForceModifierPolygon_Template::GetClassCRCStatic());

    CookedBytes::Writer bytes;
    bytes.u32v(3);
    bytes.u32v(PhysForceModifierBox_Template::GetClassCRCStatic());
    cookBase(bytes, false, 0.5f);
    bytes.f32v(8).f32v(2);
    bytes.u32v(PhysForceModifierCircle_Template::GetClassCRCStatic());
    cookBase(bytes, true, 0.0f);
    bytes.f32v(3).f32v(-1).f32v(1);
    bytes.u32v(PhysForceModifierPolygon_Template::GetClassCRCStatic());
    cookBase(bytes, false, 0.0f);
    bytes.u32v(3).vec(0, 0).vec(0, 1).vec(1, 0).u32v(0).u32v(0).u32v(0); // polygon, no edge data
    bytes.vec(0, 1).vec(5, 6).f32v(0.5f).f32v(1.5f);

    vector<PhysForceModifier_Template*> read;
    ArchiveMemory archive(bytes.bytes().data(), static_cast<i32>(bytes.bytes().size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    reader.Serialize("modifiers", read, &factory, ESerialize_Data_Load);
    std::vector<std::unique_ptr<PhysForceModifier_Template>> owned(read.begin(), read.end());
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(read.size(), 3u);

    const auto* box =
        read[0]->DynamicCast<PhysForceModifierBox_Template>(PhysForceModifierBox_Template::GetClassCRCStatic());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_isRadial);
    EXPECT_EQ(box->m_forceVector, Vec2d(3, 4));
    EXPECT_EQ(box->m_strengthVariation, 0.25f);
    EXPECT_EQ(box->m_gradient, 0.5f);
    EXPECT_TRUE(box->m_isInverted);
    EXPECT_EQ(box->m_lateralStrength, 6.0f);
    EXPECT_EQ(box->m_lateralSpeed, 7.0f);
    EXPECT_EQ(box->m_speedMultiplierX, 0.5f);
    EXPECT_EQ(box->m_speedMultiplierY, 2.0f);
    EXPECT_EQ(box->m_offset, Vec2d(1, -1));
    EXPECT_EQ(box->m_rotation.ToRadians(), 0.125f);
    EXPECT_EQ(box->m_strength, 1.0f); // not cooked
    EXPECT_EQ(box->m_width, 8.0f);
    EXPECT_EQ(box->m_height, 2.0f);

    const auto* circle =
        read[1]->DynamicCast<PhysForceModifierCircle_Template>(PhysForceModifierCircle_Template::GetClassCRCStatic());
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->m_isRadial);
    EXPECT_EQ(circle->m_radius, 3.0f);
    EXPECT_EQ(circle->m_startAngle.ToRadians(), -1.0f);
    EXPECT_EQ(circle->m_endAngle.ToRadians(), 1.0f);

    const auto* polygon =
        read[2]->DynamicCast<PhysForceModifierPolygon_Template>(PhysForceModifierPolygon_Template::GetClassCRCStatic());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_polygon.getVertexCount(), 3u);
    EXPECT_EQ(polygon->m_polygon.getEdgeCount(), 3u); // derived
    EXPECT_EQ(polygon->m_direction, Vec2d(0, 1));
    EXPECT_EQ(polygon->m_point, Vec2d(5, 6));
    EXPECT_EQ(polygon->m_gradientStart, 0.5f);
    EXPECT_EQ(polygon->m_gradientEnd, 1.5f);

    // Each makes an instance of its own kind, with no template yet.
    const u32 kinds[] = {PhysForceModifierBox::GetClassCRCStatic(), PhysForceModifierCircle::GetClassCRCStatic(),
                         PhysForceModifierPolygon::GetClassCRCStatic()};
    for (u32 i = 0; i < 3; ++i)
    {
        std::unique_ptr<PhysForceModifier> instance(read[i]->createInstance());
        EXPECT_EQ(instance->GetObjectClassCRC(), kinds[i]);
        EXPECT_EQ(instance->getTemplate(), nullptr);
        EXPECT_EQ(instance->getGradient(), 0.0f);
    }
}

TEST(PhysForceModifierTest, InstancesReadTheirTemplateLive)
{
    PhysForceModifierBox_Template source;
    source.m_width = 4.0f;
    source.m_height = 4.0f;
    source.m_forceVector = Vec2d(0, 2);
    Zone a(source);
    Zone b(source);
    Vec2d f;
    Vec2d multipliers;
    // The wind sets the shared strength: every instance follows.
    source.m_strength = 3.0f;
    source.m_speedMultiplierX = 0.5f;
    for (const Zone* zone : {&a, &b})
    {
        ASSERT_TRUE(zone->instance->checkForce(Zero, 0.0f, One, false, Vec2d(1, 1), Zero, f, multipliers));
        EXPECT_EQ(f, Vec2d(0, 6));
        EXPECT_EQ(multipliers, Vec2d(0.5f, 1.0f));
    }
    // Bounds follow the zone transform: offset, rotation, actor scale.
    source.m_offset = Vec2d(10, 0);
    AABB box(Vec2d(0, 0));
    a.instance->growAABB(Vec2d(1, 1), 0.0f, Vec2d(2, 1), false, box);
    EXPECT_EQ(box.getMin(), Vec2d(0, -1));
    EXPECT_EQ(box.getMax(), Vec2d(25, 3));
    const Transform2d xf = a.instance->getTransform(Vec2d(1, 1), 0.0f, Vec2d(2, 1), true);
    EXPECT_EQ(xf.m_pos, Vec2d(-19, 1)); // flipped: the offset runs the other way
    EXPECT_EQ(xf.m_rot.m_xAxis, Vec2d(-2, 0));
    EXPECT_EQ(xf.m_rot.m_yAxis, Vec2d(0, 1));

    // Without a template a zone holds nothing and grows nothing.
    PhysForceModifierCircle bare;
    EXPECT_FALSE(bare.checkForce(Zero, 0.0f, One, false, Zero, Zero, f, multipliers));
    AABB untouched(Vec2d(0, 0));
    bare.growAABB(Zero, 0.0f, One, false, untouched);
    EXPECT_EQ(untouched.getMax(), Vec2d(0, 0));
}
} // namespace
} // namespace ZOR
