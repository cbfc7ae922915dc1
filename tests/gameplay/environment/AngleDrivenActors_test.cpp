// Actors whose angle drives or is driven: the animation cursor chosen by the
// actor's rotation, and the pendulum that swings its actor.

#include "../trigger/TriggerTestSupport.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Environment/AngleAnimatedComponent.h"
#include "gameplay/Components/Environment/PendulumComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"

#include <cmath>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// The physics world outlives the fixture's actors (a base made first).
struct AngleDrivenWorldHolder
{
    PhysWorld m_world;
};

class AngleDrivenTest : public AngleDrivenWorldHolder, public TriggerWorld
{
protected:
    AngleDrivenTest()
    {
        registerPlatformComponents(m_components, m_componentTemplates);
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_rig = std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root"});
        test::RigTrackDesc turn;
        turn.name = "turn";
        turn.bones = {{{0, 0, 0, 0}}};
        turn.lastFrame = 10;
        m_rig->addTrack(turn);
    }

    // An actor of the cursor component, with an animation playing or none.
    AngleAnimatedComponent* cursor(bool forward, bool animated)
    {
        auto* tpl = new AngleAnimatedComponent_Template();
        tpl->m_forward = forward;
        auto* component = new AngleAnimatedComponent();
        if (!animated)
        {
            m_owner = owner("turned", {tpl}, {component});
            return component;
        }
        m_owner = owner("turned", {new AnimLightComponent_Template(), tpl}, {new AnimLightComponent(), component});
        m_anim = m_owner->GetComponent<AnimLightComponent>();
        m_rig->attach(*m_anim);
        m_anim->setFlag(AnimLightComponent::Flag_ForceSync, true);
        m_anim->Update(0.0f);
        return component;
    }

    // A pendulum actor placed at rotation 0.5.
    PendulumComponent* pendulum(f32 length, f32 startAngleDeg, f32 startSpeed, f32 gravityFactor)
    {
        auto* tpl = new PendulumComponent_Template();
        tpl->m_length = length;
        tpl->m_startAngleDeg = startAngleDeg;
        tpl->m_startSpeed = startSpeed;
        tpl->m_gravityFactor = gravityFactor;
        auto* component = new PendulumComponent();
        m_owner = owner("swung", {tpl}, {component});
        m_owner->setLocalInitialRot(0.5f);
        m_owner->setAngle(0.5f);
        return component;
    }

    std::unique_ptr<test::SkeletalRig> m_rig;
    Recorder* m_owner = nullptr;
    AnimLightComponent* m_anim = nullptr;
};

TEST_F(AngleDrivenTest, TheActorsAngleAroundOneTurnIsTheCursorOfItsAnimations)
{
    struct Case
    {
        f32 angle;
        f32 forward;
        f32 backward;
    };
    const f32 turn = 6.2831855f;
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},           {-turn, 1.0f, 0.0f}, // fmod gives 0 (or -0), plus a turn
        {turn * 1.25f, 0.25f, 0.75f}, {-turn * 0.25f, 0.75f, 0.25f}, {turn * 0.5f, 0.5f, 0.5f},
    };
    AngleAnimatedComponent* forward = cursor(true, false);
    AngleAnimatedComponent* backward = cursor(false, false);
    for (const Case& c : cases)
    {
        EXPECT_NEAR(forward->getFrameRatio(c.angle), c.forward, 1e-5f) << c.angle;
        EXPECT_NEAR(backward->getFrameRatio(c.angle), c.backward, 1e-5f) << c.angle;
    }
    // Without an animation the update has nothing to drive.
    backward->Update(0.1f);

    AngleAnimatedComponent* driven = cursor(true, true);
    ASSERT_GT(m_anim->getSubAnimsToPlay().size(), 0u);
    m_owner->setAngle(turn * 1.25f);
    driven->Update(0.1f);
    for (const auto& playing : m_anim->getSubAnimsToPlay())
        EXPECT_NEAR(playing.m_subAnimFrameInfo.m_cursor, 0.25f, 1e-5f);
}
TEST_F(AngleDrivenTest, APendulumSwingsUnderTheLocalGravitySpeedFirstThenAngle)
{
    // 45 degrees, at rest, length 2, gravity 40: one step of 0.1 s takes
    // the speed to -40 sin(pi/4) 0.1 and the angle on by the new speed.
    PendulumComponent* swing = pendulum(2.0f, 45.0f, 0.0f, 1.0f);
    EXPECT_NEAR(swing->getAngle(), 0.7853982f, 1e-6f);
    ASSERT_NEAR(m_owner->getWorldInitialRot(), 0.5f, 1e-6f);
    swing->Update(0.1f);
    const f32 speed = -40.0f * std::sin(0.7853982f) * 0.1f;
    EXPECT_NEAR(swing->getSpeed(), speed, 1e-4f);
    EXPECT_NEAR(swing->getAngle(), 0.7853982f + speed * 0.1f / 2.0f, 1e-5f);
    EXPECT_NEAR(m_owner->getAngle(), 0.5f + swing->getAngle(), 1e-5f) << "placed rotation plus the swing";
    // No damping: it swings through to nearly as far on the other side.
    f32 lowest = swing->getAngle();
    for (int i = 0; i < 120; ++i)
    {
        swing->Update(1.0f / 60.0f);
        lowest = swing->getAngle() < lowest ? swing->getAngle() : lowest;
    }
    EXPECT_LT(lowest, -0.6f);

    struct Case
    {
        f32 length;
        f32 startAngleDeg;
        f32 startSpeed;
        f32 gravityFactor;
        f32 gravity;
        f32 expectedAfterOneSecond;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 0.0f, 1.0f, 40.0f, 0.0f},              // at rest: stays placed
        {2.0f, 0.0f, 3.0f, 0.0f, 40.0f, 1.5f},              // no gravity factor: startSpeed / length per second
        {2.0f, 30.0f, 3.0f, 1.0f, 0.0f, 0.5235988f + 1.5f}, // no gravity at the actor
        {0.0f, 30.0f, 3.0f, 1.0f, 40.0f, 0.5235988f},       // no length: no turning rate
    };
    for (const Case& c : cases)
    {
        m_world.m_defaultGravity = Vec2d(0.0f, -c.gravity);
        PendulumComponent* p = pendulum(c.length, c.startAngleDeg, c.startSpeed, c.gravityFactor);
        for (int i = 0; i < 10; ++i)
            p->Update(0.1f);
        EXPECT_NEAR(p->getAngle(), c.expectedAfterOneSecond, 1e-4f) << c.length << " " << c.gravityFactor;
        EXPECT_NEAR(m_owner->getAngle(), 0.5f + c.expectedAfterOneSecond, 1e-4f);
        EXPECT_TRUE(std::isfinite(p->getSpeed()));
    }
}
} // namespace
