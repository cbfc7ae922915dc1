// The water perturbation: the enter and exit swim events its water test
// sends to the water's frieze, the noise motion that stays within its
// amplitude, the water influence query answered from the actor's position,
// and the paused start of a linked perturbation.

#include "CombatWorld.h"

#include "QD2/gameplay_5/Components/QD2_WaterPerturbationComponent.h"
#include "core/math/PerlinNoise.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Perturbation = QD2_WaterPerturbationComponent;

// The swim events a frieze receives.
struct SwimRecorder : IEventListener
{
    struct Swim
    {
        ObjectRef swimmer;
        bool entering;
        f32 width;
        f32 speedFactor;
        f32 stringFactor;
        bool queryPosition;
        bool noSplash;
    };
    void onEvent(Event* event) override
    {
        if (const auto* swim = IRTTIObject::SafeDynamicCast<EventSwiming>(event, EventSwiming::GetClassCRCStatic()))
            swims.push_back({swim->getSwimmer(), swim->getEntering(), swim->getFluidParamB(), swim->getFluidParamC(),
                             swim->getFluidParamD(), swim->getFluidFlagA(), swim->getFluidFlagB()});
    }
    std::vector<Swim> swims;
};

class WaterPerturbationTest : public CombatWorldTest::CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        // Friezes listen to the swim events (the event list leaves them out).
        registerItemEvents<EventSwiming>();
        if (Singletons::m_this->m_regionsManager == nullptr)
        {
            m_regions = std::make_unique<RegionsManager>();
            Singletons::m_this->m_regionsManager = m_regions.get();
        }
        if (LinkManager::s_instance == nullptr)
        {
            LinkManager::create();
            m_ownsLinkManager = true;
        }
    }
    void TearDown() override
    {
        // The perturbations leave the water while it still exists.
        for (Actor* actor : m_perturbers)
            destroyActor(actor);
        CombatWorld::TearDown();
        if (m_regions != nullptr)
            Singletons::m_this->m_regionsManager = nullptr;
        m_regions.reset();
        if (m_ownsLinkManager)
            LinkManager::destroy();
    }

    // A square pool owned by a frieze actor, registered as a swim region;
    // its surface runs left to right on top unless reversed.
    Actor* pool(f32 x0, f32 x1, bool reversed = false)
    {
        Actor* frieze = addActor(x0, 0.0f);
        frieze->registerEvent(EventSwiming::GetClassCRCStatic(), &m_swims);
        m_water.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_water.back().get();
        std::vector<Vec2d> points = {Vec2d(x0, 10.0f), Vec2d(x1, 10.0f), Vec2d(x1, 0.0f), Vec2d(x0, 0.0f)};
        if (reversed)
            std::reverse(points.begin(), points.end());
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->setLoop(true);
        line->executeRecomputeData();
        line->setOwnerActor(frieze);
        Singletons::m_this->m_regionsManager->addRegion(line->getRef(), StringID(AIUtils::SwimRegionId),
                                                        DepthRange(0.0f));
        return frieze;
    }
    // Templates outlive the components made from them.
    QD2_WaterPerturbationComponent_Template& perturbTemplate() { return m_templates.emplace_back(); }
    Perturbation* perturber(QD2_WaterPerturbationComponent_Template& t, f32 x, f32 y)
    {
        Actor* actor = addActor(x, y);
        m_perturbers.push_back(actor);
        auto* p = add<Perturbation>(actor, &t);
        p->onActorLoaded(Pickable::HotReloadType());
        return p;
    }
    // Puts the actor at (x, y) as its initial place too.
    static void placeAt(Perturbation* p, f32 x, f32 y)
    {
        p->GetActor()->setPos(Vec3d(x, y, 0.0f));
        p->GetActor()->setBoundWorldInitialPos(Vec3d(x, y, 0.0f), false);
    }

    std::deque<QD2_WaterPerturbationComponent_Template> m_templates;
    SwimRecorder m_swims;
    std::vector<std::unique_ptr<PolyLine>> m_water;
    std::vector<Actor*> m_perturbers;
    std::unique_ptr<RegionsManager> m_regions;
    bool m_ownsLinkManager = false;
};

