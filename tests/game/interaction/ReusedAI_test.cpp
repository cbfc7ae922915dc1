// The reused AI base on a ground polyline: the punches and bounces its edge
// materials give every update, the soft-collision query, the checkpoint
// revive, the remembered attacker, and the fixed AI's one behaviour.

#include "CombatWorld.h"

#include "QD2/gameplay_2/AI/Misc/QD2_AIComponent.h"
#include "QD2/gameplay_2/AI/Misc/QD2_FixedAIComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Behaviors/AIPlayActionsBehavior.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace ZOR
{
namespace
{
using namespace ZOR::CombatWorldTest;

// The punches and bounces an actor receives.
struct ReusedAIStimRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(PunchStim::GetClassCRCStatic()))
            punches.push_back(*static_cast<const PunchStim*>(event));
        else if (event->IsClassCRC(BounceStim::GetClassCRCStatic()))
            bounces.push_back(*static_cast<const BounceStim*>(event));
    }
    std::vector<PunchStim> punches;
    std::vector<BounceStim> bounces;
};

class ReusedAITest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        registerItemEvents<PunchStim, BounceStim, QD2_EventQueryAIData, EventDetach, QD2_EventSpawnReward>();
    }

    // An AI of faction 3 stuck to the first edge of a ground line running
    // left to right, owned by another actor, whose material is the given one.
    QD2_AIComponent* aiOnGround(const QD2_GameMaterial_Template& material, QD2_AIComponent_Template& tpl)
    {
        tpl.m_faction = 3;
        Actor* owner = placed("ground", Vec3d(0.0f, 0.0f, 0.0f));
        m_ground = ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)}, owner);
        m_ground->getEdgeAt(0).m_gameMaterialCache = &material;
        m_owner = owner;
        Actor* actor = placed("ai", Vec3d(0.0f, 0.0f, 0.0f));
        auto* stick = add<StickToPolylinePhysComponent>(actor, &m_stickTemplate);
        auto* ai = add<QD2_AIComponent>(actor, &tpl);
        stick->onActorLoaded(Pickable::HotReloadType());
        ai->onActorLoaded(Pickable::HotReloadType());
        stick->setStickedEdge(m_ground, 0);
        actor->registerEvent(PunchStim::GetClassCRCStatic(), &m_stims);
        actor->registerEvent(BounceStim::GetClassCRCStatic(), &m_stims);
        m_destroyOnExit.push_back(ai);
        return ai;
    }

    // Templates and materials outlive the components made from them.
    QD2_AIComponent_Template& aiTemplate() { return m_templates.emplace_back(); }
    QD2_GameMaterial_Template& material() { return m_materials.emplace_back(); }

    std::deque<QD2_AIComponent_Template> m_templates;
    std::deque<QD2_GameMaterial_Template> m_materials;
    std::deque<QD2_FixedAIComponent_Template> m_fixedTemplates;
    std::deque<PhantomComponent_Template> m_phantomTemplates;
    AIPlayActionsBehavior_Template m_otherBehavior;
    StickToPolylinePhysComponent_Template m_stickTemplate;
    ReusedAIStimRecorder m_stims;
    PolyLine* m_ground = nullptr;
    Actor* m_owner = nullptr;
};

