// The reactive character variants: the animal that drops its rider and
// flees, the boss walk's direction animations, the plane that falls and
// crashes.

#include "ReactiveWorld.h"

#include "LKF/NPC/LKF_Actor_Rea_Animals.h"
#include "LKF/NPC/LKF_Actor_Rea_Boss.h"
#include "LKF/NPC/LKF_Actor_Rea_Plane.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>
#include <string>

using namespace ZOR;
using namespace ZOR::ReactiveWorldTest;

namespace
{
using ReactiveVariantTest = ReactiveWorld;

TEST_F(ReactiveVariantTest, AHitAnimalDropsItsRiderAndFleesToItsExit)
{
    const struct
    {
        bool hitPlay;
        bool exits;
        bool disappears;
    } cases[] = {{false, true, false}, {true, true, true}, {false, false, false}};
    LKF_Actor_Rea_Animals_Template tpl;
    tpl.m_defaultHitAnim = StringID("KICK");
    u32 index = 0;
    for (const auto& c : cases)
    {
        const std::string suffix = std::to_string(index++);
        Actor* animalActor = addActor(("animal" + suffix).c_str(), Vec3d(0.0f, 0.0f, 0.0f));
        add<LinkComponent>(animalActor);
        auto* animal = add<LKF_Actor_Rea_Animals>(animalActor, &tpl);
        m_destroyOnExit.push_back(animal);
        animal->m_hittable = true;
        LKF_NavigationNode* home =
            node(("home" + suffix).c_str(), Vec3d(0.0f, 0.0f, 0.0f), LKF_NavigationNode::WaitForTime);
        link(animalActor, home->GetActor());
        Actor* rider = addActor(("rider" + suffix).c_str(), Vec3d(0.0f, 1.0f, 0.0f));
        auto* riderPhys = add<StickToPolylinePhysComponent>(rider);
        link(animalActor, rider, {{"ATTACH", "1"}});
        Actor* exit1 = addActor(("exit1" + suffix).c_str(), Vec3d(4.0f, 0.0f, 0.0f));
        Actor* exit2 = addActor(("exit2" + suffix).c_str(), Vec3d(-4.0f, 0.0f, 0.0f));
        if (c.exits)
        {
            LinkComponent* links = animalActor->GetComponent<LinkComponent>();
            LinkComponent::TagValue tag;
            tag.m_value = String8("1");
            tag.m_tag = StringID(LKF_Actor_Rea_Animals::ExitTag1);
            links->addChild(ObjectPath(exit1->getUserFriendly())).addTag(tag);
            tag.m_tag = StringID(LKF_Actor_Rea_Animals::ExitTag2);
            links->addChild(ObjectPath(exit2->getUserFriendly())).addTag(tag);
        }
        m_nodes = {home};
        start(animal);
        ASSERT_EQ(animal->getRider(), rider) << suffix;
        EXPECT_TRUE(riderPhys->getDisabled());
        // Carried, the rider still runs: a paused one could not fall later.
        EXPECT_TRUE(rider->isRunning());

        LKF_EventActorRea_HitPlay play;
        play.setAlternateHit(c.hitPlay);
        animalActor->onEvent(&play);
        Actor* hitter = addActor(("hitter" + suffix).c_str(), Vec3d(1.0f, 0.0f, 0.0f));
        LKF_EventHit hit;
        hit.setHitType(HitType::impact);
        hit.setSender(hitter->getRef());
        animalActor->onEvent(&hit);
        EXPECT_EQ(animal->getState(), u32(LKF_Actor_Rea::State_Hit)) << suffix;
        EXPECT_TRUE(animal->isRiderReleased());
        EXPECT_FALSE(riderPhys->getDisabled()) << "the rider falls";

        for (u32 frame = 0; frame < 100 && animal->getState() == LKF_Actor_Rea::State_Hit && animalActor->isEnabled();
             ++frame)
            animal->Update(0.1f);
        if (c.disappears)
        {
            EXPECT_FALSE(animalActor->isEnabled()) << suffix;
            EXPECT_LT(std::fabs(animalActor->getPos().x - exit2->getPos().x), 0.71f);
            continue;
        }
        EXPECT_EQ(animal->getState(), u32(LKF_Actor_Rea::State_AtNode)) << suffix;
        EXPECT_FALSE(animal->isFleeing());
        EXPECT_LT(std::fabs(animalActor->getPos().x), 0.1f) << "back where it was hit";
        EXPECT_EQ(riderPhys->getDisabled(), c.exits) << "after the flight the rider rides again";
    }
    EXPECT_EQ(m_signs.classes.size(), 3u) << "a sign for each hit, without a duration too";
}

TEST_F(ReactiveVariantTest, TheBossWalkAnimationFollowsTheDirectionBetweenItsNodes)
{
    LKF_Actor_Rea_Boss boss;
    boss.m_moveAnimLeft = StringID("LEFT");
    boss.m_moveAnimRight = StringID("RIGHT");
    boss.m_moveAnimDepthUp = StringID("UP");
    boss.m_moveAnimDepthDown = StringID("DOWN");
    LKF_NavigationNode* from = node("from", Vec3d(0.0f, 0.0f, 0.0f));
    const struct
    {
        Vec3d to;
        const char* anim;
    } cases[] = {
        {Vec3d(2.0f, 5.0f, 0.5f), "RIGHT"}, {Vec3d(-2.0f, 0.0f, -0.5f), "LEFT"}, {Vec3d(0.0f, 3.0f, 0.2f), nullptr},
        {Vec3d(2.0f, 0.0f, 0.6f), "UP"},    {Vec3d(-2.0f, 0.0f, -0.6f), "DOWN"},
    };
    LKF_NavigationNode* to = node("to", Vec3d(0.0f, 0.0f, 0.0f));
    for (const auto& c : cases)
    {
        to->GetActor()->setPos(c.to);
        EXPECT_EQ(boss.getWalkAnim(from, to), c.anim != nullptr ? StringID(c.anim) : StringID()) << c.to.x;
    }
}

TEST_F(ReactiveVariantTest, AHitPlaneCrashesInTheFrameItFallsBelowItsCrashHeight)
{
    LKF_Actor_Rea_Plane_Template tpl;
    tpl.m_defaultHitAnim = StringID("HIT");
    for (const f32 height : {0.0f, -7.0f})
    {
        const std::string suffix = std::to_string(i32(height));
        LKF_NavigationNode* sky =
            node(("sky" + suffix).c_str(), Vec3d(0.0f, height, 2.0f), LKF_NavigationNode::WaitForTime);
        m_nodes = {sky};
        Actor* planeActor = addActor(("plane" + suffix).c_str(), Vec3d(0.0f, height, 2.0f));
        add<LinkComponent>(planeActor);
        auto* plane = add<LKF_Actor_Rea_Plane>(planeActor, &tpl);
        auto* phys = add<StickToPolylinePhysComponent>(planeActor);
        m_destroyOnExit.push_back(plane);
        plane->m_hittable = true;
        link(planeActor, sky->GetActor());
        start(plane);
        EXPECT_TRUE(phys->getDisabled());

        Actor* hitter = addActor(("gun" + suffix).c_str(), Vec3d(3.0f, 0.0f, 2.0f));
        LKF_EventHit hit;
        hit.setHitType(HitType::explosion);
        hit.setSender(hitter->getRef());
        planeActor->onEvent(&hit);
        ASSERT_EQ(plane->getState(), u32(LKF_Actor_Rea::State_Hit)) << suffix;
        EXPECT_FALSE(phys->getDisabled());
        EXPECT_EQ(phys->getGravityMultiplier(), LKF_Actor_Rea_Plane::FallPhysicsMultiplier);
        if (height == 0.0f)
        {
            // Half way down: half way into the depth.
            planeActor->setPos(Vec3d(0.0f, -3.5f, 2.0f));
            plane->Update(0.1f);
            EXPECT_FALSE(plane->hasCrashed());
            EXPECT_NEAR(planeActor->getDepth(), 2.0f + 0.5f * (-20.0f - 2.0f), 1e-4f);
            planeActor->setPos(Vec3d(0.0f, -7.01f, planeActor->getDepth()));
        }
        else
            EXPECT_EQ(plane->getFallRatio(), 1.0f) << "hit at the crash height: no fall to divide";
        plane->Update(0.1f);
        EXPECT_TRUE(plane->hasCrashed()) << suffix;
        EXPECT_EQ(plane->getState(), u32(LKF_Actor_Rea::State_Idle));
        EXPECT_TRUE(phys->getDisabled());
        EXPECT_TRUE(std::isfinite(planeActor->getDepth()));
    }
}
} // namespace
