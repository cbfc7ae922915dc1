// The machine gun: the path of linked markers it rakes, the shots of a
// sweep at its rhythm, the cooldown, the switches (activation, enable,
// "fire", allowed), its seeded spread, and the data that must not hang it
// or make it read what is not there (a cycle of links, no segment, two
// markers at one place).

#include "CombatWorld.h"

#include "LKF/GPE/MachineGun.h"
#include "core/random/Seeder.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
class MachineGunTest : public CombatWorld
{
protected:
    LKF_MachineGun* gun(bool startActive = true)
    {
        Actor* actor = placed("gun", Vec3d(0.0f, 5.0f, 0.0f));
        auto* component = add<LKF_MachineGun>(actor);
        component->m_gunShotPath = Path("actors/shot.act");
        component->m_startActive = startActive;
        m_destroyOnExit.push_back(component);
        return component;
    }
    // The impact points of the shots fired so far, in order.
    std::vector<Vec3d> firedPoints() const
    {
        std::vector<Vec3d> out;
        for (Actor* actor : const_cast<MachineGunTest*>(this)->pools().spawnedOf("shot"))
        {
            const LKF_GunShot* shot = actor->GetComponent<LKF_GunShot>();
            if (shot->isFlying())
                out.push_back(shot->getTargetPos());
        }
        return out;
    }
    static void expectPoints(const std::vector<Vec3d>& got, std::initializer_list<f32> xs)
    {
        ASSERT_EQ(got.size(), xs.size());
        size_t i = 0;
        for (f32 x : xs)
        {
            EXPECT_NEAR(got[i].x, x, 1e-4f) << i;
            EXPECT_NEAR(got[i].y, 0.0f, 1e-4f) << i;
            ++i;
        }
    }
};

