// The collision-free movers: the particle under gravity turning upright at a
// rate that grows with its speed, and the 3D mover whose gravity acts both
// as a force and as an acceleration.

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Physic/ParticlePhysComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ZOR
{
namespace
{
constexpr f32 ParticleDt = 1.0f / 30.0f;

class ParticlePhysTest : public ::testing::Test
{
protected:
    ParticlePhysTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_actor = std::make_unique<Actor>();
    }
    ~ParticlePhysTest() override
    {
        m_actor.reset();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    template <typename C, typename T>
    std::unique_ptr<C> load(const T& tpl)
    {
        std::unique_ptr<C> component(static_cast<C*>(tpl.createComponent()));
        component->setActor(m_actor.get());
        component->setTemplate(&tpl);
        component->onActorLoaded(Pickable::HotReloadType());
        return component;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<Actor> m_actor;
};

TEST_F(ParticlePhysTest, FallsUnderGravityAndTurnsUpright)
{
    ParticlePhysComponent_Template tpl;
    auto particle = load<ParticlePhysComponent>(tpl);
    m_actor->set2DPos(Vec2d(0, 10));
    particle->Update(ParticleDt);
    EXPECT_NEAR(particle->getSpeed().y, -40.0f * ParticleDt, 1e-5f);
    EXPECT_NEAR(m_actor->get2DPos().y, 10.0f - 40.0f * ParticleDt * ParticleDt, 1e-5f);
    EXPECT_EQ(m_actor->getAngle(), 0.0f);

    // 3 rad off upright: the low-speed rate 150 rad/s covers it in a step.
    m_actor->setAngle(3.0f);
    particle->setSpeed(Vec2d(0, 0));
    particle->Update(ParticleDt);
    EXPECT_NEAR(m_actor->getAngle(), 0.0f, 1e-6f);

    // Gravity along +x: upright is pi/2.
    m_world->m_defaultGravity = Vec2d(40, 0);
    particle->Update(ParticleDt);
    EXPECT_NEAR(m_actor->getAngle(), 1.5707964f, 1e-5f);
}

TEST_F(ParticlePhysTest, TurnRateBetweenItsSpeedBoundsAndAtEqualBounds)
{
    struct Case
    {
        const char* name;
        f32 speedMin;
        f32 speedMax;
        f32 rateMin;
        f32 rateMax;
        f32 speed;
        f32 dt;
        f32 angle;
    };
    const Case cases[] = {
        // Halfway between the default bounds: 200 rad/s.
        {"between the bounds", 1.0f, 10.0f, 150.0f, 250.0f, 5.5f, 0.001f, 0.8f},
        {"equal bounds turn at the lower rate", 5.0f, 5.0f, 1.0f, 9.0f, 0.0f, 0.1f, 0.9f},
    };
    for (const Case& c : cases)
    {
        ParticlePhysComponent_Template tpl;
        tpl.m_rotationSpeedMin = c.speedMin;
        tpl.m_rotationSpeedMax = c.speedMax;
        tpl.m_rotationRateMin = c.rateMin;
        tpl.m_rotationRateMax = c.rateMax;
        tpl.m_gravityMultiplier = 0.0f;
        auto particle = load<ParticlePhysComponent>(tpl);
        particle->setSpeed(Vec2d(c.speed, 0));
        m_actor->setAngle(1.0f);
        particle->Update(c.dt);
        EXPECT_NEAR(m_actor->getAngle(), c.angle, 1e-5f) << c.name;
    }
}

TEST_F(ParticlePhysTest, AirFrictionDampsAfterGravity)
{
    // 0.5 of the speed lost per second, after gravity: (10, -4) x 0.95.
    ParticlePhysComponent_Template tpl;
    tpl.m_airFriction = 0.5f;
    auto particle = load<ParticlePhysComponent>(tpl);
    m_actor->set2DPos(Vec2d(0, 0));
    particle->setSpeed(Vec2d(10, 0));
    particle->Update(0.1f);
    EXPECT_NEAR(particle->getSpeed().x, 9.5f, 1e-5f);
    EXPECT_NEAR(particle->getSpeed().y, -3.8f, 1e-5f);
    EXPECT_NEAR(m_actor->get2DPos().x, 0.95f, 1e-5f);
    EXPECT_NEAR(m_actor->get2DPos().y, -0.38f, 1e-5f);
}

TEST_F(ParticlePhysTest, Phys3DFrictionActsOnTheLastSpeedOverTheMass)
{
    Phys3DComponent_Template tpl;
    tpl.m_mass = 2.0f;
    m_actor->setPos(Vec3d(0, 0, 3));
    auto mover = load<Phys3DComponent>(tpl);
    // From rest: -40 x 0.1 / 2, then -40 x 0.1. Then the force is
    // -40 + 5 x 6 = -10: -0.5, then -4.
    mover->Update(0.1f);
    EXPECT_NEAR(mover->getSpeed().y, -6.0f, 1e-5f);
    mover->Update(0.1f);
    EXPECT_NEAR(mover->getSpeed().y, -10.5f, 1e-5f);
    EXPECT_NEAR(m_actor->getPos().y, -1.65f, 1e-5f);
    EXPECT_EQ(m_actor->getPos().z, 3.0f);
}

TEST_F(ParticlePhysTest, Phys3DGravityActsTwiceAndPushesLastOneStep)
{
    struct Case
    {
        const char* name;
        f32 mass;
    };
    for (const Case& c : {Case{"unit mass", 1.0f}, Case{"zero mass counts as 1", 0.0f}, Case{"negative", -2.0f}})
    {
        Phys3DComponent_Template tpl;
        tpl.m_mass = c.mass;
        m_actor->setPos(Vec3d(0, 0, 0));
        auto mover = load<Phys3DComponent>(tpl);
        mover->Update(ParticleDt);
        EXPECT_NEAR(mover->getSpeed().y, -(40.0f * ParticleDt + 40.0f * ParticleDt), 1e-5f) << c.name;
        EXPECT_TRUE(std::isfinite(m_actor->getPos().y)) << c.name;
    }

    Phys3DComponent_Template tpl;
    tpl.m_gravity = 0.0f;
    tpl.m_friction = 0.0f;
    auto mover = load<Phys3DComponent>(tpl);
    EventAddForce push;
    push.setForce(Vec2d(30, 0));
    mover->onEvent(&push);
    mover->Update(ParticleDt);
    EXPECT_NEAR(mover->getSpeed().x, 1.0f, 1e-5f);
    mover->Update(ParticleDt);
    EXPECT_NEAR(mover->getSpeed().x, 1.0f, 1e-5f);
}
} // namespace
} // namespace ZOR
