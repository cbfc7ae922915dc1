// The gun shot: where a shot ends (a point, the first ground its ray meets,
// or the end of its range), its flight and trail, the hits on arrival (the
// first cover stops the shot; items that are not shootable and the shot
// itself are spared), and the events that fire it.

#include "CombatWorld.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/OccluderGPE.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
class GunShotTest : public CombatWorld
{
protected:
    LKF_GunShot* shot(const Vec3d& pos, f32 angle = 0.0f, const char* impact = nullptr)
    {
        Actor* actor = placed("shot", pos);
        actor->setAngle(angle);
        actor->registerEvent(EventTrail::GetClassCRCStatic(), &m_trails);
        auto* component = add<LKF_GunShot>(actor);
        component->m_fireOnActivation = false;
        component->m_speed = 20.0f;
        if (impact != nullptr)
            component->m_impactPath = Path(impact);
        component->onFinalizeLoad();
        m_destroyOnExit.push_back(component);
        return component;
    }
    // Updates until the shot arrives (at most n frames of 0.1 s).
    static u32 flyUntilArrived(LKF_GunShot* s, u32 n = 100)
    {
        u32 frames = 0;
        while (!s->hasArrived() && frames < n)
        {
            s->Update(0.1f);
            ++frames;
        }
        return frames;
    }
    // Level actors are switched off, spawned ones destroyed.
    static bool destroyed(const LKF_GunShot* s) { return gone(s->getActor()); }

    TrailRecorder m_trails;
};

TEST_F(GunShotTest, AShotAtNothingFliesItsRangeAlongItsFacingAndGoesAtOnce)
{
    LKF_GunShot* s = shot(Vec3d(1.0f, 2.0f, 0.0f), 3.14159265f * 0.5f, "actors/impact.act");
    ASSERT_EQ(m_trails.trails.size(), 1u);
    EXPECT_EQ(m_trails.trails[0], std::make_pair(false, true)) << "loaded: trail off at once";

    s->fire(nullptr, false, Vec3d::Zero());
    EXPECT_TRUE(s->isFlying());
    EXPECT_FALSE(s->willSpawnImpact());
    EXPECT_NEAR(s->getTargetPos().x, 1.0f, 1e-4f);
    EXPECT_NEAR(s->getTargetPos().y, 52.0f, 1e-4f) << "50 units up";
    EXPECT_EQ(m_trails.trails.back(), std::make_pair(true, false));

    s->Update(0.5f);
    EXPECT_NEAR(s->getActor()->getPos().y, 12.0f, 1e-4f) << "20 units per second";
    EXPECT_LE(flyUntilArrived(s), 21u);
    EXPECT_NEAR(s->getActor()->getPos().y, 52.0f, 1e-4f);
    EXPECT_TRUE(pools().spawnedOf("impact").empty()) << "nothing was hit";
    EXPECT_FALSE(destroyed(s));
    s->Update(0.1f);
    EXPECT_EQ(m_trails.trails.back(), std::make_pair(false, false)) << "the trail fades";
    EXPECT_TRUE(destroyed(s)) << "no impact actor to wait for";
}

// Aimed at an actor, a shot from (1, 1, 0) flies 50 units towards it and
// ends at the target's depth; a target at the muzzle gives no direction.
TEST_F(GunShotTest, AShotAimedAtAnActorFliesItsRangeTowardsItAtItsDepth)
{
    const struct
    {
        Vec3d target;
        Vec3d end;
    } cases[] = {
        {Vec3d(4.0f, 5.0f, 1.5f), Vec3d(31.0f, 41.0f, 1.5f)},
        {Vec3d(1.0f, 1.0f, -2.0f), Vec3d(1.0f, 1.0f, -2.0f)},
    };
    for (const auto& c : cases)
    {
        LKF_GunShot* s = shot(Vec3d(1.0f, 1.0f, 0.0f), 3.0f);
        const Actor* target = placed("target", c.target);
        s->fire(target, false, Vec3d::Zero());
        EXPECT_FALSE(s->willSpawnImpact());
        EXPECT_NEAR(s->getTargetPos().x, c.end.x, 1e-4f);
        EXPECT_NEAR(s->getTargetPos().y, c.end.y, 1e-4f);
        EXPECT_FLOAT_EQ(s->getTargetPos().z, c.end.z);
    }
}

