// The game's small level mechanisms: the tilting platform and the
// throttle-driven fan motor.

#include "ItemWorld.h"

#include "LKF/GPE/BasculePlatformComponent.h"
#include "LKF/GPE/DraggableObject.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;

namespace
{
constexpr f32 Step = 1.0f / 60.0f;

class BasculeTest : public ItemWorldTest::ItemWorld
{
protected:
    LKF_BasculePlatformComponent* makePlatform(bool returnToRest, f32 startAngle = 0.0f)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* platform = add<LKF_BasculePlatformComponent>(actor, &m_template);
        platform->m_returnToRest = returnToRest;
        platform->m_angle = startAngle;
        platform->onActorLoaded(Pickable::HotReloadType_None);
        platform->onFinalizeLoad();
        platform->onBecomeActive();
        return platform;
    }
    // A draggable standing at (x, y) that lands on the platform.
    Actor* land(LKF_BasculePlatformComponent* platform, f32 x, f32 y, f32 weight, const Vec2d& speed)
    {
        auto* crate = addItem<LKF_DraggableObject>(x, y, 0);
        EventStickOnPolyline stick;
        stick.setSender(crate->getActor()->getRef());
        stick.setIsSticked(true);
        stick.setWeight(weight);
        stick.setPos(Vec2d(x, y));
        stick.setSpeed(speed);
        platform->onEvent(&stick);
        return crate->getActor();
    }
    static void run(LKF_BasculePlatformComponent* platform, u32 frames)
    {
        for (u32 i = 0; i < frames; ++i)
            platform->Update(Step);
    }

    LKF_BasculePlatformComponent_Template m_template;
};

TEST_F(BasculeTest, AWeightOnOneSideTiltsThePlatformToItsTargetAndLeavingLevelsItAgain)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    Actor* crate = land(platform, 2.0f, 0.0f, 1.0f, Vec2d(0.0f, -3.0f));
    ASSERT_EQ(platform->m_users.size(), 1u);
    run(platform, 600);
    // Torque 1 (gravity down, arm along +x): target 0.05 × 1.
    EXPECT_NEAR(platform->m_angle, 0.05f, 1e-4f);
    EXPECT_NEAR(platform->m_angularSpeed, 0.0f, 1e-4f);
    EXPECT_NEAR(platform->getActor()->getAngle(), -0.05f, 1e-4f) << "the actor turns by minus the tilt";

    EventStickOnPolyline leave;
    leave.setSender(crate->getRef());
    leave.setIsSticked(false);
    platform->onEvent(&leave);
    EXPECT_TRUE(platform->m_users.empty());
    run(platform, 600);
    EXPECT_NEAR(platform->m_angle, 0.0f, 1e-4f) << "back to level with the spring";
}

TEST_F(BasculeTest, AHeavyWeightStopsAtTheLimitWithNoSpeed)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    land(platform, -2.0f, 0.0f, 10.0f, Vec2d(0.0f, 0.0f));
    f32 lowest = 0.0f;
    for (u32 i = 0; i < 600; ++i)
    {
        platform->Update(Step);
        lowest = std::min(lowest, platform->m_angle);
        ASSERT_GE(platform->m_angle, -0.1f - 1e-6f) << "frame " << i;
        ASSERT_LE(platform->m_angle, 0.1f + 1e-6f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(platform->m_angle, -0.1f);
    EXPECT_EQ(platform->m_angularSpeed, 0.0f);
}

TEST_F(BasculeTest, AnEmptyPlatformWithoutReturnToRestGoesToTheLimitOfItsSideAndStaysThere)
{
    struct Case
    {
        f32 start, end;
    };
    // Exactly 0 selects the lower limit; a platform at its negative limit
    // stays there (the signed clamp does not turn -0.1 into 2π - 0.1).
    for (const Case& c : {Case{0.0f, -0.1f}, Case{0.02f, 0.1f}, Case{-0.1f, -0.1f}, Case{-0.03f, -0.1f}})
    {
        LKF_BasculePlatformComponent* platform = makePlatform(false, c.start);
        run(platform, 600);
        EXPECT_FLOAT_EQ(platform->m_angle, c.end) << c.start;
        EXPECT_EQ(platform->m_angularSpeed, 0.0f) << c.start;
    }
}

TEST_F(BasculeTest, LandingsAddTheirImpulseOnlyFromQualifyingActorsAwayFromThePivot)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    // Arm (2, 2): cross = √½, α = π/4; impulse = 3 × 1 × 1 × 0.005 × √8 × sin(π/4) = 0.03.
    land(platform, 2.0f, 2.0f, 1.0f, Vec2d(0.0f, -3.0f));
    EXPECT_NEAR(platform->m_angularAccel, 0.03f, 1e-6f);

    platform->m_angularAccel = 0.0f;
    land(platform, 0.0f, 0.0f, 5.0f, Vec2d(0.0f, -3.0f));
    EXPECT_EQ(platform->m_angularAccel, 0.0f) << "a user on the pivot lands without impulse";
    EXPECT_EQ(platform->m_users.size(), 2u);
    platform->m_torque = 0.0f;
    platform->applyWeightFromPoint(Vec2d(0.0f, 0.0f), 5.0f);
    EXPECT_EQ(platform->m_torque, 0.0f) << "nor weight";

    Actor* stranger = addActor(3.0f, 0.0f);
    EventStickOnPolyline stick;
    stick.setSender(stranger->getRef());
    stick.setIsSticked(true);
    stick.setWeight(1.0f);
    platform->onEvent(&stick);
    EXPECT_EQ(platform->m_users.size(), 2u) << "an actor that is not a character, dog or draggable is ignored";
}

TEST_F(BasculeTest, WithoutAnAnimatedComponentTheActorItselfShowsTheTilt)
{
    m_template.m_animInput = StringID("Tilt");
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    // Without an animated component the input is not used and the actor turns.
    platform->applyAngle(0.05f);
    EXPECT_FLOAT_EQ(platform->getActor()->getAngle(), -0.05f);
}
} // namespace
