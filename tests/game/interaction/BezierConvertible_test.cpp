// The convertible bezier branch: sprites laid by pattern repeats (anchored at
// the tip or the root, with a tip stretch), the UV curve that measures the
// branch in repeats, the seeds, the guard on a pattern length that is not
// above 0, and the conversion: a front running tip to root over the
// branch's length at its speed, the sprites it reaches, the polyline's
// material behind it, the stretches of the two looks, the sprites'
// animations, visibility and effects, and the cooked fields.

#include "ArchiveBytes.h"
#include "ItemWorld.h"

#include "../../engine/components/AnimMeshVertexTestSupport.h"
#include "AllocationCounter.h"
#include "FxPlayRecorder.h"
#include "LogLineCapture.h"

#include "QD2/gameplay_3/BezierTree/AI/QD2_ConvertibleBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/Renderers/QD2_MultipassBranchRendererComponent.h"
#include "core/archive/ArchiveMemory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/AnimManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace ConvertibleBranchTest
{
using Convertible = QD2_ConvertibleBranchComponent;
using ConvertibleTemplate = QD2_ConvertibleBranchComponent_Template;
constexpr f32 Eps = 1e-3f;

ConvertibleTemplate::SpriteBone sprite(const char* name, f32 x, f32 y = 0.0f)
{
    ConvertibleTemplate::SpriteBone s;
    s.m_name = StringID(name);
    s.m_position = Vec2d(x, y);
    s.m_axisEnd = Vec2d(0.0f, 1.0f);
    return s;
}

ConvertibleTemplate::ConvertibleElement_Template element(const char* name, f32 probability = 1.0f)
{
    ConvertibleTemplate::ConvertibleElement_Template e;
    e.m_spriteName = StringID(name);
    e.m_idleAnim = StringID("idle");
    e.m_convertAnim = StringID("grow");
    e.m_convertedAnim = StringID("done");
    e.m_probability = probability;
    return e;
}

class ConvertibleBranch : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        Seeder::getSharedSeeder().setSeed(1234);
    }
    void TearDown() override
    {
        for (auto& branch : m_branches)
            branch->onDestroy();
        m_branches.clear();
        m_trees.clear();
        View::deleteAll();
        ItemWorld::TearDown();
    }

    // A template of one body sprite kind "leaf" and one tip kind "bud".
    ConvertibleTemplate* makeTemplate()
    {
        m_trees.push_back(std::make_unique<QD2_BezierTree_Template>());
        auto* tpl = new ConvertibleTemplate();
        tpl->m_elements.push_back(element("leaf"));
        tpl->m_elements.push_back(element("bud"));
        m_trees.back()->m_componentTemplates.push_back(tpl);
        return tpl;
    }

    // A straight branch along x of that length at uniform speed (or with
    // the handles given), carrying the template's convertible component
    // with that seed, and, when asked, a left polyline of unit segments
    // listed before it.
    Convertible* load(ConvertibleTemplate* tpl, f32 length, u32 seed = 1, bool polyline = false,
                      Vec2d startHandle = Vec2d(-1.0f, 0.0f), Vec2d endHandle = Vec2d(-1.0f, 0.0f))
    {
        QD2_BezierTree_Template& tree = *m_trees.back();
        if (polyline)
        {
            auto* line = new QD2_BezierBranchPolylineComponent_Template();
            line->m_updateInJob = false;
            // Ten segments, whatever the last digit of the measured length.
            line->m_segmentLength = 0.999f;
            EXPECT_TRUE(line->onTemplateLoaded(false));
            tree.m_componentTemplates.insert(tree.m_componentTemplates.begin(), line);
        }
        EXPECT_TRUE(tpl->onTemplateLoaded(false));
        const Vec2d uniform(length / 3.0f, 0.0f);
        auto branch = std::make_unique<QD2_BezierBranch>();
        QD2_BezierNode a;
        a.m_tangent = startHandle.x < 0.0f ? uniform : startHandle;
        QD2_BezierNode b;
        b.m_pos = Vec3d(length, 0.0f, 0.0f);
        b.m_tangent = endHandle.x < 0.0f ? uniform : endHandle;
        branch->getNodes().push_back(a);
        branch->getNodes().push_back(b);
        auto* cooked = new Convertible();
        cooked->setSeed(seed);
        branch->getComponents().push_back(cooked);
        if (polyline)
        {
            auto* line = new QD2_BezierBranchPolylineComponent();
            line->setMode(QD2_BezierBranchPolylineComponent::Polyline_Left);
            branch->getComponents().push_back(line);
        }
        branch->setActor(m_nextActor != nullptr ? m_nextActor : addActor(0.0f, 0.0f));
        m_nextActor = nullptr;
        branch->setTemplate(&tree);
        branch->setTransform(Transform3d::Identity());
        EXPECT_TRUE(branch->onLoaded());
        m_branches.push_back(std::move(branch));
        auto* component = m_branches.back()->getComponent<Convertible>();
        EXPECT_EQ(component, cooked);
        return component;
    }

    QD2_BezierBranch& branch() { return *m_branches.back(); }

    static std::vector<f32> uvs(const Convertible& c)
    {
        std::vector<f32> out;
        for (const Convertible::AnimData& d : c.getAnimDatas())
            out.push_back(d.m_uv);
        return out;
    }

    std::vector<std::unique_ptr<QD2_BezierTree_Template>> m_trees;
    std::vector<std::unique_ptr<QD2_BezierBranch>> m_branches;
    // The actor the next loaded branch goes on (a new one when null).
    Actor* m_nextActor = nullptr;
};

