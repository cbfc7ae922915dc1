#include "ComponentTestSupport.h"

#include "engine/actors/components/PhysComponent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"

using namespace ZOR;
using namespace ZOR::componentstest;

class PhysComponentTest : public ComponentWorld
{
protected:
    PhysComponent* load(f32 gravityMultiplier = 1.0f)
    {
        PhysComponent_Template* tpl = new PhysComponent_Template();
        tpl->m_gravityMultiplier = gravityMultiplier;
        cookTemplate("world/body.tpl", {tpl});
        m_actor = loadActor("world/body.tpl");
        return m_actor->GetComponent<PhysComponent>();
    }
    void addForce(const Vec2d& force)
    {
        EventAddForce event;
        event.setForce(force);
        m_actor->onEvent(&event);
    }
    TestActor* m_actor = nullptr;
};

TEST_F(PhysComponentTest, ForcesAccumulateUntilResetAndQueriesAnswerTheSpeed)
{
    PhysComponent* phys = load(2.5f);
    ASSERT_NE(phys, nullptr);
    EXPECT_EQ(phys->getGravityMultiplier(), 2.5f);

    addForce(Vec2d(1.0f, 0.0f));
    addForce(Vec2d(0.0f, 2.0f));
    phys->addImpulse(Vec2d(3.0f, 4.0f));
    EXPECT_EQ(phys->getForce(), Vec2d(1.0f, 2.0f));
    EXPECT_EQ(phys->getImpulse(), Vec2d(3.0f, 4.0f));

    // A forced move zeroes the speed and keeps the sums.
    phys->setSpeed(Vec2d(3.0f, -1.0f));
    EventQueryPhysicsData query;
    m_actor->onEvent(&query);
    EXPECT_EQ(query.getSpeed(), Vec2d(3.0f, -1.0f));
    phys->onForceMove();
    EXPECT_EQ(phys->getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(phys->getForce(), Vec2d(1.0f, 2.0f));

    phys->resetForces();
    EXPECT_EQ(phys->getForce(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(phys->getImpulse(), Vec2d(0.0f, 0.0f));

    phys->setSpeed(Vec2d(5.0f, 5.0f));
    addForce(Vec2d(1.0f, 1.0f));
    m_actor->onLoadedCheckpoint();
    EXPECT_EQ(phys->getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(phys->getForce(), Vec2d(0.0f, 0.0f));
}

TEST_F(PhysComponentTest, SequenceControlDisablesAndClearsForcesBothWays)
{
    PhysComponent* phys = load();
    for (bool controlled : {true, false})
    {
        SCOPED_TRACE(controlled);
        addForce(Vec2d(1.0f, 0.0f));
        phys->addImpulse(Vec2d(0.0f, 1.0f));
        EventSequenceActorActivate activate;
        activate.setControlled(controlled);
        m_actor->onEvent(&activate);
        EXPECT_EQ(phys->getDisabled(), controlled);
        EXPECT_EQ(phys->getForce(), Vec2d(0.0f, 0.0f));
        EXPECT_EQ(phys->getImpulse(), Vec2d(0.0f, 0.0f));
    }
}

TEST_F(PhysComponentTest, InstanceFactorsAndTemplateMultiplierRoundTrip)
{
    PhysComponent source;
    source.m_instanceFactor1 = 2.0f;
    source.m_instanceFactor2 = 3.0f;
    source.m_instanceFactor3 = 4.0f;
    const std::string bytes = writeFields(source, ESerialize_Data_Load);
    EXPECT_EQ(bytes, std::string("\0\0\0\1"
                                 "\x40\0\0\0"
                                 "\x40\x40\0\0"
                                 "\x40\x80\0\0",
                                 16));
    PhysComponent read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_EQ(read.m_instanceFactor1, 2.0f);
    EXPECT_EQ(read.m_instanceFactor2, 3.0f);
    EXPECT_EQ(read.m_instanceFactor3, 4.0f);
    EXPECT_EQ(writeFields(read, ESerialize_Data_Load), bytes);

    PhysComponent defaults;
    EXPECT_EQ(defaults.m_instanceFactor2, 0.5f);
    EXPECT_FALSE(readFields(defaults, bytes.substr(0, 9), ESerialize_Data_Load));
}