TEST_F(ReusedAITest, TheEdgeMaterialUnderTheActorActsEveryUpdate)
{
    struct Case
    {
        const char* what;
        u32 hitLevel;
        bool bounceSurface;
        bool ignoreHarmful;
        bool punches;
        i32 punchType;
        u32 faction;
        bool bounces;
    };
    const Case cases[] = {
        {"harmful", 2, false, false, true, PunchType_HurtingGround, 3u, false},
        {"harmful bounce", 2, true, false, true, PunchType_HurtingBounce, 5u, false},
        {"harmful, ignored", 2, false, true, false, 0, 0u, false},
        {"bounce only", 0, true, false, false, 0, 0u, true},
        {"plain", 0, false, false, false, 0, 0u, false},
    };
    for (const Case& c : cases)
    {
        m_stims = ReusedAIStimRecorder();
        QD2_GameMaterial_Template& material = this->material();
        material.setHitLevel(c.hitLevel);
        material.setBounceSurface(c.bounceSurface);
        QD2_AIComponent_Template& tpl = aiTemplate();
        tpl.m_ignoreHarmfulMaterials = c.ignoreHarmful;
        QD2_AIComponent* ai = aiOnGround(material, tpl);
        const PolyLineEdge& edge = m_ground->getEdgeAt(0);
        EXPECT_EQ(ai->processMaterial(m_ground, &edge, &material), c.punches) << c.what;
        m_stims = ReusedAIStimRecorder();
        for (int i = 0; i < 3; ++i)
            ai->Update(0.1f);

        ASSERT_EQ(m_stims.punches.size(), c.punches ? 3u : 0u) << c.what;
        ASSERT_EQ(m_stims.bounces.size(), c.bounces ? 3u : 0u) << c.what;
        for (const PunchStim& punch : m_stims.punches)
        {
            EXPECT_EQ(punch.getHitLevel(), 2u) << c.what;
            EXPECT_EQ(punch.getPunchType(), c.punchType) << c.what;
            EXPECT_EQ(punch.getFaction(), c.faction) << c.what;
            EXPECT_EQ(punch.getSender(), m_owner->getRef()) << c.what;
            EXPECT_NEAR(punch.getDirection().x, 0.0f, 1e-6f) << c.what;
            EXPECT_NEAR(punch.getDirection().y, 1.0f, 1e-6f) << c.what;
        }
        for (const BounceStim& bounce : m_stims.bounces)
        {
            EXPECT_EQ(bounce.getBounceType(), BounceType_Surface);
            EXPECT_NEAR(bounce.getDirection().y, 1.0f, 1e-6f);
            EXPECT_FALSE(bounce.getOption());
        }
    }
}

// With checkTouchingMaterials, the edges against the actor's phantom box
// (2 x 2 around it) hurt as well: only those with a hitLevel, and only when
// the edge stood on has not punched already.
TEST_F(ReusedAITest, EdgesTouchingThePhantomHurtUnlessTheGroundAlreadyPunched)
{
    struct Case
    {
        const char* what;
        u32 groundLevel; // the ground is a bounce surface
        bool checkTouching;
        u32 punchLevel; // 0: no punch
    };
    const Case cases[] = {
        {"bounce under, harmful wall", 0, true, 3},
        {"harmful under: the wall is not looked at", 2, true, 2},
        {"touching edges not asked for", 0, false, 0},
    };
    for (const Case& c : cases)
    {
        QD2_GameMaterial_Template& under = material();
        under.setBounceSurface(true);
        under.setHitLevel(c.groundLevel);
        QD2_GameMaterial_Template& harmful = material();
        harmful.setHitLevel(3);
        QD2_AIComponent_Template& tpl = aiTemplate();
        tpl.m_faction = 3;
        tpl.m_checkTouchingMaterials = c.checkTouching;
        // The phantom must be on the actor before the AI takes it.
        PhantomComponent_Template& phantomTpl = m_phantomTemplates.emplace_back();
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(1.0f, 1.0f));
        phantomTpl.m_factoryShape = box;
        Actor* owner = placed("ground", Vec3d(0.0f, 0.0f, 0.0f));
        m_ground = ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)}, owner);
        m_ground->getEdgeAt(0).m_gameMaterialCache = &under;
        // A wall running up through the box, owned by nobody: its left
        // normal is (-1, 0).
        PolyLine* wall = ground({Vec2d(0.5f, -3.0f), Vec2d(0.5f, 3.0f)});
        wall->getEdgeAt(0).m_gameMaterialCache = &harmful;
        Actor* actor = placed("ai", Vec3d(0.0f, 0.0f, 0.0f));
        auto* phantom = add<PhantomComponent>(actor, &phantomTpl);
        auto* stick = add<StickToPolylinePhysComponent>(actor, &m_stickTemplate);
        auto* ai = add<QD2_AIComponent>(actor, &tpl);
        phantom->onActorLoaded(Pickable::HotReloadType());
        stick->onActorLoaded(Pickable::HotReloadType());
        ai->onActorLoaded(Pickable::HotReloadType());
        stick->setStickedEdge(m_ground, 0);
        m_stims = ReusedAIStimRecorder();
        actor->registerEvent(PunchStim::GetClassCRCStatic(), &m_stims);
        actor->registerEvent(BounceStim::GetClassCRCStatic(), &m_stims);
        m_destroyOnExit.push_back(ai);
        m_destroyOnExit.push_back(phantom);

        ai->Update(0.1f);
        ai->Update(0.1f);
        ASSERT_EQ(m_stims.punches.size(), c.punchLevel != 0 ? 2u : 0u) << c.what;
        EXPECT_EQ(m_stims.bounces.size(), c.groundLevel == 0 ? 2u : 0u) << c.what;
        for (const PunchStim& punch : m_stims.punches)
        {
            EXPECT_EQ(punch.getHitLevel(), c.punchLevel) << c.what;
            const bool fromWall = c.groundLevel == 0;
            EXPECT_EQ(punch.getPunchType(), fromWall ? PunchType_HurtingGround : PunchType_HurtingBounce) << c.what;
            EXPECT_EQ(punch.getFaction(), fromWall ? 3u : 5u) << c.what;
            EXPECT_EQ(punch.getSender(), fromWall ? actor->getRef() : owner->getRef()) << c.what;
            EXPECT_NEAR(punch.getDirection().x, fromWall ? -1.0f : 0.0f, 1e-6f) << c.what;
            EXPECT_NEAR(punch.getDirection().y, fromWall ? 0.0f : 1.0f, 1e-6f) << c.what;
        }
    }
}