TEST_F(ConvertibleBranch, SpritesAreLaidByPatternRepeatsFromTheTipOrTheRoot)
{
    const struct
    {
        const char* what;
        bool anchorAtTip;
        f32 tipLength;
        std::vector<f32> tipXs;
        std::vector<f32> expected;
        u32 tipSprites;
    } cases[] = {
        // 9 long, pattern 2: U = 4.5. Anchored at the tip the repeats start
        // at -0.5, 0.5, ... so that one ends at the tip.
        {"anchored at the tip", true, 0.0f, {}, {0.9f, 1.9f, 2.9f, 3.9f}, 0},
        {"anchored at the root", false, 0.0f, {}, {0.4f, 1.4f, 2.4f, 3.4f, 4.4f}, 0},
        // The tip stretch of 3 starts at UV 3 and takes its own sprites.
        {"with a tip stretch", true, 3.0f, {0.4f}, {0.4f, 1.4f, 2.4f, 3.4f, 4.4f}, 2},
        // A tip stretch longer than the branch: no body sprite, the tip
        // sprites move back by the missing quarter and those before the
        // root are dropped.
        {"a tip stretch longer than the branch", true, 12.0f, {0.1f, 0.5f}, {0.25f, 0.85f, 1.25f}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConvertibleTemplate* tpl = makeTemplate();
        tpl->m_patternLength = 2.0f;
        tpl->m_anchorAtTip = c.anchorAtTip;
        tpl->m_tipLength = c.tipLength;
        tpl->m_bodySprites.push_back(sprite("leaf", 0.4f));
        for (f32 x : c.tipXs)
            tpl->m_tipSprites.push_back(sprite("bud", x));
        const Convertible* convertible = load(tpl, 9.0f);
        EXPECT_NEAR(convertible->getUvLength(), 4.5f, Eps);
        const std::vector<f32> placed = uvs(*convertible);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (u32 i = 0; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i], c.expected[i], Eps) << i;
        u32 tips = 0;
        for (const Convertible::AnimData& d : convertible->getAnimDatas())
            tips += d.m_elementIndex == 1 ? 1u : 0u;
        EXPECT_EQ(tips, c.tipSprites);
    }
}

TEST_F(ConvertibleBranch, APlacedSpriteTakesItsBoneAndItsKind)
{
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_tipLength = 0.0f;
    tpl->m_spriteScale = 0.5f;
    tpl->m_elements[0].m_flip = true;
    ConvertibleTemplate::SpriteBone bone = sprite("leaf", 0.5f, -1.0f);
    // An axis pointing along +x, 4 long: a quarter turn clockwise of upright.
    bone.m_axisStart = Vec2d(1.0f, 1.0f);
    bone.m_axisEnd = Vec2d(5.0f, 1.0f);
    bone.m_zOffset = 0.25f;
    tpl->m_bodySprites.push_back(bone);
    // A kind no element names is never placed; nor is an axis of no length
    // a division.
    ConvertibleTemplate::SpriteBone orphan = sprite("nobody", 0.25f);
    tpl->m_bodySprites.push_back(orphan);
    ConvertibleTemplate::SpriteBone flat = sprite("leaf", 0.75f);
    flat.m_axisEnd = flat.m_axisStart;
    tpl->m_bodySprites.push_back(flat);
    const Convertible* convertible = load(tpl, 1.0f);
    ASSERT_EQ(convertible->getAnimDatas().size(), 2u);
    const Convertible::AnimData& d = convertible->getAnimDatas()[0];
    EXPECT_EQ(d.m_elementIndex, 0u);
    EXPECT_NEAR(d.m_uv, 0.5f, Eps);
    EXPECT_EQ(d.m_side, -1.0f);
    EXPECT_NEAR(d.m_angle, -1.5707964f, Eps);
    EXPECT_NEAR(d.m_scale, 2.0f, Eps);
    EXPECT_EQ(d.m_zOffset, 0.25f);
    EXPECT_TRUE(d.m_flip);
    EXPECT_EQ(d.m_phase, static_cast<u32>(Convertible::Phase_Waiting));
    EXPECT_EQ(convertible->getAnimDatas()[1].m_scale, 0.0f);
    EXPECT_EQ(convertible->getAnimDatas()[1].m_angle, 0.0f);
}

