// The geyser column: its two length filters (shares per update, a step of 0
// changes nothing), the template length scaled by the actor, the zero
// length, the state changes its events ask for, the jump query, the falloff
// of its wind area and the flat stim shape of a closed column, the
// platform's game material and the AI registration across depth changes.

#include "ItemWorld.h"
#include "SkeletalRig.h"

#include "QD2/gameplay_4/Misc/QD2_GeyserPlatformAIComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <deque>

namespace ZOR
{
namespace
{
using Geyser = QD2_GeyserPlatformAIComponent;
using GeyserTemplate = QD2_GeyserPlatformAIComponent_Template;

class GeyserPlatformTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        registerItemEvents<QD2_EventQueryCanJumpFromCurrent, QD2_EventQueryWindTunnelInfo,
                           QD2_EventQueryGeyserBehavior>();
    }

    GeyserTemplate& geyserTemplate()
    {
        GeyserTemplate& t = m_templates.emplace_back();
        return t;
    }
    // A column on a new actor at (x, 0) pointing up, loaded.
    Geyser* geyser(GeyserTemplate& t, i32 startOpen, f32 length, Vec2d scale = Vec2d(1.0f, 1.0f))
    {
        t.onTemplateLoaded(false);
        Actor* actor = addActor(0.0f, 0.0f);
        actor->setScale(scale);
        auto* g = add<Geyser>(actor, &t);
        g->m_startOpenOverride = startOpen;
        g->m_length = length;
        g->m_angleOffset = 1.5707964f;
        g->onActorLoaded(Pickable::HotReloadType());
        return g;
    }
    static void send(Geyser* g, Event& event) { g->GetActor()->onEvent(&event); }
    static void genericEvent(Geyser* g, const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        send(g, event);
    }

    std::deque<GeyserTemplate> m_templates;
};

TEST_F(GeyserPlatformTest, TheFiltersMoveByTheirShareEachUpdateWhateverTheStep)
{
    for (const f32 dt : {0.016f, 0.5f})
    {
        GeyserTemplate& t = geyserTemplate();
        Geyser* g = geyser(t, 0, 10.0f);
        EXPECT_EQ(g->getState(), Geyser::Closed);
        EXPECT_FLOAT_EQ(g->getCurrentLength(), 0.0f);
        g->open();
        for (int i = 0; i < 30; ++i)
            g->Update(dt);
        EXPECT_NEAR(g->getTargetFilter(), 5.99f, 0.01f) << dt;
        EXPECT_NEAR(g->getCurrentLength(), 2.38f, 0.01f) << dt;
        EXPECT_NEAR(g->getLengthRatio(), g->getSmoothedLength() / 10.0f, 1e-6f);
        for (int i = 0; i < 30; ++i)
            g->Update(dt);
        EXPECT_NEAR(g->getCurrentLength(), 5.50f, 0.01f) << dt;
        // A step of 0 leaves both filters where they are.
        const f32 target = g->getTargetFilter();
        const f32 smoothed = g->getSmoothedLength();
        g->Update(0.0f);
        EXPECT_FLOAT_EQ(g->getTargetFilter(), target);
        EXPECT_FLOAT_EQ(g->getSmoothedLength(), smoothed);
    }
}

TEST_F(GeyserPlatformTest, TheTemplateLengthScalesWithTheActorOnlyInTheCurrentLength)
{
    struct Case
    {
        bool ignoreScale;
        f32 startLength;
    };
    for (const Case& k : {Case{false, 20.0f}, Case{true, 10.0f}})
    {
        GeyserTemplate& t = geyserTemplate();
        t.m_useTemplateLength = true;
        t.m_ignoreActorScale = k.ignoreScale;
        // The instance length gives way to the template's.
        Geyser* g = geyser(t, 1, 4.0f, Vec2d(2.0f, 2.0f));
        EXPECT_FLOAT_EQ(g->getLength(), 10.0f);
        g->Update(0.1f);
        EXPECT_FLOAT_EQ(g->getSmoothedLength(), 10.0f);
        EXPECT_FLOAT_EQ(g->getCurrentLength(), k.startLength);
    }
}

