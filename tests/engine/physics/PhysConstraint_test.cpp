// Constraints between two bodies: the relaxation pass with static and
// dynamic ends, elastic slack, the angle range, the springs, and the number
// of passes a solver makes.

#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysConstraint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
struct Pair
{
    PhysBody a;
    PhysBody b;
    PhysConstraint c;

    Pair(Vec2d pa, Vec2d pb, bool aStatic, bool bStatic, PhysConstraintInitCommonInfo info = {})
    {
        PhysBodyInitCommonInfo ia;
        ia.m_pos = pa;
        ia.m_isStatic = aStatic;
        a.init(nullptr, ia);
        PhysBodyInitCommonInfo ib;
        ib.m_pos = pb;
        ib.m_isStatic = bStatic;
        b.init(nullptr, ib);
        info.m_bodyA = &a;
        info.m_bodyB = &b;
        c.init(info);
    }
};

TEST(PhysConstraintTest, SolveSharesTheCorrectionByWhichEndIsStatic)
{
    struct Case
    {
        bool aStatic, bStatic;
        f32 ax, bx;
    };
    // Rest length 1, bodies 3 apart on x: 2 too long.
    const Case cases[] = {
        {true, false, 0.0f, 1.0f},  // B takes the whole correction
        {false, true, 2.0f, 3.0f},  // A takes it
        {false, false, 1.0f, 2.0f}, // half each
        {true, true, 0.0f, 3.0f},   // nothing moves
    };
    for (const Case& t : cases)
    {
        Pair p(Vec2d(0, 0), Vec2d(3, 0), t.aStatic, t.bStatic);
        p.c.solve();
        EXPECT_NEAR(p.a.m_pos.x, t.ax, 1e-6f) << t.aStatic << t.bStatic;
        EXPECT_NEAR(p.b.m_pos.x, t.bx, 1e-6f) << t.aStatic << t.bStatic;
    }
}

TEST(PhysConstraintTest, SolveLeavesCoincidentBodiesAndElasticSlackAlone)
{
    Pair same(Vec2d(1, 1), Vec2d(1, 1), false, false);
    same.c.solve();
    EXPECT_EQ(same.a.m_pos, Vec2d(1, 1));
    EXPECT_EQ(same.b.m_pos, Vec2d(1, 1));

    PhysConstraintInitCommonInfo info;
    info.m_elastic = true;
    info.m_minLengthOffset = -0.5f;
    info.m_maxLengthOffset = 1.0f;
    Pair slack(Vec2d(0, 0), Vec2d(1.8f, 0), true, false, info);
    slack.c.solve();
    EXPECT_EQ(slack.b.m_pos.x, 1.8f);
    // The spring still pulls towards the rest length: B gets -0.8.
    slack.c.preUpdate(0.01f);
    EXPECT_NEAR(slack.b.m_force.x, -0.8f, 1e-6f);
    EXPECT_NEAR(slack.a.m_force.x, 0.4f, 1e-6f);
}

TEST(PhysConstraintTest, ElasticSpringSkipsBodiesWithoutADirection)
{
    PhysConstraintInitCommonInfo info;
    info.m_elastic = true;
    info.m_damping = 1.0f;
    Pair p(Vec2d(2, 2), Vec2d(2, 2), false, false, info);
    p.b.m_speed = Vec2d(1, 0);
    p.c.preUpdate(0.01f);
    EXPECT_EQ(p.a.m_force, Vec2d(0, 0));
    EXPECT_EQ(p.b.m_force, Vec2d(0, 0));
}

TEST(PhysConstraintTest, AngleRangeTurnsBBackBeforeTheDistanceIsCorrected)
{
    PhysConstraintInitCommonInfo info;
    info.m_angleLimited = true;
    info.m_minAngle = -0.5f;
    info.m_maxAngle = 0.5f;
    info.m_length = 2.0f;
    Pair p(Vec2d(0, 0), Vec2d(std::cos(1.0f), std::sin(1.0f)) * 2.0f, true, false, info);
    p.c.solve();
    EXPECT_NEAR(p.b.m_pos.x, 2.0f * std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(p.b.m_pos.y, 2.0f * std::sin(0.5f), 1e-5f);
    // The move shows in B's sweep.
    EXPECT_TRUE(p.b.m_moving);

    // A range of no width is the whole circle to the pass, but the spring
    // pulls B towards that direction from A's angle: theta = 0.2 + 0.3,
    // target 2 (cos 0.5, sin 0.5), less B's speed times the damping.
    info.m_minAngle = 0.3f;
    info.m_maxAngle = 0.3f;
    info.m_stiffness = 1.5f;
    info.m_damping = 0.5f;
    Pair narrow(Vec2d(0, 0), Vec2d(2, 0), true, false, info);
    narrow.a.m_angle = 0.2f;
    narrow.c.solve();
    EXPECT_EQ(narrow.b.m_pos, Vec2d(2, 0));
    narrow.b.m_speed = Vec2d(1, 0);
    narrow.c.preUpdate(0.01f);
    EXPECT_NEAR(narrow.b.m_force.x, (2.0f * std::cos(0.5f) - 2.0f) * 1.5f - 0.5f, 1e-5f);
    EXPECT_NEAR(narrow.b.m_force.y, 2.0f * std::sin(0.5f) * 1.5f, 1e-5f);
    EXPECT_EQ(narrow.a.m_force, Vec2d(0, 0));
}

TEST(PhysConstraintTest, SolverRunsItsPassesAndUnlinksFromAnyPlace)
{
    PhysConstraintSolver solver(2);
    Pair p(Vec2d(0, 0), Vec2d(3, 0), true, false);
    PhysConstraintInitCommonInfo info;
    info.m_elastic = true;
    Pair q(Vec2d(0, 0), Vec2d(3, 0), false, false, info);
    Pair r(Vec2d(0, 0), Vec2d(3, 0), false, false);
    solver.addConstraint(&p.c);
    solver.addConstraint(&q.c);
    solver.addConstraint(&r.c);
    solver.removeConstraint(&q.c);
    EXPECT_EQ(solver.m_head, &p.c);
    EXPECT_EQ(solver.m_tail, &r.c);
    EXPECT_EQ(p.c.m_next, &r.c);
    EXPECT_EQ(r.c.m_prev, &p.c);
    EXPECT_EQ(q.c.m_next, nullptr);
    solver.solve();
    EXPECT_NEAR(p.b.m_pos.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.b.m_pos.x - r.a.m_pos.x, 1.0f, 1e-6f);
    // The passes move the bodies many times; their sweeps end where they
    // stand after the last one.
    for (const PhysBody* b : {&p.b, &r.a, &r.b})
    {
        EXPECT_TRUE(b->m_moving);
        EXPECT_EQ(b->m_movement, b->m_pos - b->m_prevPos);
        EXPECT_EQ(b->m_movementLength, b->m_movement.norm());
        EXPECT_EQ(b->m_movementDir, b->m_movement / b->m_movementLength);
        EXPECT_FALSE(b->hasFlag(PhysCollidable::Flag_SweepStale));
    }
    EXPECT_FALSE(p.a.m_moving);
    solver.removeConstraint(&p.c);
    solver.removeConstraint(&r.c);
    EXPECT_EQ(solver.m_head, nullptr);
    EXPECT_EQ(solver.m_tail, nullptr);
}
} // namespace
} // namespace ZOR