TEST_F(ConvertibleBranch, TheUvCurveMeasuresTheBranchInPatternRepeats)
{
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_patternLength = 2.5f;
    // A straight branch whose speed varies: long start handle, short end.
    const Convertible* c = load(tpl, 10.0f, 1, false, Vec2d(6.0f, 0.0f), Vec2d(1.0f, 0.0f));
    ASSERT_EQ(c->getUvCurve().getNumEdges(), 1u);
    EXPECT_NEAR(c->getUvLength(), 4.0f, Eps);
    for (f32 d : {0.5f, 2.0f, 5.0f, 7.5f, 9.8f})
    {
        EXPECT_NEAR(c->distToUV(d), d / 2.5f, 0.02f) << d;
        EXPECT_NEAR(c->uvToDist(c->distToUV(d)), d, 0.02f) << d;
    }
    EXPECT_EQ(c->distToUV(-1.0f), 0.0f);
    EXPECT_NEAR(c->distToUV(11.0f), 4.0f, Eps);
    EXPECT_EQ(c->uvToDist(0.0f), 0.0f);
    EXPECT_NEAR(c->uvToDist(5.0f), 10.0f, Eps);
}

TEST_F(ConvertibleBranch, SeedsGiveTheSamePlacementAndZeroTakesTheSharedSeeder)
{
    auto placement = [this](u32 seed)
    {
        ConvertibleTemplate* tpl = makeTemplate();
        tpl->m_tipLength = 0.0f;
        tpl->m_elements[0].m_probability = 0.5f;
        tpl->m_bodySprites.push_back(sprite("leaf", 0.5f));
        return uvs(*load(tpl, 40.0f, seed));
    };
    const std::vector<f32> first = placement(77);
    EXPECT_GT(first.size(), 5u);
    EXPECT_LT(first.size(), 35u);
    EXPECT_EQ(placement(77), first);
    EXPECT_NE(placement(78), first);
    // Seed 0: each instance takes the shared Seeder's next value, so two
    // instances differ, and seeding the shared Seeder replays them.
    Seeder::getSharedSeeder().setSeed(5);
    const std::vector<f32> a = placement(0);
    const std::vector<f32> b = placement(0);
    EXPECT_NE(a, b);
    Seeder::getSharedSeeder().setSeed(5);
    EXPECT_EQ(placement(0), a);
    EXPECT_EQ(placement(0), b);
}

TEST_F(ConvertibleBranch, APatternLengthNotAboveZeroCountsAsOneAndRepeatsAreBounded)
{
    for (f32 pattern : {0.0f, -2.0f, std::numeric_limits<f32>::quiet_NaN()})
    {
        SCOPED_TRACE(pattern);
        ConvertibleTemplate* tpl = makeTemplate();
        tpl->m_tipLength = 0.0f;
        tpl->m_patternLength = pattern;
        tpl->m_bodySprites.push_back(sprite("leaf", 0.5f));
        ZOR::Test::LogLineCapture log;
        const Convertible* c = load(tpl, 9.0f);
        EXPECT_GE(log.warnings, 1);
        EXPECT_EQ(tpl->getPatternLength(), 1.0f);
        EXPECT_NEAR(c->getUvLength(), 9.0f, Eps);
        EXPECT_EQ(c->getAnimDatas().size(), 9u);
    }
    // A tiny pattern dresses a bounded number of repeats, with a warning.
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_tipLength = 0.0f;
    tpl->m_patternLength = 0.0001f;
    tpl->m_bodySprites.push_back(sprite("leaf", 0.5f));
    ZOR::Test::LogLineCapture log;
    const Convertible* c = load(tpl, 9.0f);
    EXPECT_GE(log.warnings, 1);
    // (The first repeat's sprite falls before the root or just after it.)
    EXPECT_LE(c->getAnimDatas().size(), Convertible::MaxPatternRepeats);
    EXPECT_GE(c->getAnimDatas().size(), Convertible::MaxPatternRepeats - 1);
}