TEST_F(GeyserPlatformTest, AZeroLengthGivesARatioOfZero)
{
    GeyserTemplate& t = geyserTemplate();
    Geyser* g = geyser(t, 1, 0.0f);
    for (int i = 0; i < 3; ++i)
        g->Update(0.1f);
    EXPECT_FLOAT_EQ(g->getLengthRatio(), 0.0f);
    EXPECT_FLOAT_EQ(g->getCurrentLength(), 0.0f);
}

TEST_F(GeyserPlatformTest, EventsOpenCloseAndToggleTheColumn)
{
    GeyserTemplate& t = geyserTemplate();
    t.m_closeOnTap = true;
    t.m_openToClosedAnim = StringID("slowClose");
    t.m_geyserBehavior = true;
    t.m_windTunnelId = 7;
    Geyser* g = geyser(t, 1, 10.0f);
    EXPECT_EQ(g->getState(), Geyser::Open);

    // A generic close with a slow-closing animation closes slowly; the
    // width shrinks; a trigger then closes at once and another opens.
    genericEvent(g, "close");
    EXPECT_EQ(g->getState(), Geyser::OpenToClosed);
    g->Update(1.0f);
    EXPECT_NEAR(g->getWidthScale(), 0.8f, 1e-6f);
    EventTrigger trigger;
    trigger.setActivated(true);
    send(g, trigger);
    EXPECT_EQ(g->getState(), Geyser::Closed);
    send(g, trigger);
    EXPECT_EQ(g->getState(), Geyser::Open);
    EXPECT_FLOAT_EQ(g->getWidthScale(), 1.0f);

    // A tap closes it for the reopen delay.
    EventDRCTapped tap;
    send(g, tap);
    EXPECT_EQ(g->getState(), Geyser::Closed);
    g->Update(0.3f);
    EXPECT_EQ(g->getState(), Geyser::Closed);
    g->Update(0.3f);
    EXPECT_EQ(g->getState(), Geyser::Open);

    QD2_EventQueryGeyserBehavior behavior;
    send(g, behavior);
    EXPECT_TRUE(behavior.getGeyserBehavior());
    QD2_EventQueryWindTunnelInfo tunnel;
    send(g, tunnel);
    EXPECT_EQ(tunnel.getTunnelValue(), 7u);
}

TEST_F(GeyserPlatformTest, TheJumpQueryAnswersBeyondTheJumpRatioAndRecordsTheUser)
{
    GeyserTemplate& t = geyserTemplate();
    Geyser* g = geyser(t, 1, 8.0f);
    Actor* asker = addActor(0.0f, 5.0f);
    struct Case
    {
        f32 y;
        bool canJump;
    };
    for (const Case& k : {Case{5.0f, true}, Case{3.0f, false}})
    {
        QD2_EventQueryCanJumpFromCurrent query;
        query.setSender(asker->getRef());
        query.setPosition(Vec2d(0.0f, k.y));
        send(g, query);
        EXPECT_EQ(query.getCanJump(), k.canJump) << k.y;
    }
    EXPECT_EQ(g->getUsers().size(), 1u);
    // A closed column answers nothing.
    g->close();
    QD2_EventQueryCanJumpFromCurrent query;
    query.setPosition(Vec2d(0.0f, 7.0f));
    send(g, query);
    EXPECT_FALSE(query.getCanJump());
}