// A shot that reaches its end exactly on a frame arrives there; it does not
// hang at the end point waiting for a direction.
TEST_F(GunShotTest, AShotLandingExactlyOnItsEndPointArrives)
{
    LKF_GunShot* s = shot(Vec3d(0.0f, 0.0f, 0.0f));
    s->fire(nullptr, true, Vec3d(2.0f, 0.0f, 0.0f));
    s->Update(0.1f);
    EXPECT_EQ(s->getActor()->getPos(), Vec3d(2.0f, 0.0f, 0.0f));
    s->Update(0.1f);
    EXPECT_TRUE(s->hasArrived());

    LKF_GunShot* still = shot(Vec3d(5.0f, 0.0f, 0.0f));
    still->fire(nullptr, true, Vec3d(5.0f, 0.0f, 0.0f));
    still->Update(0.1f);
    EXPECT_TRUE(still->hasArrived()) << "fired at its own place";
}

TEST_F(GunShotTest, TheRayHitsTheFirstGroundItMeetsAndTheImpactWaitsForItsEffects)
{
    Actor* wall = placed("wall", Vec3d(10.0f, 0.0f, 0.0f));
    Actor* farWall = placed("farWall", Vec3d(20.0f, 0.0f, 0.0f));
    ground({Vec2d(20.0f, -5.0f), Vec2d(20.0f, 5.0f)}, farWall);
    ground({Vec2d(10.0f, -5.0f), Vec2d(10.0f, 5.0f)}, wall);
    HitRecorder& wallHits = hitsOf(wall);
    HitRecorder& farHits = hitsOf(farWall);

    LKF_GunShot* s = shot(Vec3d(0.0f, 1.0f, 0.0f), 0.0f, "actors/impact.act");
    s->m_hitType = HitType::impact;
    s->fire(nullptr, false, Vec3d::Zero());
    EXPECT_TRUE(s->willSpawnImpact());
    EXPECT_NEAR(s->getTargetPos().x, 10.0f, 1e-4f);
    EXPECT_NEAR(s->getTargetPos().y, 1.0f, 1e-4f);
    ASSERT_EQ(wallHits.hits.size(), 1u) << "hit at once by the ray";
    EXPECT_EQ(wallHits.hits[0].type, HitType::impact);
    EXPECT_EQ(wallHits.hits[0].sender, s->getActor()->getRef());
    EXPECT_EQ(wallHits.hits[0].direction, Vec2d(0.0f, 0.0f));
    EXPECT_NEAR(wallHits.hits[0].origin.x, 10.0f, 1e-4f);
    EXPECT_TRUE(wallHits.hits[0].avoidable && wallHits.hits[0].sameDepthOnly);
    EXPECT_TRUE(farHits.hits.empty());

    flyUntilArrived(s);
    const std::vector<Actor*> impacts = pools().spawnedOf("impact");
    ASSERT_EQ(impacts.size(), 1u);
    ASSERT_EQ(s->getImpactActors().size(), 1u);
    EXPECT_EQ(impacts[0]->getScene(), &m_scene) << "placed by the spawner";
    EXPECT_NEAR(impacts[0]->getPos().x, 10.0f, 1e-4f);

    // The impact loads, becomes active, then its effects end.
    s->Update(0.1f);
    EXPECT_FALSE(destroyed(s)) << "the impact is still loading";
    impacts[0]->setStatusBits(Pickable::Status_Finalized, true);
    s->Update(0.1f);
    EXPECT_FALSE(destroyed(s)) << "the impact is not active yet";
    impacts[0]->setStatusBits(Pickable::Status_Active, true);
    s->Update(0.1f);
    EXPECT_TRUE(destroyed(s));
}

TEST_F(GunShotTest, ItemsThatAreNotShootableAreNeverHit)
{
    auto* crate = addItem<LKF_InteractiveGenComponent>(10.0f, 0.0f, 26);
    crate->setShootable(false);
    ground({Vec2d(10.0f, -5.0f), Vec2d(10.0f, 5.0f)}, crate->getActor());
    HitRecorder& crateHits = hitsOf(crate->getActor());
    LKF_GunShot* s = shot(Vec3d(0.0f, 0.0f, 0.0f));
    s->fire(nullptr, false, Vec3d::Zero());
    EXPECT_NEAR(s->getTargetPos().x, 10.0f, 1e-4f) << "it still stops the shot";
    phantom(crate->getActor());
    flyUntilArrived(s);
    EXPECT_TRUE(crateHits.hits.empty());
}