TEST_F(MachineGunTest, ASweepFiresAlongItsSegmentsAtItsRhythmThenCoolsDown)
{
    LKF_MachineGun* g = gun();
    Actor* a = placed("A", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(10.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 2.5f);
    g->onFinalizeLoad();
    ASSERT_EQ(g->getSegments().size(), 1u) << "the first link has no spacing: walked, no segment";
    EXPECT_FLOAT_EQ(g->getSegments()[0].stepCount, 4.0f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Firing);

    for (int frame = 0; frame < 5; ++frame)
        g->Update(0.5f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Cooldown) << "the fifth shot ends the segment";
    g->Update(0.25f); // places the last shot
    expectPoints(firedPoints(), {0.0f, 2.5f, 5.0f, 7.5f, 10.0f});
    for (Actor* shot : pools().spawnedOf("shot"))
        EXPECT_EQ(shot->getPos(), Vec3d(0.0f, 5.0f, 0.0f)) << "spawned at the muzzle";

    g->Update(4.5f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Cooldown);
    g->Update(0.25f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Firing) << "a new sweep after the cooldown";
    for (Actor* shot : pools().spawnedOf("shot"))
        EXPECT_TRUE(gone(shot)) << "the cooldown clears the shots";
}

// A spacing that does not divide the segment: the steps go on to the
// integer part of stepCount + 1, the last lying beyond the end node; it is
// fired as the first shot of the next segment, and the point computed at
// the end of the last segment is never fired.
TEST_F(MachineGunTest, StepsPastTheEndOfASegmentCarryIntoTheNextOne)
{
    LKF_MachineGun* g = gun();
    Actor* a = placed("A", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(9.0f, 0.0f, 0.0f));
    Actor* c = placed("C", Vec3d(13.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 2.0f);
    link(b, c, 4.0f);
    g->onFinalizeLoad();
    ASSERT_EQ(g->getSegments().size(), 2u);
    EXPECT_FLOAT_EQ(g->getSegments()[0].stepCount, 4.5f);
    while (g->getState() == LKF_MachineGun::State_Firing)
        g->Update(0.5f);
    g->Update(0.1f);
    expectPoints(firedPoints(), {0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 13.0f});
}

TEST_F(MachineGunTest, TheSpreadDrawsFromTheSharedSeeder)
{
    LKF_MachineGun* g = gun();
    g->m_spread = Vec2d(0.5f, 0.25f);
    Actor* a = placed("A", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(4.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 4.0f);
    Seeder::getSharedSeeder().setSeed(1234);
    Seeder expected(1234);
    g->onFinalizeLoad();
    g->Update(0.5f);
    const f32 rx = expected.getFloat();
    const f32 ry = expected.getFloat();
    EXPECT_FLOAT_EQ(g->getTarget().x, 4.0f + 2.0f * 0.5f * rx - 0.5f);
    EXPECT_FLOAT_EQ(g->getTarget().y, 0.0f + 2.0f * 0.25f * ry - 0.25f);
}

TEST_F(MachineGunTest, SwitchesAndTheAllowedGate)
{
    LKF_MachineGun* g = gun(false);
    Actor* a = placed("A", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(4.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 1.0f);
    g->onFinalizeLoad();
    EXPECT_FALSE(g->isActive());
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Off);

    EventGeneric forbid;
    forbid.setId(StringID(LKF_MachineGun::ForbidId));
    g->getActor()->onEvent(&forbid);
    EventActivate activate;
    g->getActor()->onEvent(&activate);
    LKF_EventEnable enable;
    enable.setEnable(true);
    g->getActor()->onEvent(&enable);
    EXPECT_FALSE(g->isActive()) << "not allowed";

    EventGeneric allow;
    allow.setId(StringID(LKF_MachineGun::AllowId));
    g->getActor()->onEvent(&allow);
    g->getActor()->onEvent(&activate);
    EXPECT_TRUE(g->isActive());
    g->Update(0.5f);
    g->Update(0.5f);
    ASSERT_EQ(g->getPendingShots().size(), 2u);

    // A disable goes through even when not allowed, and clears the shots.
    g->getActor()->onEvent(&forbid);
    LKF_EventEnable disable;
    disable.setEnable(false);
    g->getActor()->onEvent(&disable);
    EXPECT_FALSE(g->isActive());
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Off);
    EXPECT_TRUE(g->getPendingShots().empty());
    for (Actor* shot : pools().spawnedOf("shot"))
        EXPECT_TRUE(gone(shot));

    // Not starting active: one sweep, then off after the cooldown.
    g->getActor()->onEvent(&allow);
    g->getActor()->onEvent(&activate);
    for (int frame = 0; frame < 20 && g->getState() == LKF_MachineGun::State_Firing; ++frame)
        g->Update(0.5f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Cooldown);
    g->Update(5.0f);
    EXPECT_FALSE(g->isActive());
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Off);
}

TEST_F(MachineGunTest, ACycleOfLinksIsWalkedOnce)
{
    LKF_MachineGun* g = gun();
    Actor* a = placed("A", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(4.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 1.0f);
    link(b, a, 2.0f);
    g->onFinalizeLoad();
    ASSERT_EQ(g->getSegments().size(), 2u);
    EXPECT_EQ(g->getSegments()[1].fromNode, ActorRef(b->getRef()));
    EXPECT_EQ(g->getSegments()[1].toNode, ActorRef(a->getRef()));
}

// Without segments a sweep still starts (its events and animation) but
// fires nothing and cools down at its first interval.
TEST_F(MachineGunTest, ASweepWithoutSegmentsFiresNothing)
{
    LKF_MachineGun* g = gun();
    g->onFinalizeLoad();
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Off) << "nothing to rake at load";
    EventGeneric fire;
    fire.setId(StringID("fire"));
    g->getActor()->onEvent(&fire);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Firing);
    g->Update(0.25f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Firing);
    g->Update(0.25f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Cooldown);
    EXPECT_TRUE(g->getPendingShots().empty());
    EXPECT_TRUE(pools().spawnedOf("shot").empty());
}

TEST_F(MachineGunTest, TwoMarkersAtOnePlaceFireTheirPointOnce)
{
    LKF_MachineGun* g = gun();
    Actor* a = placed("A", Vec3d(3.0f, 0.0f, 0.0f));
    Actor* b = placed("B", Vec3d(3.0f, 0.0f, 0.0f));
    link(g->getActor(), a);
    link(a, b, 1.0f);
    g->onFinalizeLoad();
    ASSERT_EQ(g->getSegments().size(), 1u);
    EXPECT_FLOAT_EQ(g->getSegments()[0].stepCount, 0.0f);
    g->Update(0.5f);
    EXPECT_EQ(g->getState(), LKF_MachineGun::State_Cooldown);
    EXPECT_FALSE(std::isnan(g->getTarget().x));
    g->Update(0.1f);
    expectPoints(firedPoints(), {3.0f});
}
} // namespace