TEST_F(GeyserPlatformTest, TheForceFadesOverItsLastUnitsAndAClosedStimColumnIsFlat)
{
    struct Case
    {
        f32 length;
        f32 falloff;
    };
    for (const Case& k : {Case{8.0f, 0.75f}, Case{1.0f, 0.01f}})
    {
        GeyserTemplate& t = geyserTemplate();
        t.m_forceFadeLength = 2.0f;
        Geyser* g = geyser(t, 1, k.length);
        g->Update(0.1f);
        EXPECT_NEAR(g->getFalloffFraction(), k.falloff, 1e-5f) << k.length;
    }
    GeyserTemplate& t = geyserTemplate();
    t.m_sendStims = true;
    Geyser* g = geyser(t, 0, 8.0f);
    g->Update(0.1f);
    const PhysShapePolygon& shape = g->getStimShape();
    ASSERT_EQ(shape.getVertex().size(), 4u);
    EXPECT_FLOAT_EQ(shape.getVertex()[1].x, shape.getVertex()[0].x);
    EXPECT_FLOAT_EQ(shape.getVertex()[1].y, 1.0f);
    EXPECT_FLOAT_EQ(shape.getVertex()[3].y, -0.5f);
}
TEST_F(GeyserPlatformTest, RegionsFollowTheColumnWithTheirMarginsWhileRegistered)
{
    RegionsManager regions;
    RegionsManager* previous = Singletons::m_this->m_regionsManager;
    Singletons::m_this->m_regionsManager = &regions;
    GeyserTemplate& t = geyserTemplate();
    t.m_baseWidth = 4.0f;
    t.m_topWidth = 2.0f;
    QD2_GeyserPlatformAIComponent_Template::RegionData region;
    region.m_widthMargin = 1.0f;
    region.m_lengthMargin = 0.5f;
    region.m_regionId = StringID("WIND");
    region.m_regionMaterial = Path("materials/wind.gmt");
    t.m_regions.push_back(region);
    // No id: no polyline for it.
    t.m_regions.push_back(QD2_GeyserPlatformAIComponent_Template::RegionData());
    Geyser* g = geyser(t, 1, 8.0f);
    ASSERT_EQ(g->getRegionPolylines().size(), 2u);
    EXPECT_EQ(g->getRegionPolylines()[1], nullptr);
    const PolyLine* line = g->getRegionPolylines()[0];
    ASSERT_NE(line, nullptr);
    g->onBecomeActive();
    EXPECT_TRUE(g->isRegistered());
    EXPECT_EQ(regions.getRegionCount(), 1u);
    g->Update(0.1f);
    // w = max(4, 2) x 0.5 = 2: 3 on each side, 0.5 beyond both ends of the
    // column from (0, 0) up to (0, 8).
    EXPECT_NEAR(line->getPosAt(0).x, -3.0f, 1e-4f);
    EXPECT_NEAR(line->getPosAt(0).y, -0.5f, 1e-4f);
    EXPECT_NEAR(line->getPosAt(1).x, -3.0f, 1e-4f);
    EXPECT_NEAR(line->getPosAt(1).y, 8.5f, 1e-4f);
    EXPECT_NEAR(line->getPosAt(2).x, 3.0f, 1e-4f);
    EXPECT_NEAR(line->getPosAt(3).y, -0.5f, 1e-4f);
    g->onBecomeInactive();
    EXPECT_EQ(regions.getRegionCount(), 0u);
    Singletons::m_this->m_regionsManager = previous;
}
TEST_F(GeyserPlatformTest, TheStripFadesAndTessellatesAlongItsLength)
{
    // Segments: truncated, kept in 1..128; no step keeps the default.
    EXPECT_EQ(Geyser::stripSegmentCount(0.4f, 1.0f), 1u);
    EXPECT_EQ(Geyser::stripSegmentCount(7.9f, 1.0f), 7u);
    EXPECT_EQ(Geyser::stripSegmentCount(500.0f, 1.0f), 128u);
    EXPECT_EQ(Geyser::stripSegmentCount(5.0f, 0.0f), BezierPatchParams::NoSegmentCount);
    f32 in = 0.0f;
    f32 out = 0.0f;
    Geyser::stripFadeFractions(2.0f, 2.0f, 3.0f, in, out);
    EXPECT_FLOAT_EQ(in, 0.5f);
    EXPECT_FLOAT_EQ(out, 0.5f);
    Geyser::stripFadeFractions(2.0f, 2.0f, 8.0f, in, out);
    EXPECT_FLOAT_EQ(in, 0.25f);
    EXPECT_FLOAT_EQ(out, 0.75f);

    // A rising column is drawn more transparent; a closed one not at all.
    GeyserTemplate& t = geyserTemplate();
    Geyser* g = geyser(t, 0, 10.0f);
    BezierPatchFadeParams fade;
    u32 segments = 0;
    EXPECT_FALSE(g->buildStrip(fade, segments));
    g->open();
    for (int i = 0; i < 30; ++i)
        g->Update(0.1f);
    ASSERT_TRUE(g->buildStrip(fade, segments));
    EXPECT_NEAR(fade.m_params.m_startColor.m_a, g->getLengthRatio(), 1e-6f);
    EXPECT_LT(fade.m_params.m_startColor.m_a, 1.0f);
    EXPECT_EQ(segments, Geyser::stripSegmentCount(g->getCurrentLength(), 1.0f));
    EXPECT_FLOAT_EQ(fade.m_startWidth, 1.0f);
    EXPECT_FLOAT_EQ(fade.m_endWidth, 2.0f);
    EXPECT_NEAR(fade.m_params.m_points[3].m_pos.y, g->getCurrentLength(), 1e-4f);
}
TEST_F(GeyserPlatformTest, TheProceduralPlatformRidesTheTopAndItsUsersPressTheColumnDown)
{
    registerItemEvents<EventStickOnPolyline>();
    GeyserTemplate& t = geyserTemplate();
    t.m_proceduralPlatform = true;
    t.m_platformWidth = 1.0f;
    Geyser* g = geyser(t, 1, 8.0f);
    g->Update(0.1f);
    const ProceduralPolyline& platform = g->getPlatform();
    ASSERT_TRUE(platform.isActive());
    ASSERT_GE(platform.getPolyline().getPosCount(), 2u);
    EXPECT_NEAR(platform.getPolyline().getPosAt(0).x, 0.5f, 1e-4f);
    EXPECT_NEAR(platform.getPolyline().getPosAt(0).y, 8.0f, 1e-4f);
    EXPECT_NEAR(platform.getPolyline().getPosAt(1).x, -0.5f, 1e-4f);

    // A user standing on it: the column aims 2 lower.
    Actor* user = addActor(0.0f, 8.0f);
    EventStickOnPolyline stick;
    stick.setSender(user->getRef());
    stick.setPolyline(platform.getPolyline().getRef());
    stick.setIsSticked(true);
    send(g, stick);
    ASSERT_EQ(platform.getUsers().size(), 1u);
    g->Update(0.1f);
    EXPECT_NEAR(g->getTargetFilter(), 8.0f - 0.03f * 2.0f, 1e-4f);

    g->close();
    g->Update(0.1f);
    EXPECT_FALSE(platform.isActive());
}