TEST_F(WaterPerturbationTest, EnteringAndLeavingTheWaterTellTheFriezeOnce)
{
    pool(0.0f, 10.0f);
    QD2_WaterPerturbationComponent_Template& t = perturbTemplate();
    t.m_influenceWidth = 3.0f;
    t.m_speedFactor = 0.5f;
    t.m_stringFactor = 2.0f;
    Perturbation* p = perturber(t, 20.0f, 5.0f);
    placeAt(p, 20.0f, 5.0f);
    p->Update(0.1f);
    EXPECT_FALSE(p->isInWater());
    EXPECT_TRUE(m_swims.swims.empty());
    EXPECT_FLOAT_EQ(p->getTime(), 0.0f);

    placeAt(p, 5.0f, 5.0f);
    for (int i = 0; i < 20; ++i)
    {
        p->Update(0.1f);
        // The wobble stays within its amplitudes around the initial place.
        EXPECT_LT(std::fabs(p->GetActor()->getPos().x - 5.0f), 2.0f);
        EXPECT_LT(std::fabs(p->GetActor()->getPos().y - 5.0f), 1.0f);
    }
    EXPECT_TRUE(p->isInWater());
    EXPECT_NEAR(p->getTime(), 12.0f, 1e-4f);
    ASSERT_EQ(m_swims.swims.size(), 1u);
    const SwimRecorder::Swim& in = m_swims.swims[0];
    EXPECT_TRUE(in.entering);
    EXPECT_EQ(in.swimmer, p->GetActor()->getRef());
    EXPECT_FLOAT_EQ(in.width, 3.0f);
    EXPECT_FLOAT_EQ(in.speedFactor, 0.5f);
    EXPECT_FLOAT_EQ(in.stringFactor, 2.0f);
    EXPECT_FALSE(in.queryPosition);
    EXPECT_FALSE(in.noSplash);
    // The surface above it: the first edge, crossed straight up.
    EXPECT_EQ(p->getEdgeIndex(), 0u);

    placeAt(p, 30.0f, 5.0f);
    p->Update(0.1f);
    EXPECT_FALSE(p->isInWater());
    ASSERT_EQ(m_swims.swims.size(), 2u);
    EXPECT_FALSE(m_swims.swims[1].entering);
    EXPECT_FALSE(m_swims.swims[1].noSplash);
    // Out of water it stays put and its noise time stands still.
    EXPECT_FLOAT_EQ(p->GetActor()->getPos().x, 30.0f);
    p->Update(0.1f);
    EXPECT_EQ(m_swims.swims.size(), 2u);
}

// In water the actor sits at its initial place plus the amplitudes times the
// two noises at the noise time; an update in which either noise reaches its
// amplitude shrinks both offsets by (1 - dt). The noise time gains timeSpeed
// x dt per update.
TEST_F(WaterPerturbationTest, TheNoiseMovesTheActorAroundItsInitialPlace)
{
    // Wide enough for the whole swing.
    pool(-50.0f, 60.0f);
    QD2_WaterPerturbationComponent_Template& t = perturbTemplate();
    // Octaves of growing weight, so that the horizontal noise passes 1.
    t.m_noiseXPersistence = 2.0f;
    t.m_noiseXFrequency = 0.7f;
    t.m_amplitudeX = 2.0f;
    t.m_amplitudeY = 0.5f;
    t.m_timeSpeed = 3.0f;
    Perturbation* p = perturber(t, 5.0f, 5.0f);
    placeAt(p, 5.0f, 5.0f);
    // The same noises, made from the same settings and seed 0.
    PerlinNoise x;
    x.m_frequency = 0.7f;
    x.m_persistence = 2.0f;
    x.PreComputeTranslation();
    PerlinNoise y;
    y.PreComputeTranslation();
    const f32 dt = 0.1f;
    f32 time = 0.0f;
    u32 shrunk = 0;
    for (int i = 0; i < 60; ++i)
    {
        SCOPED_TRACE(i);
        f32 nx = 2.0f * x.Get(time);
        f32 ny = 0.5f * y.Get(time);
        if (std::fabs(nx) >= 2.0f || std::fabs(ny) >= 0.5f)
        {
            nx *= 1.0f - dt;
            ny *= 1.0f - dt;
            ++shrunk;
        }
        p->Update(dt);
        EXPECT_NEAR(p->GetActor()->getPos().x, 5.0f + nx, 1e-4f);
        EXPECT_NEAR(p->GetActor()->getPos().y, 5.0f + ny, 1e-4f);
        time += 3.0f * dt;
        EXPECT_NEAR(p->getTime(), time, 1e-3f);
    }
    EXPECT_GT(shrunk, 0u) << "the noise never reached its amplitude";
    EXPECT_LT(shrunk, 60u);
}