TEST_F(ConvertibleBranch, AFrontConvertsTipToRootInTheBranchLengthOverItsSpeed)
{
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_tipLength = 0.0f;
    tpl->m_convertSpeed = 2.0f;
    tpl->m_blendLength = 0.5f;
    tpl->m_bodySprites.push_back(sprite("leaf", 0.5f));
    GameMaterial_Template moss;
    tpl->m_convertedGameMaterial = Path("materials/moss.gmt");
    tpl->m_convertedGameMaterialTemplate = &moss;
    Convertible* c = load(tpl, 10.0f, 1, true);
    const f32 grown = branch().getGrownLength();
    ASSERT_NEAR(grown, 10.0f, Eps);
    ASSERT_EQ(c->getAnimDatas().size(), 10u);
    QD2_BezierBranchPolylineComponent* line = c->getPolyline();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getSegmentCount(), 10u);
    EXPECT_EQ(c->getUpdateMode(), static_cast<u32>(QD2_BezierBranchComponent::UpdateMode_Job));

    // Nothing moves before the event.
    const f32 dt = 0.125f;
    branch().update(dt);
    EXPECT_EQ(c->getState(), static_cast<u32>(Convertible::State_Unconverted));
    EXPECT_EQ(c->getPassRange(Convertible::Pass_Unconverted).m_visibleEnd, 1.0f);
    EXPECT_EQ(c->getPassRange(Convertible::Pass_Converted).m_visibleEnd, 0.0f);

    EventConvertRoot convert;
    branch().getActor()->onEvent(&convert);
    EXPECT_EQ(c->getState(), static_cast<u32>(Convertible::State_Converting));
    // 21 updates: the front is 5.25 from the tip.
    for (u32 i = 0; i < 21; ++i)
        branch().update(dt);
    EXPECT_NEAR(c->getProgress(), 5.25f, Eps);
    for (const Convertible::AnimData& d : c->getAnimDatas())
        EXPECT_EQ(d.m_phase, d.m_uv > 5.0f ? u32(Convertible::Phase_Triggered) : u32(Convertible::Phase_Waiting))
            << d.m_uv;
    // The collision behind the front, from 4.75 to the tip, is converted.
    const PolyPointList& points = line->getPolyline().getPolyline().getPointList();
    const StringID converted = tpl->m_convertedGameMaterial.getStringID();
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(points.m_points[i].m_gameMaterial == converted, i >= 4) << i;
    // The two looks meet at 4.75, each fading over half a unit.
    const Convertible::PassRange& before = c->getPassRange(Convertible::Pass_Unconverted);
    const Convertible::PassRange& after = c->getPassRange(Convertible::Pass_Converted);
    EXPECT_NEAR(before.m_visibleStart, 0.0f, Eps);
    EXPECT_NEAR(before.m_visibleEnd, 0.525f, Eps);
    EXPECT_NEAR(before.m_fadeOutStart, 4.75f, Eps);
    EXPECT_NEAR(before.m_fadeOutEnd, 5.25f, Eps);
    EXPECT_NEAR(after.m_visibleStart, 0.425f, Eps);
    EXPECT_NEAR(after.m_visibleEnd, 1.0f, Eps);
    EXPECT_NEAR(after.m_fadeInStart, 4.25f, Eps);
    EXPECT_NEAR(after.m_fadeInEnd, 4.75f, Eps);

    // The whole branch converts once the front has run its length: 10 / 2
    // seconds after the start, within one step.
    u32 updates = 21;
    while (c->getState() == Convertible::State_Converting && updates < 100)
    {
        branch().update(dt);
        ++updates;
    }
    EXPECT_NEAR(static_cast<f32>(updates) * dt, grown / tpl->m_convertSpeed, dt);
    for (const Convertible::AnimData& d : c->getAnimDatas())
        EXPECT_EQ(d.m_phase, u32(Convertible::Phase_Triggered));
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(points.m_points[i].m_gameMaterial, converted) << i;
    EXPECT_EQ(after.m_visibleStart, 0.0f);
    EXPECT_EQ(after.m_visibleEnd, 1.0f);
    EXPECT_EQ(before.m_visibleEnd, 0.0f);

    // A second request returns to converted in its first moving update.
    branch().getActor()->onEvent(&convert);
    branch().update(dt);
    EXPECT_EQ(c->getState(), static_cast<u32>(Convertible::State_Converted));
}