// On arrival a strip along the path is tested: the first cover takes the
// hit alone; without one, every shootable actor on it is hit once.
TEST_F(GunShotTest, TheFirstCoverOnThePathStopsTheShot)
{
    const struct
    {
        bool withCover;
        size_t soldierHits;
        size_t coverHits;
    } cases[] = {{true, 0, 1}, {false, 1, 1}};
    for (const auto& c : cases)
    {
        Actor* soldier = placed("soldier", Vec3d(4.0f, 0.0f, 0.0f));
        Actor* cover = placed("cover", Vec3d(7.0f, 0.0f, 0.0f));
        if (c.withCover)
            add<LKF_Cover>(cover);
        auto* crate = addItem<LKF_InteractiveGenComponent>(2.0f, 0.0f, 26);
        crate->setShootable(false);
        Actor* aside = placed("aside", Vec3d(5.0f, 3.0f, 0.0f));
        phantom(soldier);
        phantom(soldier); // two phantoms, one hit
        phantom(cover);
        phantom(crate->getActor());
        phantom(aside);
        for (Actor* a : {soldier, cover, crate->getActor(), aside})
            hitsOf(a);
        LKF_GunShot* s = shot(Vec3d(0.0f, 0.0f, 0.0f));
        phantom(s->getActor());
        HitRecorder& own = hitsOf(s->getActor());
        s->m_hitType = HitType::impact;
        s->fire(nullptr, true, Vec3d(10.0f, 0.0f, 0.0f));
        flyUntilArrived(s);
        EXPECT_EQ(hitsOf(soldier).hits.size(), c.soldierHits) << c.withCover;
        EXPECT_EQ(hitsOf(cover).hits.size(), c.coverHits) << c.withCover;
        EXPECT_TRUE(hitsOf(crate->getActor()).hits.empty());
        EXPECT_TRUE(hitsOf(aside).hits.empty()) << "off the strip";
        EXPECT_TRUE(own.hits.empty());
        for (PhysPhantom* p : m_phantoms)
        {
            m_physics->removePhantom(p);
            m_physics->deallocPhantom(p);
        }
        m_phantoms.clear();
    }
}

TEST_F(GunShotTest, AShotThatChangedDepthTestsOnlyASquareAtItsEnd)
{
    Actor* onPath = placed("onPath", Vec3d(5.0f, 0.0f, 1.0f));
    Actor* atEnd = placed("atEnd", Vec3d(10.6f, 0.3f, 1.0f));
    phantom(onPath);
    phantom(atEnd);
    HitRecorder& onPathHits = hitsOf(onPath);
    HitRecorder& atEndHits = hitsOf(atEnd);
    LKF_GunShot* s = shot(Vec3d(0.0f, 0.0f, 0.0f));
    s->fire(nullptr, true, Vec3d(10.0f, 0.0f, 1.0f));
    flyUntilArrived(s);
    EXPECT_TRUE(onPathHits.hits.empty());
    EXPECT_EQ(atEndHits.hits.size(), 1u);
}

TEST_F(GunShotTest, OnlyAnOnSignalOrAnActivatingTriggerFiresTheShot)
{
    LKF_GunShot* s = shot(Vec3d(0.0f, 0.0f, 0.0f));
    EventGeneric other;
    other.setId(StringID("OFF"));
    s->getActor()->onEvent(&other);
    EventTrigger quiet;
    quiet.setActivated(false);
    s->getActor()->onEvent(&quiet);
    EXPECT_FALSE(s->isFlying());
    EventGeneric on;
    on.setId(StringID("ON"));
    s->getActor()->onEvent(&on);
    EXPECT_TRUE(s->isFlying());

    LKF_GunShot* t = shot(Vec3d(0.0f, 5.0f, 0.0f));
    EventTrigger trigger;
    trigger.setActivated(true);
    t->getActor()->onEvent(&trigger);
    EXPECT_TRUE(t->isFlying());
}
} // namespace
