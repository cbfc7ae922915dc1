// Force zones: box, circle and polygon zones with falloff, sectors and the
// sideways pull, zones of no size, and the speed limitation of pushes.

#include "engine/physics/PhysForceModifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
const Vec2d One(1.0f, 1.0f);
const Vec2d Zero(0.0f, 0.0f);

bool force(const PhysForceModifier& m, Vec2d pos, Vec2d& out, Vec2d speed = Zero)
{
    Vec2d mult;
    return m.checkForce(Zero, 0.0f, One, false, pos, speed, out, mult);
}

TEST(PhysForceModifierTest, BoxZoneWithAndWithoutFalloff)
{
    PhysForceModifier box(PhysForceModifier::Kind::Box);
    box.m_width = 4.0f;
    box.m_height = 2.0f;
    box.m_params.m_forceVector = Vec2d(10, 0);
    Vec2d f;
    ASSERT_TRUE(force(box, Vec2d(1, 0.5f), f));
    EXPECT_EQ(f, Vec2d(10, 0));
    EXPECT_FALSE(force(box, Vec2d(2.1f, 0), f));

    box.m_gradient = 0.5f;
    const struct
    {
        f32 x, fx;
    } cases[] = {{-1.5f, 10.0f}, {0.0f, 10.0f}, {1.0f, 5.0f}, {2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(force(box, Vec2d(c.x, 0), f)) << c.x;
        EXPECT_NEAR(f.x, c.fx, 1e-5f) << c.x;
    }
}

TEST(PhysForceModifierTest, CircleZoneRadialInvertedAndSector)
{
    PhysForceModifier circle(PhysForceModifier::Kind::Circle);
    circle.m_radius = 2.0f;
    circle.m_params.m_isRadial = true;
    circle.m_params.m_forceVector = Vec2d(0, 5);
    Vec2d f;
    ASSERT_TRUE(force(circle, Vec2d(1, 0), f));
    EXPECT_NEAR(f.x, -5.0f, 1e-6f);
    circle.m_params.m_isInverted = true;
    ASSERT_TRUE(force(circle, Vec2d(1, 0), f));
    EXPECT_NEAR(f.x, 5.0f, 1e-6f);

    circle.m_startAngle = 0.0f;
    circle.m_endAngle = 3.14159265f * 0.5f;
    EXPECT_TRUE(force(circle, Vec2d(0, 1), f));
    EXPECT_FALSE(force(circle, Vec2d(0, -1), f));
}

TEST(PhysForceModifierTest, ZonesOfNoSizeGiveTheUndampedForce)
{
    PhysForceModifier box(PhysForceModifier::Kind::Box);
    box.m_width = 0.0f;
    box.m_height = 2.0f;
    box.m_gradient = 0.5f;
    box.m_params.m_forceVector = Vec2d(10, 0);
    Vec2d f;
    ASSERT_TRUE(force(box, Vec2d(0, 0), f));
    EXPECT_EQ(f, Vec2d(10, 0));

    PhysForceModifier circle(PhysForceModifier::Kind::Circle);
    circle.m_radius = 0.0f;
    circle.m_gradient = 0.5f;
    circle.m_params.m_forceVector = Vec2d(0, -3);
    for (bool radial : {true, false})
    {
        circle.m_params.m_isRadial = radial;
        ASSERT_TRUE(force(circle, Vec2d(0, 0), f));
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y)) << radial;
        if (!radial)
            EXPECT_EQ(f, Vec2d(0, -3));
    }
}

TEST(PhysForceModifierTest, PolygonZonePullsSidewaysWithoutALateralSpeed)
{
    PhysForceModifier poly(PhysForceModifier::Kind::Polygon);
    Vec2d f;
    EXPECT_FALSE(force(poly, Vec2d(0, 0), f)); // never filled
    const Vec2d square[] = {Vec2d(-2, -2), Vec2d(-2, 2), Vec2d(2, 2), Vec2d(2, -2)}; // clockwise
    poly.m_polygon.setPoints(square, 4);
    poly.m_localAABB = AABB(Vec2d(-2, -2), Vec2d(2, 2));
    poly.m_params.m_forceVector = Vec2d(1, 0);
    poly.m_params.m_lateralStrength = 2.0f;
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
    poly.m_params.m_lateralSpeed = 4.0f;
    ASSERT_TRUE(force(poly, Vec2d(0, 1), f, Vec2d(0, -1)));
    EXPECT_NEAR(f.y, -0.5f, 1e-6f);
}

TEST(PhysForceModifierTest, SpeedLimitationFadesAndBoostsPushes)
{
    const struct
    {
        f32 forceScale, speedX, expectX;
    } cases[] = {
        {1.0f, 10.0f, 0.0f}, {1.0f, 5.0f, 1.0f}, {1.0f, -5.0f, 3.0f},
        {0.0f, 5.0f, 1.0f},  {-2.0f, -5.0f, 3.0f}, {0.5f, 5.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        Vec2d push(2, 0);
        PhysForceModifier::applySpeedLimitation(c.forceScale, 10.0f, 0.5f, Vec2d(c.speedX, 0), push);
        EXPECT_NEAR(push.x, c.expectX, 1e-5f) << c.forceScale << " " << c.speedX;
        EXPECT_TRUE(std::isfinite(push.y));
    }
}
} // namespace
} // namespace ZOR