// The two looks' stretches go to the branch's multipass renderer when it
// holds both passes; a renderer without them is not used.
TEST_F(ConvertibleBranch, TheLooksStretchesAreWrittenIntoTheMultipassRenderersPasses)
{
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_tipLength = 0.0f;
    tpl->m_convertSpeed = 2.0f;
    tpl->m_blendLength = 0.5f;
    Convertible* c = load(tpl, 10.0f, 1, false);
    auto* renderer = new QD2_MultipassBranchRendererComponent();
    renderer->setBranch(&branch());
    branch().getComponents().push_back(renderer); // the branch owns it
    QD2_BezierBranchRendererPass unconverted;
    unconverted.m_passDesc.m_name = StringID(Convertible::UnconvertedPassId);
    renderer->getPasses().push_back(unconverted);
    c->initRenderer();
    EXPECT_EQ(c->getRenderer(), nullptr); // one pass only

    QD2_BezierBranchRendererPass converted;
    converted.m_passDesc.m_name = StringID(Convertible::ConvertedPassId);
    renderer->getPasses().push_back(converted);
    c->initRenderer();
    ASSERT_EQ(c->getRenderer(), renderer);
    EventConvertRoot convert;
    branch().getActor()->onEvent(&convert);
    for (u32 i = 0; i < 21; ++i)
        branch().update(0.125f);
    for (u32 pass = 0; pass < Convertible::PassCount; ++pass)
    {
        SCOPED_TRACE(pass);
        const Convertible::PassRange& range = c->getPassRange(pass);
        const QD2_BezierBranchRendererPass* drawn = renderer->getPass(StringID(
            pass == Convertible::Pass_Unconverted ? Convertible::UnconvertedPassId : Convertible::ConvertedPassId));
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->m_visibleStart, range.m_visibleStart);
        EXPECT_EQ(drawn->m_visibleEnd, range.m_visibleEnd);
        EXPECT_EQ(drawn->m_fadeInStart, range.m_fadeInStart);
        EXPECT_EQ(drawn->m_fadeInEnd, range.m_fadeInEnd);
        EXPECT_EQ(drawn->m_fadeOutStart, range.m_fadeOutStart);
        EXPECT_EQ(drawn->m_fadeOutEnd, range.m_fadeOutEnd);
    }
    // The unconverted look ends half a unit past the front at 4.75.
    EXPECT_NEAR(renderer->getPass(StringID(Convertible::UnconvertedPassId))->m_visibleEnd, 0.525f, Eps);
}

TEST_F(ConvertibleBranch, TriggersStartTheConversionAfterTheirDelayAndATrailDelaysTheEnd)
{
    const struct
    {
        f32 triggerDelay;
        f32 trail;
        bool fromTip;
        u32 stillUpdates; // updates before the front moves
    } cases[] = {{-1.0f, 0.0f, true, 1000}, {0.5f, 0.0f, true, 3}, {0.0f, 1.0f, false, 0}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.triggerDelay);
        ConvertibleTemplate* tpl = makeTemplate();
        tpl->m_tipLength = 0.0f;
        tpl->m_convertSpeed = 2.0f;
        tpl->m_triggerDelay = k.triggerDelay;
        tpl->m_trailLength = k.trail;
        tpl->m_fromTip = k.fromTip;
        Convertible* c = load(tpl, 4.0f);
        EventTrigger trigger;
        trigger.setActivated(false);
        branch().getActor()->onEvent(&trigger);
        if (k.triggerDelay < 0.0f)
        {
            EXPECT_EQ(c->getState(), static_cast<u32>(Convertible::State_Unconverted));
            continue;
        }
        EXPECT_EQ(c->getState(), static_cast<u32>(Convertible::State_Converting));
        EXPECT_EQ(c->getStartDelay(), k.triggerDelay);
        const f32 dt = 0.125f;
        for (u32 i = 0; i < k.stillUpdates; ++i)
            branch().update(dt);
        EXPECT_EQ(c->getProgress(), 0.0f);
        u32 updates = 0;
        while (c->getState() == Convertible::State_Converting && updates < 100)
        {
            branch().update(dt);
            ++updates;
            // From the root, 2.5 along with a trail of 1: the converted look
            // from the root to 1.5 (of 4), the other beyond it.
            if (!k.fromTip && updates == 10)
            {
                EXPECT_NEAR(c->getPassRange(Convertible::Pass_Converted).m_visibleStart, 0.0f, Eps);
                EXPECT_NEAR(c->getPassRange(Convertible::Pass_Converted).m_visibleEnd, 0.375f, Eps);
                EXPECT_NEAR(c->getPassRange(Convertible::Pass_Unconverted).m_visibleStart, 0.375f, Eps);
                EXPECT_NEAR(c->getPassRange(Convertible::Pass_Unconverted).m_visibleEnd, 1.0f, Eps);
                EXPECT_NEAR(c->getPassRange(Convertible::Pass_Unconverted).m_fadeInEnd, 1.5f, Eps);
            }
        }
        // (4 + trail) / 2 seconds of travel.
        EXPECT_NEAR(static_cast<f32>(updates) * dt, (4.0f + k.trail) / 2.0f, dt);
    }
}

// ---- the sprites' animations, visibility and effects