TEST_F(ReusedAITest, WithoutAnOwnerTheActorStrikesItself)
{
    QD2_GameMaterial_Template& material = this->material();
    material.setHitLevel(1);
    QD2_AIComponent_Template& tpl = aiTemplate();
    QD2_AIComponent* ai = aiOnGround(material, tpl);
    m_ground->setOwnerActorRef(ActorRef());
    ai->Update(0.1f);
    ASSERT_EQ(m_stims.punches.size(), 1u);
    EXPECT_EQ(m_stims.punches[0].getSender(), ai->getActor()->getRef());
}

TEST_F(ReusedAITest, DetachUnsticksTheActorFromItsEdge)
{
    QD2_GameMaterial_Template& harmful = material();
    harmful.setHitLevel(1);
    QD2_AIComponent* ai = aiOnGround(harmful, aiTemplate());
    ASSERT_EQ(ai->getStickComponent()->getStickedEdgeIndex(), 0u);
    EventDetach detach;
    ai->getActor()->onEvent(&detach);
    EXPECT_EQ(ai->getStickComponent()->getStickedEdgeIndex(), AIUtils::NoEdge);
    ai->Update(0.1f); // nothing under it any more
    EXPECT_TRUE(m_stims.punches.empty());
}

TEST_F(ReusedAITest, SoftCollisionRadiusFollowsTheVerticalScale)
{
    Actor* actor = placed("ai", Vec3d(0.0f, 0.0f, 0.0f));
    actor->setScale(Vec2d(1.0f, 2.0f));
    QD2_AIComponent_Template& tpl = aiTemplate();
    tpl.m_softCollisionRadius = 0.5f;
    auto* ai = add<QD2_AIComponent>(actor, &tpl);
    ai->onActorLoaded(Pickable::HotReloadType());
    m_destroyOnExit.push_back(ai);
    QD2_EventQueryAIData query;
    actor->onEvent(&query);
    EXPECT_FLOAT_EQ(query.getSoftCollisionRadius(), 1.0f);
}

TEST_F(ReusedAITest, CheckpointLoadRevivesOrStopsTheDead)
{
    struct Case
    {
        bool revive;
        bool keep;
        i32 health;
        i32 healthAfter;
        bool runningAfter;
    };
    const Case cases[] = {
        {true, false, 0, 100, true},  // revived
        {false, false, 0, 0, false},  // dead stays dead and stops
        {false, false, 40, 40, true}, // a live one is not touched
        {true, true, 0, 0, true},     // kept as it is
    };
    for (const Case& c : cases)
    {
        Actor* actor = placed("ai", Vec3d(0.0f, 0.0f, 0.0f));
        QD2_AIComponent_Template& tpl = aiTemplate();
        tpl.m_reviveOnCheckpoint = c.revive;
        tpl.m_keepStateOnCheckpoint = c.keep;
        auto* ai = add<QD2_AIComponent>(actor, &tpl);
        ai->onActorLoaded(Pickable::HotReloadType());
        m_destroyOnExit.push_back(ai);
        ai->setHealth(c.health);
        actor->setIsRunning(true);
        ai->onCheckpointLoaded();
        EXPECT_EQ(ai->getHealth(), c.healthAfter) << c.revive << c.keep << c.health;
        EXPECT_EQ(actor->isRunning(), c.runningAfter) << c.revive << c.keep << c.health;
    }
}