// A column that moves the animation's platform bone has the actor's
// renderer rebuild the bones every update; one without that bone leaves the
// renderer as it is.
TEST_F(GeyserPlatformTest, APlatformBoneHasTheRendererRebuildTheBones)
{
    for (const bool withBone : {true, false})
    {
        GeyserTemplate& t = geyserTemplate();
        if (withBone)
            t.m_platformBone = StringID("B_Platform");
        t.onTemplateLoaded(false);
        Actor* actor = addActor(0.0f, 0.0f);
        auto* renderer = add<RenderSimpleAnimComponent>(actor);
        add<Geyser>(actor, &t)->onActorLoaded(Pickable::HotReloadType());
        EXPECT_EQ(renderer->getRecomputeBones(), withBone) << withBone;
    }
}

// With a transform bone the wind area starts at the bone, in the actor's
// frame, and points along the bone's angle plus the angle offset.
TEST_F(GeyserPlatformTest, TheWindAreaStartsAtTheTransformBone)
{
    GeyserTemplate& t = geyserTemplate();
    t.m_transformBone = StringID("nozzle");
    t.onTemplateLoaded(false);
    Actor* actor = addActor(3.0f, 1.0f);
    AnimLightComponent_Template animTemplate;
    auto* anim = add<AnimLightComponent>(actor, &animTemplate);
    auto* g = add<Geyser>(actor, &t);
    g->m_startOpenOverride = 1;
    g->m_length = 8.0f;
    g->m_angleOffset = 1.5707964f;
    for (ActorComponent* component : actor->getComponents())
        component->onActorLoaded(Pickable::HotReloadType_None);
    test::SkeletalRig rig{{"root", "nozzle"}};
    test::RigTrackDesc track;
    track.name = "rise";
    track.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
    track.lastFrame = 30;
    rig.addTrack(track);
    rig.attach(*anim);
    anim->setAnim(StringID("rise"));
    anim->Update(0.0f);
    g->onResourceReady();
    g->Update(0.1f);

    const u32 bone = u32(anim->getBoneIndex(StringID("nozzle")));
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    ASSERT_TRUE(anim->getBonePos(bone, bonePos));
    ASSERT_TRUE(anim->getBoneAngle(bone, boneAngle));
    const Vec2d o = bonePos - actor->get2DPos();
    ASSERT_GT(o.norm(), 0.5f) << "the bone is off the actor";
    const f32 angle = boneAngle + 1.5707964f;
    const Vec2d x(std::cos(angle), std::sin(angle));
    const Vec2d y(-x.y, x.x);
    // Half widths: base 1 x 0.5, top 2 x 0.5; the column is 8 long.
    const Vec2d expected[4] = {o + y * 0.5f, o + x * 8.0f + y, o + x * 8.0f - y, o - y * 0.5f};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(g->getAreaPoints()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(g->getAreaPoints()[i].y, expected[i].y, 1e-4f) << i;
    }
}