TEST_F(WaterPerturbationTest, MovingFromOnePoolToAnotherLeavesTheFirstBeforeEnteringTheSecond)
{
    Actor* first = pool(0.0f, 10.0f);
    Actor* second = pool(10.0f, 20.0f);
    QD2_WaterPerturbationComponent_Template& t = perturbTemplate();
    // The influence position is asked of the actor; nobody answers, so the
    // actor's own position is used and the actor does not wobble.
    t.m_queryInfluencePosition = true;
    Perturbation* p = perturber(t, 5.0f, 5.0f);
    placeAt(p, 5.0f, 5.0f);
    p->Update(0.1f);
    EXPECT_EQ(p->getProbe(), Vec2d(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(p->GetActor()->getPos().x, 5.0f);
    placeAt(p, 15.0f, 5.0f);
    p->Update(0.1f);
    ASSERT_EQ(m_swims.swims.size(), 3u);
    EXPECT_TRUE(m_swims.swims[0].entering);
    EXPECT_TRUE(m_swims.swims[0].queryPosition);
    EXPECT_FALSE(m_swims.swims[1].entering);
    EXPECT_TRUE(m_swims.swims[2].entering);
    (void)first;
    (void)second;
}

TEST_F(WaterPerturbationTest, ALinkedPerturbationWaitsForItsTrigger)
{
    pool(0.0f, 10.0f);
    QD2_WaterPerturbationComponent_Template& t = perturbTemplate();
    Perturbation* p = perturber(t, 5.0f, 5.0f);
    placeAt(p, 5.0f, 5.0f);
    Actor* parent = addActor(0.0f, 20.0f);
    LinkManager::s_instance->addLink(parent->getRef(), p->GetActor()->getRef());
    p->GetActor()->setIsRunning(true);
    p->Update(0.1f);
    EXPECT_FALSE(p->GetActor()->isRunning());
    EXPECT_TRUE(m_swims.swims.empty());
    EventTrigger trigger;
    trigger.setActivated(true);
    p->GetActor()->onEvent(&trigger);
    EXPECT_TRUE(p->GetActor()->isRunning());
    p->Update(0.1f);
    EXPECT_EQ(m_swims.swims.size(), 1u);
    LinkManager::s_instance->removeChildLinks(parent->getRef());
}
TEST_F(WaterPerturbationTest, TheEffectActorRidesTheSurfaceOnlyAtAKnownEdge)
{
    struct Case
    {
        bool reversed;
        bool placed;
    };
    // A reversed pool has no surface edge above the actor: the edge stays
    // unknown and the effect actor is not placed.
    for (const Case& k : {Case{false, true}, Case{true, false}})
    {
        pool(k.reversed ? 100.0f : 0.0f, k.reversed ? 110.0f : 10.0f, k.reversed);
        QD2_WaterPerturbationComponent_Template& t = perturbTemplate();
        t.m_fxActorPath = Path("fx/splash.act");
        t.m_amplitudeX = 0.0f;
        t.m_amplitudeY = 0.0f;
        const f32 x = k.reversed ? 104.0f : 4.0f;
        Perturbation* p = perturber(t, x, 5.0f);
        placeAt(p, x, 5.0f);
        p->onFinalizeLoad();
        p->Update(0.1f);
        ASSERT_TRUE(p->isInWater()) << k.reversed;
        Actor* fx = p->getFxActor().getActor();
        ASSERT_NE(fx, nullptr) << k.reversed;
        EXPECT_EQ(p->getEdgeIndex() == Perturbation::NoEdge, !k.placed);
        if (k.placed)
        {
            EXPECT_NEAR(fx->getPos().x, 4.0f, 1e-4f);
            EXPECT_NEAR(fx->getPos().y, 10.0f, 1e-4f);
        }
        else
            EXPECT_NE(fx->getPos().y, 10.0f);
        // Out of the water the effect actor goes.
        placeAt(p, x + 50.0f, 5.0f);
        p->Update(0.1f);
        EXPECT_FALSE(p->getFxActor().isValid());
    }
}
} // namespace
} // namespace ZOR