class ConvertibleSprites : public ConvertibleBranch
{
protected:
    // Sprites of one kind on a 4 long branch, animated from built data:
    // "idle" 2 frames, "grow" 3, "done" 1.
    Convertible* animated(bool waitForFront, f32 maxDelay)
    {
        amvtest::AmvBuilder data;
        data.addAnim("idle", 2);
        data.addAnim("grow", 3);
        data.addAnim("done", 1);
        ConvertibleTemplate* tpl = makeTemplate();
        tpl->m_tipLength = 0.0f;
        tpl->m_triggerDelay = 0.0f;
        tpl->m_elements[0].m_waitForFront = waitForFront;
        tpl->m_elements[0].m_maxDelay = maxDelay;
        tpl->m_elements[0].m_convertFx = StringID("sparkle");
        tpl->m_bodySprites.push_back(sprite("leaf", 0.5f, 1.0f));
        tpl->m_spriteAnimationsResource = ResourceID(m_files.load(data));
        Convertible* c = load(tpl, 4.0f);
        branch().onResourceReady();
        return c;
    }
    View* view(bool seesAll)
    {
        View* v = View::createView("convertible", View::MASK_MAIN, true, 0, nullptr);
        v->createCamera();
        v->setActive(true);
        if (!seesAll)
        {
            FrustumDesc none;
            none.m_planes[0] = Plane(Vec3d(1.0f, 0.0f, 0.0f), -1000.0f);
            v->getCamera()->setViewFrustum(none);
        }
        return v;
    }
    amvtest::AmvFiles m_files;
};