// The procedural platform's game material is held by the template while it
// lives and its resources load with the actor; a column without a procedural
// platform asks for none.
TEST_F(GeyserPlatformTest, TheProceduralPlatformsGameMaterialLoadsWithTheActor)
{
    struct Materials : GameMaterialManager
    {
        const GameMaterial_Template* loadGameMaterialTemplate(const Path& path) const override
        {
            ++requests;
            return path == Path("materials/vent.gmt") ? &material : nullptr;
        }
        mutable GameMaterial_Template material;
        mutable int requests = 0;
    };
    GameMaterialManager* previous = GameMaterialManager::s_instance;
    Materials materials;
    materials.material.acquireResourceContainer(false);
    GameMaterialManager::s_instance = &materials;

    GeyserTemplate& plain = geyserTemplate();
    plain.m_platformMaterial = Path("materials/vent.gmt");
    geyser(plain, 1, 8.0f);
    EXPECT_EQ(materials.requests, 0);

    GeyserTemplate& t = geyserTemplate();
    t.m_proceduralPlatform = true;
    t.m_platformMaterial = Path("materials/vent.gmt");
    Geyser* g = geyser(t, 1, 8.0f);
    EXPECT_EQ(materials.requests, 1);
    g->onFinalizeLoad();
    ASSERT_NE(materials.material.getResourceContainer(), nullptr);
    EXPECT_TRUE(g->GetActor()->getResourceContainer().hasChild(materials.material.getResourceContainer()));
    EXPECT_EQ(g->getPlatform().getGameMaterial(), StringID(Path("materials/vent.gmt").getStringID()));

    // A material the manager cannot give leaves the platform's edges without
    // one.
    GeyserTemplate& missing = geyserTemplate();
    missing.m_proceduralPlatform = true;
    missing.m_platformMaterial = Path("materials/missing.gmt");
    EXPECT_FALSE(geyser(missing, 1, 8.0f)->getPlatform().getGameMaterial().isValid());

    GameMaterialManager::s_instance = previous;
    materials.material.releaseResourceContainer(false);
}

// A registered column moves to its new depth in the AI manager.
TEST_F(GeyserPlatformTest, ADepthChangeMovesTheRegisteredColumnInTheAIManager)
{
    AIManager::create();
    GeyserTemplate& t = geyserTemplate();
    Geyser* g = geyser(t, 1, 8.0f);
    const ActorRef ref(g->GetActor()->getRef());
    g->onBecomeActive();
    ASSERT_NE(AIManager::s_instance->getAIData(ref, DepthRange(0.0f)), nullptr);
    g->GetActor()->setDepth(2.0f);
    g->onDepthChanged(0.0f, 2.0f); // what the actor tells its components
    EXPECT_EQ(AIManager::s_instance->getAIData(ref, DepthRange(0.0f)), nullptr);
    EXPECT_NE(AIManager::s_instance->getAIData(ref, DepthRange(2.0f)), nullptr);
    g->onBecomeInactive();
    EXPECT_EQ(AIManager::s_instance->getAIData(ref, DepthRange(2.0f)), nullptr);
    AIManager::destroy();
}
} // namespace
} // namespace ZOR