TEST_F(ReusedAITest, AHitRemembersTheOriginalSenderAndItsPunchType)
{
    Actor* actor = placed("ai", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* thrower = placed("thrower", Vec3d(1.0f, 0.0f, 0.0f));
    Actor* rock = placed("rock", Vec3d(1.0f, 0.0f, 0.0f));
    QD2_AIComponent_Template& tpl = aiTemplate();
    auto* ai = add<QD2_AIComponent>(actor, &tpl);
    ai->onActorLoaded(Pickable::HotReloadType());
    m_destroyOnExit.push_back(ai);

    PunchStim punch;
    punch.setSender(rock->getRef());
    punch.setHitSource(thrower->getRef());
    punch.setHitLevel(1);
    punch.setPunchType(PunchType_Type3);
    ai->receiveHit(&punch, true, 0);
    EXPECT_EQ(ai->getLastRecordedAttacker(), thrower->getRef());
    EXPECT_EQ(ai->getLastPunchType(), PunchType_Type3);
    EXPECT_EQ(ai->getHealth(), 75);

    HitStim plain;
    plain.setSender(rock->getRef());
    ai->receiveHit(&plain, true, 0);
    EXPECT_EQ(ai->getLastRecordedAttacker(), rock->getRef());
    EXPECT_EQ(ai->getLastPunchType(), -1);

    ai->setHitsDisabled(true);
    ai->receiveHit(&punch, true, 0);
    EXPECT_EQ(ai->getHealth(), 70);
}

TEST_F(ReusedAITest, TheRewardGoesOnceToTheFirstKnownAttackerAndAgainAfterARevive)
{
    Actor* actor = placed("ai", Vec3d(4.0f, 2.0f, 0.0f));
    Actor* thrower = placed("thrower", Vec3d(1.0f, 0.0f, 0.0f));
    QD2_AIComponent_Template& tpl = aiTemplate();
    tpl.m_spawnReward = new QD2_EventSpawnReward();
    tpl.m_spawnReward->setCount(3);
    auto* ai = add<QD2_AIComponent>(actor, &tpl);
    ai->onActorLoaded(Pickable::HotReloadType());
    m_destroyOnExit.push_back(ai);
    ASSERT_NE(ai->getRewardEvent(), nullptr);
    EXPECT_NE(ai->getRewardEvent(), tpl.m_spawnReward);
    EXPECT_EQ(ai->getRewardEvent()->getCount(), 3u);

    HitStim anonymous;
    ai->receiveHit(&anonymous, true, 0);
    EXPECT_FALSE(ai->isRewardGiven()); // no known attacker: not used up

    HitStim hit;
    hit.setSender(thrower->getRef());
    hit.setDirection(Vec2d(1.0f, 0.0f));
    ai->receiveHit(&hit, true, 0);
    ASSERT_TRUE(ai->isRewardGiven());
    EXPECT_EQ(ai->getRewardEvent()->getReceiver(), thrower->getRef());
    EXPECT_FLOAT_EQ(ai->getRewardEvent()->getPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(ai->getRewardEvent()->getPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(ai->getRewardEvent()->getDirection().x, 1.0f);

    ai->onCheckpointLoaded();
    EXPECT_FALSE(ai->isRewardGiven());
    ai->receiveHit(&hit, true, 0);
    EXPECT_TRUE(ai->isRewardGiven());
}

TEST_F(ReusedAITest, FixedAIKeepsItsBehaviourAcrossCheckpoints)
{
    {
        Actor* actor = placed("fixed", Vec3d(0.0f, 0.0f, 0.0f));
        auto* ai = add<QD2_FixedAIComponent>(actor, &m_fixedTemplates.emplace_back());
        ai->onActorLoaded(Pickable::HotReloadType());
        m_destroyOnExit.push_back(ai);
        EXPECT_EQ(ai->getFixedBehavior(), nullptr);
        EXPECT_EQ(ai->getCurrentBehavior(), nullptr);
        ai->onCheckpointLoaded();
        EXPECT_EQ(ai->getCurrentBehavior(), nullptr);
    }
    {
        Actor* actor = placed("fixed", Vec3d(0.0f, 0.0f, 0.0f));
        QD2_FixedAIComponent_Template& tpl = m_fixedTemplates.emplace_back();
        tpl.m_behavior = new AIPlayActionsBehavior_Template();
        auto* ai = add<QD2_FixedAIComponent>(actor, &tpl);
        ai->onActorLoaded(Pickable::HotReloadType());
        m_destroyOnExit.push_back(ai);
        ASSERT_NE(ai->getFixedBehavior(), nullptr);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getFixedBehavior());
        AIBehavior* external = ai->createAndAddAiBehaviorExtern(&m_otherBehavior);
        ASSERT_NE(external, nullptr);
        ai->setBehavior(external, false);
        ASSERT_EQ(ai->getCurrentBehavior(), external);
        ai->onCheckpointLoaded();
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getFixedBehavior());
    }
}
} // namespace
} // namespace ZOR