TEST_F(ConvertibleSprites, SpritesIdleThenConvertOnceThenStayConvertedWithTheirEffectWhenSeen)
{
    Convertible* c = animated(false, 0.0f);
    ASSERT_EQ(c->getRuntimes().size(), 4u);
    ASSERT_EQ(c->getElementAnims().size(), 2u);
    EXPECT_EQ(c->getElementAnims()[0].m_idleAnimIndex, 0u);
    EXPECT_EQ(c->getElementAnims()[0].m_convertAnimIndex, 1u);
    EXPECT_EQ(c->getElementAnims()[0].m_convertedAnimIndex, 2u);
    for (const SingleAnimDataRuntime& r : c->getRuntimes())
    {
        EXPECT_EQ(r.m_anim, 0u);
        EXPECT_LT(r.m_frame, 2u);
    }
    // Placed on the branch, half the width to the left.
    branch().update(0.125f);
    const SingleAnimDataRuntime& first = c->getRuntimes()[0];
    EXPECT_NEAR(first.m_transform.m_pos.x, 0.5f, 0.01f);
    EXPECT_NEAR(first.m_transform.m_pos.y, 0.5f, Eps);
    EXPECT_EQ(first.m_color.m_a, 1.0f);
    // No view: nothing listed.
    EXPECT_TRUE(c->getVisibleRuntimes().empty());

    view(true);
    EventTrigger trigger;
    branch().getActor()->onEvent(&trigger);
    std::vector<u32> firstAnims = {c->getRuntimes()[0].m_anim};
    u32 effects = 0;
    // Once loaded, an update allocates nothing.
    u64 allocations = 0;
    for (u32 i = 0; i < 12; ++i)
    {
        {
            ZOR::Test::ScopedAllocationCount count;
            branch().update(0.125f);
            allocations += count.count();
        }
        EXPECT_EQ(c->getVisibleRuntimes().size(), 4u);
        for (const Convertible::FXPlayInfo& fx : c->getFxToPlay())
        {
            EXPECT_EQ(fx.m_fx, StringID("sparkle"));
            ++effects;
        }
        if (firstAnims.back() != c->getRuntimes()[0].m_anim)
            firstAnims.push_back(c->getRuntimes()[0].m_anim);
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(firstAnims, (std::vector<u32>{0u, 1u, 2u}));
    EXPECT_EQ(effects, 4u);
    for (const Convertible::AnimData& d : c->getAnimDatas())
        EXPECT_EQ(d.m_phase, u32(Convertible::Phase_Done));

    // Retracted to nothing: every sprite is transparent and unlisted.
    branch().setLengthCursor(0.0f);
    branch().update(0.125f);
    EXPECT_TRUE(c->getVisibleRuntimes().empty());
    for (const SingleAnimDataRuntime& r : c->getRuntimes())
        EXPECT_EQ(r.m_color.m_a, 0.0f);
}

TEST_F(ConvertibleSprites, ASpriteOutOfViewConvertsWithoutItsEffectAndADelayWaitsForTheIdleLoop)
{
    Convertible* c = animated(false, 0.5f);
    View* v = view(false);
    EventTrigger trigger;
    branch().getActor()->onEvent(&trigger);
    for (u32 i = 0; i < 12; ++i)
    {
        branch().update(0.125f);
        EXPECT_TRUE(c->getVisibleRuntimes().empty());
        EXPECT_TRUE(c->getFxToPlay().empty());
    }
    // Half a second of delay rounded up to the idle loop: converting by now,
    // and seen again, shown as far as it has got.
    for (const SingleAnimDataRuntime& r : c->getRuntimes())
        EXPECT_NE(r.m_anim, 0u);
    v->getCamera()->setViewFrustum(FrustumDesc());
    branch().update(0.125f);
    EXPECT_EQ(c->getVisibleRuntimes().size(), 4u);
}

TEST_F(ConvertibleSprites, TheEffectsQueuedInTheJobPlayOnTheTreesEffectControllerAfterIt)
{
    FxPlayRecorder audio;
    FXControllerComponent_Template fxTemplate;
    FxPlayRecorder::addControls(fxTemplate, {StringID("sparkle")});
    m_nextActor = addActor(0.0f, 0.0f);
    auto* fx = add<FXControllerComponent>(m_nextActor, &fxTemplate);
    audio.addSoundComponent(*m_nextActor, {StringID("sparkle")});
    fx->onActorLoaded(Pickable::HotReloadType_None);
    Convertible* c = animated(false, 0.0f);
    ASSERT_EQ(c->getFxController(), fx);
    view(true);
    EventTrigger trigger;
    branch().getActor()->onEvent(&trigger);
    u32 queued = 0;
    for (u32 i = 0; i < 6; ++i)
    {
        branch().update(0.125f);
        queued += c->getFxToPlay().size();
    }
    EXPECT_EQ(queued, 4u);
    EXPECT_EQ(FxPlayRecorder::playing(*fx), std::vector<StringID>(4, StringID("sparkle")));
    fx->onStartDestroy(false);
}

TEST_F(ConvertibleSprites, AnimationsMissingFromTheFileAreNeverDrawn)
{
    amvtest::AmvBuilder data;
    data.addAnim("idle", 2);
    // The name table points past the file's animations.
    data.m_data.m_animIndexByName.set(StringID("grow").getId(), 7);
    ConvertibleTemplate* tpl = makeTemplate();
    tpl->m_tipLength = 0.0f;
    tpl->m_elements[0].m_idleAnim = StringID("absent");
    tpl->m_bodySprites.push_back(sprite("leaf", 0.5f));
    tpl->m_spriteAnimationsResource = ResourceID(m_files.load(data));
    Convertible* c = load(tpl, 4.0f);
    branch().onResourceReady();
    EXPECT_EQ(c->getElementAnims()[0].m_idleAnimIndex, Convertible::InvalidIndex);
    EXPECT_EQ(c->getElementAnims()[0].m_convertAnimIndex, Convertible::InvalidIndex);
    view(true);
    branch().update(0.125f);
    EXPECT_TRUE(c->getVisibleRuntimes().empty());
}

// ---- cooked fields, written by hand (big-endian, field by field)

struct ConvertibleBytes
{
    std::vector<u8> bytes;
    ConvertibleBytes() { u(1); } // the archive's version
    ConvertibleBytes& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    ConvertibleBytes& f(f32 v)
    {
        u32 raw = 0;
        std::memcpy(&raw, &v, sizeof(raw));
        return u(raw);
    }
    ConvertibleBytes& id(const char* name) { return u(StringID(name).getId()); }
    ConvertibleBytes& text(const char* t)
    {
        u(static_cast<u32>(std::strlen(t)));
        bytes.insert(bytes.end(), t, t + std::strlen(t));
        return *this;
    }
    // Folder, file name, the whole path's id, flags; an empty path has no id.
    ConvertibleBytes& path(const char* folder, const char* file)
    {
        const std::string whole = std::string(folder) + file;
        return text(folder).text(file).u(whole.empty() ? 0xFFFFFFFFu : Path(whole.c_str()).getStringID().getId()).u(0);
    }
    ConvertibleBytes& append(const std::vector<u8>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

TEST_F(ConvertibleBranch, TheTemplateAddsItsSpriteAnimationsToTheTreesResources)
{
    ResourceManager resources;
    AnimManager anims;
    ResourceContainer container;
    ConvertibleTemplate tpl;
    tpl.m_spriteAnimations = Path("amv/sprites.asc");
    tpl.setTemplateResources(&container);
    ASSERT_TRUE(tpl.onTemplateLoaded(false));
    ASSERT_TRUE(tpl.m_spriteAnimationsResource.isValid());
    vector<ResourceID, MemoryId::mId_Vector> held;
    container.getContainedResources(held);
    EXPECT_NE(std::find(held.begin(), held.end(), tpl.m_spriteAnimationsResource), held.end());
    EXPECT_NE(tpl.getSpriteMaterialAmvId(), ConvertibleTemplate::InvalidAmvId);
    // Deleting the template unloads its material and releases its id; the
    // sprite animations stay with the resources they were added to.
    tpl.onTemplateDelete(false);
    EXPECT_TRUE(tpl.m_spriteAnimationsResource.isValid());
    held.clear();
    container.getContainedResources(held);
    EXPECT_NE(std::find(held.begin(), held.end(), tpl.m_spriteAnimationsResource), held.end());
    EXPECT_EQ(tpl.getSpriteMaterialAmvId(), ConvertibleTemplate::InvalidAmvId);
    container.clear();
}

TEST_F(ConvertibleBranch, CookedFieldsReadFieldByFieldAndWriteBackTheSameBytes)
{
    // The per-branch data: the seed.
    ConvertibleBytes seed;
    seed.u(0xDEADBEEFu);
    Convertible component;
    ASSERT_TRUE(readCookedBytes(component, seed.bytes));
    EXPECT_EQ(component.getSeed(), 0xDEADBEEFu);
    EXPECT_EQ(cookedBytesOf(component), seed.bytes);

    // The template. The sprite material is a group of its own class, taken
    // as its writer makes it (without the archive's version).
    GFXMaterialSerializable material;
    std::vector<u8> materialBytes = cookedBytesOf(material);
    materialBytes.erase(materialBytes.begin(), materialBytes.begin() + 4);
    ConvertibleBytes b;
    b.f(2.0f).u(0).f(3.0f);
    // One body sprite: name, position, reserved point, axis start and end,
    // depth; no tip sprite after a tip length of 1.
    b.u(1).id("leaf").f(0.25f).f(-0.5f).f(7.0f).f(8.0f).f(0.0f).f(0.0f).f(0.0f).f(2.0f).f(0.125f);
    b.f(1.0f).u(0);
    b.path("amv/", "leaves.asc").append(materialBytes);
    b.f(0.5f).f(1.5f).u(0).f(4.0f).path("", "").f(1.0f).f(0.25f);
    // One element: names, flip, waitForFront, delays, probability, effect.
    b.u(1).id("leaf").id("idle").id("grow").id("done").u(1).u(0).f(0.1f).f(0.2f).f(0.5f).id("sparkle");
    b.f(2.0f).f(0.75f).u(1).u(0);

    ConvertibleTemplate read;
    ASSERT_TRUE(readCookedBytes(read, b.bytes));
    EXPECT_EQ(read.m_width, 2.0f);
    EXPECT_FALSE(read.m_anchorAtTip);
    EXPECT_EQ(read.m_patternLength, 3.0f);
    ASSERT_EQ(read.m_bodySprites.size(), 1u);
    const ConvertibleTemplate::SpriteBone& bone = read.m_bodySprites[0];
    EXPECT_EQ(bone.m_name, StringID("leaf"));
    EXPECT_EQ(bone.m_position, Vec2d(0.25f, -0.5f));
    EXPECT_EQ(bone.m_reservedPoint, Vec2d(7.0f, 8.0f));
    EXPECT_EQ(bone.m_axisEnd, Vec2d(0.0f, 2.0f));
    EXPECT_EQ(bone.m_zOffset, 0.125f);
    EXPECT_EQ(read.m_tipLength, 1.0f);
    EXPECT_TRUE(read.m_tipSprites.empty());
    EXPECT_EQ(read.m_spriteAnimations, Path("amv/leaves.asc"));
    EXPECT_EQ(read.m_zOffset, 0.5f);
    EXPECT_EQ(read.m_spriteScale, 1.5f);
    EXPECT_FALSE(read.m_fromTip);
    EXPECT_EQ(read.m_convertSpeed, 4.0f);
    EXPECT_TRUE(read.m_convertedGameMaterial.isEmpty());
    EXPECT_EQ(read.m_trailLength, 1.0f);
    EXPECT_EQ(read.m_blendLength, 0.25f);
    ASSERT_EQ(read.m_elements.size(), 1u);
    const ConvertibleTemplate::ConvertibleElement_Template& e = read.m_elements[0];
    EXPECT_EQ(e.m_convertedAnim, StringID("done"));
    EXPECT_TRUE(e.m_flip);
    EXPECT_FALSE(e.m_waitForFront);
    EXPECT_EQ(e.m_maxDelay, 0.2f);
    EXPECT_EQ(e.m_probability, 0.5f);
    EXPECT_EQ(e.m_convertFx, StringID("sparkle"));
    EXPECT_EQ(read.m_triggerDelay, 2.0f);
    EXPECT_EQ(read.m_reservedValue, 0.75f);
    EXPECT_TRUE(read.m_reservedFlagA);
    EXPECT_FALSE(read.m_reservedFlagB);
    // The axis gives the bone its length and turn at load.
    read.m_bodySprites[0].onTemplateLoaded();
    EXPECT_EQ(read.m_bodySprites[0].m_length, 2.0f);
    EXPECT_NEAR(read.m_bodySprites[0].m_angle, 0.0f, 1e-6f);

    EXPECT_EQ(cookedBytesOf(read), b.bytes);
    // Cut short anywhere: refused.
    for (size_t cut = 4; cut < b.bytes.size(); cut += 4)
    {
        ConvertibleTemplate truncated;
        EXPECT_FALSE(readCookedBytes(truncated, std::vector<u8>(b.bytes.begin(), b.bytes.begin() + cut))) << cut;
    }
}
} // namespace ConvertibleBranchTest
} // namespace ZOR
