// Fire patches: the sub-patch layout along the curve and the settings that
// would never end it, the ray-cast curve, the burn and extinguish fronts,
// the flame animation ticks, the hits with their per-actor cool-down in
// application frames, and the ways the fire goes out.

#include "FirePatchTestParts.h"
#include "FirePatchWorld.h"
#include "FxPlayRecorder.h"

#include "LKF/GPE/FirePatchAIComponent.h"
#include "core/random/Seeder.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace ZOR
{
namespace
{
using CombatWorldTest::HitRecorder;
using Fire = LKF_FirePatchAIComponent;

class FirePatchTest : public CombatWorldTest::FirePatchWorld<Fire, LKF_FirePatchAIComponent_Template>
{
protected:
    void SetUp() override { setUpWorld(1234); }

    // A fire along the x axis from (x, 0), its curve maxLength long, loaded
    // and active.
    Fire* fire(f32 maxLength = 10.0f, f32 x = 0.0f)
    {
        Fire* f = addFire(placed("fire", Vec3d(x, 0.0f, 0.0f)));
        f->m_maxLength = maxLength;
        return loaded(f);
    }
    // Frames until the fire reaches the state, at most `limit`; how many.
    u32 framesUntil(Fire* f, u32 state, u32 limit = 600)
    {
        u32 count = 0;
        while (f->getState() != state && count < limit)
        {
            frames(f, 1);
            ++count;
        }
        return count;
    }
    // An actor with a phantom of radius 0.5 at (x, 0), its hits recorded.
    HitRecorder& target(const char* name, f32 x)
    {
        Actor* actor = placed(name, Vec3d(x, 0.0f, 0.0f));
        phantom(actor, 4);
        return hitsOf(actor);
    }
    static u32 litCount(const Fire* f)
    {
        u32 lit = 0;
        for (const Fire::SubPatch& record : f->getFireSubPatches())
            lit += record.m_phase != Fire::Phase_Out ? 1 : 0;
        return lit;
    }
};

TEST_F(FirePatchTest, TheDefaultLayoutGrowsAlongATenUnitCurveAndEndsExactlyAtItsEnd)
{
    const Fire* f = fire(10.0f);
    ASSERT_FLOAT_EQ(f->getLength(), 10.0f);
    const vector<Fire::SubPatch>& row = f->getFireSubPatches();
    ASSERT_EQ(row.size(), 10u);
    for (u32 i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(row[i].m_start, static_cast<f32>(i));
        EXPECT_NEAR(row[i].m_length, 1.0f + static_cast<f32>(i) / 10.0f, 1e-5f) << "longer further along";
        EXPECT_FLOAT_EQ(row[i].m_height, row[i].m_length);
        EXPECT_EQ(row[i].m_mirrored, i % 2 == 0) << "every other one mirrored, from the first";
        EXPECT_EQ(row[i].m_framePeriod, 2u);
        EXPECT_EQ(row[i].m_phase, static_cast<u32>(Fire::Phase_Out));
    }
    // The closing record takes the stopped step (start 9, length 1.9).
    EXPECT_NEAR(row[9].m_length, 1.9f, 1e-5f);
    EXPECT_FLOAT_EQ(row[9].m_start + row[9].m_length, 10.0f);
    EXPECT_FALSE(row[9].m_mirrored);
    EXPECT_TRUE(f->getSmokeSubPatches().empty()) << "no smoke row by default";
}

// Mirror mode 0 mirrors every other sub-patch from the first, 1 none, 2
// every one; a mirrored one adds the mirrored offset to its own (0.5 + 0.25).
TEST_F(FirePatchTest, TheMirrorModeChoosesTheMirroredSubPatchesAndTheirOffset)
{
    for (u32 mode : {0u, 1u, 2u})
    {
        SCOPED_TRACE(testing::Message() << "mirror mode " << mode);
        freshTemplate();
        m_tpl->m_mirrorMode = mode;
        m_tpl->m_offsetMin = m_tpl->m_offsetMax = 0.5f;
        m_tpl->m_mirroredOffset = 0.25f;
        const vector<Fire::SubPatch>& row = fire(10.0f)->getFireSubPatches();
        ASSERT_EQ(row.size(), 10u);
        for (u32 i = 0; i < row.size(); ++i)
        {
            const bool mirrored = mode == 2 || (mode == 0 && i % 2 == 0 && i + 1 < row.size());
            EXPECT_EQ(row[i].m_mirrored, mirrored) << i;
            EXPECT_FLOAT_EQ(row[i].m_offset, mirrored ? 0.75f : 0.5f) << i;
        }
    }
}

TEST_F(FirePatchTest, LayoutsThatCannotFitOrWouldNeverEndGiveNoSubPatches)
{
    struct Case
    {
        const char* what;
        f32 length;
        std::function<void(LKF_FirePatchAIComponent_Template&)> set;
        u32 records;
    };
    const Case cases[] = {
        {"a curve no longer than a sub-patch", 1.0f, [](auto&) {}, 0},
        {"no spacing", 10.0f, [](auto& t) { t.m_patchSpacing = 0.0f; }, 0},
        {"a negative spacing", 10.0f, [](auto& t) { t.m_patchSpacing = -1.0f; }, 0},
        {"a spacing that does not move the start", 10.0f, [](auto& t) { t.m_patchSpacing = 1e-9f; }, 0},
        // Flames that never reach the curve's end: the row stops at its bound.
        {"flames of a huge negative length", 10.0f,
         [](auto& t)
         {
             t.m_scaleMin = -1e30f;
             t.m_scaleMax = -1e30f;
         },
         0},
        {"a NaN growth", 10.0f, [](auto& t) { t.m_scaleGrowth = std::numeric_limits<f32>::quiet_NaN(); }, 0},
        // The closing record starts at 1.5 - 1.667, before the curve.
        {"a short curve", 1.5f, [](auto&) {}, 2},
        {"smoke doubles the rows", 10.0f, [](auto& t) { t.m_smokeEnabled = true; }, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        freshTemplate();
        c.set(*m_tpl);
        const Fire* f = fire(c.length);
        const vector<Fire::SubPatch>& row = f->getFireSubPatches();
        ASSERT_EQ(row.size(), c.records);
        for (u32 i = 0; i + 1 < row.size(); ++i)
            EXPECT_GE(row[i].m_start, 0.0f);
        if (!row.empty())
        {
            EXPECT_FLOAT_EQ(row.back().m_start + row.back().m_length, c.length) << "the closing record ends the curve";
        }
        EXPECT_EQ(f->getSmokeSubPatches().size(), m_tpl->m_smokeEnabled ? c.records : 0u);
    }
}

TEST_F(FirePatchTest, FramePeriodsComeFromTheRangeAndARangeWhoseModulusIsZeroTakesItsLowerBound)
{
    struct Case
    {
        u32 min, max;
        u32 lowest, highest;
    };
    // 5..4 would make the draw's modulus 0.
    for (const Case& c : {Case{2, 2, 2, 2}, Case{5, 4, 5, 5}, Case{2, 4, 2, 4}})
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        m_tpl->m_framePeriodMin = c.min;
        m_tpl->m_framePeriodMax = c.max;
        const Fire* f = fire(30.0f);
        std::set<u32> seen;
        for (const Fire::SubPatch& record : f->getFireSubPatches())
        {
            EXPECT_GE(record.m_framePeriod, c.lowest);
            EXPECT_LE(record.m_framePeriod, c.highest);
            seen.insert(record.m_framePeriod);
        }
        if (c.highest > c.lowest)
        {
            EXPECT_GT(seen.size(), 1u) << "the periods are drawn";
        }
    }
}

// Each record draws its offset and its scale (from the second on), then its
// period (every record, the first included) from the shared generator
// seeded 1234: the period is min + state % (max - min + 1) after that draw,
// in unsigned arithmetic (max - min for an all-ones max). A reversed range
// draws too: 5..3 has the modulus 0xFFFFFFFF.
TEST_F(FirePatchTest, EveryRecordDrawsItsFramePeriodAfterItsOffsetAndScale)
{
    struct Case
    {
        u32 min, max, modulus;
    };
    for (const Case& c : {Case{2, 4, 3}, Case{5, 3, 0xFFFFFFFFu}, Case{0, 0xFFFFFFFFu, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        freshTemplate();
        Seeder::getSharedSeeder().setSeed(1234);
        m_tpl->m_framePeriodMin = c.min;
        m_tpl->m_framePeriodMax = c.max;
        const vector<Fire::SubPatch>& row = fire(10.0f)->getFireSubPatches();
        ASSERT_EQ(row.size(), 10u);
        u32 state = 1234u;
        const auto draw = [&state]()
        {
            state = state * 1664525u + 1013904223u;
            return state;
        };
        for (u32 i = 0; i < row.size(); ++i)
        {
            if (i > 0)
            {
                draw();
                draw();
            }
            // The closing record (the last) has the stopped step's draws.
            EXPECT_EQ(row[i].m_framePeriod, c.min + draw() % c.modulus) << i;
        }
    }
    // Seeded 1234, the first draw of 5..3 gives 5 + 3067928073.
    freshTemplate();
    Seeder::getSharedSeeder().setSeed(1234);
    m_tpl->m_framePeriodMin = 5;
    m_tpl->m_framePeriodMax = 3;
    EXPECT_EQ(fire(10.0f)->getFireSubPatches()[0].m_framePeriod, 3067928078u);
}

TEST_F(FirePatchTest, AWallShortensTheCurveAndSubPatchesPastItsEndAreNotDrawn)
{
    Fire* f = fire(10.0f);
    send(f, "open");
    framesUntil(f, Fire::State_Burning);
    frames(f, 1);
    EXPECT_EQ(f->getFireContainer().getPatchCount(), 10u) << "every sub-patch burns";

    // A wall at x 6 facing the ray; the curve stops at the ratio of its
    // distance.
    f->m_lengthRatio = 1.0f;
    ground({Vec2d(6.0f, -2.0f), Vec2d(6.0f, 2.0f)});
    frames(f, 1);
    EXPECT_NEAR(f->getLength(), 6.0f, 1e-4f);
    EXPECT_NEAR(f->getBurnFront(), 6.0f, 1e-4f) << "a fire burning everywhere follows the length";
    ASSERT_EQ(f->getFireSubPatches().size(), 10u) << "the layout is kept";
    // Those ending by 6: starts 0 to 4 (4 + 1.4).
    EXPECT_EQ(f->getFireContainer().getPatchCount(), 5u);
}

TEST_F(FirePatchTest, ACurveComponentOnTheActorIsFollowedInsteadOfTheRay)
{
    // A level curve rising from (0, 0) to (6, 3) then (10, 0), on the actor
    // before the fire: its curve, not the ray cast, is the fire's path.
    Actor* actor = placed("fire", Vec3d(0.0f, 0.0f, 0.0f));
    BezierCurveComponent* path = add<BezierCurveComponent>(actor);
    const auto point = [](const Vec3d& pos, const Vec3d& handle)
    {
        BezierCurve::Point p;
        p.m_pos = pos;
        p.m_inCtrl = pos - handle;
        p.m_outCtrl = pos + handle;
        return p;
    };
    path->getCurve().addPoint(point(Vec3d(0.0f, 0.0f, 0.0f), Vec3d(1.0f, 0.5f, 0.0f)));
    path->getCurve().addPoint(point(Vec3d(6.0f, 3.0f, 0.0f), Vec3d(1.0f, 0.0f, 0.0f)));
    path->getCurve().addPoint(point(Vec3d(10.0f, 0.0f, 0.0f), Vec3d(1.0f, -0.5f, 0.0f)));
    path->onActorLoaded(Pickable::HotReloadType_None);
    ASSERT_GT(path->getLength(), 11.0f);

    Fire* f = addFire(actor);
    f->m_maxLength = 4.0f;
    loaded(f);
    EXPECT_EQ(&f->getCurve(), &path->getCurve());
    EXPECT_FLOAT_EQ(f->getLength(), path->getLength()) << "maxLength is the own curve's only";
    const vector<Fire::SubPatch>& row = f->getFireSubPatches();
    ASSERT_FALSE(row.empty());
    EXPECT_NEAR(row.back().m_start + row.back().m_length, path->getLength(), 1e-4f);

    // A wall across the path changes nothing: no ray is cast.
    ground({Vec2d(3.0f, -2.0f), Vec2d(3.0f, 5.0f)});
    send(f, "open");
    frames(f, 2);
    EXPECT_FLOAT_EQ(f->getLength(), path->getLength());
    EXPECT_EQ(f->getFireSubPatches().size(), row.size());
}

TEST_F(FirePatchTest, TheBurnFrontReachesTheEndAboutOneSecondAfterOpenLightingEverySubPatch)
{
    Fire* f = fire(10.0f);
    frames(f, 3);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out));
    send(f, "open");
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out)) << "requests wait for the next update";
    frames(f, 1);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Spreading)) << "no ignition delay by default";
    const u32 count = 1 + framesUntil(f, Fire::State_Burning);
    EXPECT_GE(count, 60u);
    EXPECT_LE(count, 63u);
    EXPECT_FLOAT_EQ(f->getBurnFront(), 10.0f);
    EXPECT_EQ(litCount(f), 10u);

    send(f, "open");
    frames(f, 1);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Burning)) << "a start while burning is ignored";
}

TEST_F(FirePatchTest, FlameFramesAdvanceOnTicksOfTheirPeriod)
{
    m_tpl->m_fireIgniteLast = 2;
    m_tpl->m_fireLoopFirst = 2;
    m_tpl->m_fireLoopLast = 5;
    m_tpl->m_fireEndLast = 8;
    struct Case
    {
        u32 period;
        std::vector<u32> frames;
    };
    // The first sub-patch lights when the front passes its start (second
    // update), then ignites 0, 1 and loops 2..4.
    const Case cases[] = {
        {1, {0, 0, 1, 2, 3, 4, 2, 3, 4, 2}},
        {2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        m_tpl->m_framePeriodMin = m_tpl->m_framePeriodMax = c.period;
        Fire* f = fire(10.0f);
        send(f, "open");
        std::vector<u32> seen;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            frames(f, 1);
            seen.push_back(f->getFireSubPatches()[0].m_frame);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(FirePatchTest, FlamesHitAfterOneSecondThenOncePerSixtyFramesPerActor)
{
    Fire* f = fire(10.0f);
    HitRecorder& near = target("near", 5.0f);
    HitRecorder& far = target("far", 8.0f);
    target("outside", 14.0f);
    send(f, "open");
    std::vector<u32> nearFrames;
    std::vector<u32> farFrames;
    for (u32 frame = 1; frame <= 250; ++frame)
    {
        const size_t nearBefore = near.hits.size();
        const size_t farBefore = far.hits.size();
        frames(f, 1);
        if (near.hits.size() > nearBefore)
            nearFrames.push_back(frame);
        if (far.hits.size() > farBefore)
            farFrames.push_back(frame);
    }
    ASSERT_FALSE(nearFrames.empty());
    EXPECT_GE(nearFrames[0], 60u) << "not before a second of burning";
    EXPECT_LE(nearFrames[0], 61u);
    EXPECT_EQ(nearFrames,
              (std::vector<u32>{nearFrames[0], nearFrames[0] + 60, nearFrames[0] + 120, nearFrames[0] + 180}));
    EXPECT_EQ(farFrames, nearFrames) << "each actor keeps its own cool-down";
    EXPECT_TRUE(hitsOf(m_linked.back()).hits.empty()) << "nothing past the curve's end";
    const HitRecorder::Hit& hit = near.hits[0];
    EXPECT_EQ(hit.type, HitType::harmlessImpact);
    EXPECT_EQ(hit.sender, f->getActor()->getRef());
    EXPECT_TRUE(hit.avoidable);
    EXPECT_TRUE(hit.sameDepthOnly);
}

TEST_F(FirePatchTest, AnActorInSeveralSectionsTakesOneHitPerShapeAndUpdate)
{
    m_tpl->m_stimStep = 0.25f;
    m_tpl->m_fireStimStep = 0.25f;
    m_tpl->m_stimCooldown = 0;
    m_tpl->m_fireStimCooldown = 0;
    m_tpl->m_fireStimEnabled = true;
    Fire* f = fire(10.0f);
    HitRecorder& hits = target("standing", 5.0f);
    send(f, "open");
    framesUntil(f, Fire::State_Burning);
    frames(f, 1);
    hits.hits.clear();
    frames(f, 3);
    ASSERT_EQ(hits.hits.size(), 6u);
    for (size_t i = 0; i < hits.hits.size(); i += 2)
    {
        EXPECT_EQ(hits.hits[i].type, HitType::harmlessImpact) << "flames first";
        EXPECT_EQ(hits.hits[i + 1].type, HitType::harmless) << "then the burnt length";
    }
}

// Going out along a 10-unit curve on the x axis: the flame shape runs from
// the extinguish front less the tail back (0.5) to the burn front less the
// head back (1), every 2 units and then exactly to its end; the burnt-length
// shape from 0 to 10 - 1.5. Each section is a pair (x, +w/2), (x, -w/2).
TEST_F(FirePatchTest, HitShapesRunBetweenTheFrontsInStepsThatEndExactlyAtTheirHead)
{
    m_tpl->m_stimHeadBack = 1.0f;
    m_tpl->m_stimTailBack = 0.5f;
    m_tpl->m_fireStimHeadBack = 1.5f;
    m_tpl->m_fireStimWidth = 3.0f;
    Fire* f = fire(10.0f);
    send(f, "open");
    framesUntil(f, Fire::State_Burning);
    send(f, "close");
    frames(f, 18);
    ASSERT_EQ(f->getState(), static_cast<u32>(Fire::State_GoingOut));
    ASSERT_FLOAT_EQ(f->getBurnFront(), 10.0f);
    const f32 tail = f->getExtinguishFront() - 0.5f;
    ASSERT_GT(tail, 2.0f);

    const auto expectSections = [](const vector<Vec2d>& points, const std::vector<f32>& xs, f32 half)
    {
        ASSERT_EQ(points.size(), 2 * xs.size());
        for (u32 i = 0; i < xs.size(); ++i)
        {
            EXPECT_NEAR(points[2 * i].x, xs[i], 1e-4f) << i;
            EXPECT_NEAR(points[2 * i].y, half, 1e-4f) << i;
            EXPECT_NEAR(points[2 * i + 1].x, xs[i], 1e-4f) << i;
            EXPECT_NEAR(points[2 * i + 1].y, -half, 1e-4f) << i;
        }
    };
    expectSections(f->getStimPoints(), {tail, tail + 2.0f, tail + 4.0f, tail + 6.0f, 9.0f}, 0.5f);
    expectSections(f->getFireStimPoints(), {0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 8.5f}, 1.5f);
}

TEST_F(FirePatchTest, StepsThatAreNotPositiveBuildNoHitSections)
{
    m_tpl->m_stimStep = 0.0f;
    m_tpl->m_fireStimStep = -2.0f;
    m_tpl->m_fireStimEnabled = true;
    m_tpl->m_stimDelay = 0.0f;
    m_tpl->m_fireStimDelay = 0.0f;
    Fire* f = fire(10.0f);
    HitRecorder& hits = target("standing", 5.0f);
    send(f, "open");
    framesUntil(f, Fire::State_Burning);
    frames(f, 10);
    EXPECT_TRUE(f->getStimPoints().empty());
    EXPECT_TRUE(f->getFireStimPoints().empty());
    EXPECT_TRUE(hits.hits.empty());
}

TEST_F(FirePatchTest, AStopWhileIgnitingLightsNothingAndEndsWhenTheExtinguishFrontPassesTheEnd)
{
    m_tpl->m_ignitionDelay = 0.5f;
    m_tpl->m_stimDelay = 0.0f;
    Fire* f = fire(10.0f);
    HitRecorder& hits = target("standing", 5.0f);
    send(f, "open");
    frames(f, 5);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Igniting));
    send(f, "close");
    frames(f, 1);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_GoingOut));
    u32 lit = 0;
    u32 count = 0;
    while (f->getState() != Fire::State_Out && count < 200)
    {
        frames(f, 1);
        lit += litCount(f);
        ++count;
    }
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out));
    EXPECT_GE(count, 59u);
    EXPECT_LE(count, 62u);
    EXPECT_EQ(lit, 0u);
    EXPECT_TRUE(hits.hits.empty());
    EXPECT_FLOAT_EQ(f->getBurnFront(), 10.0f) << "the burn front stops at the end";

    send(f, "close");
    frames(f, 1);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out)) << "a stop while out is ignored";
}

TEST_F(FirePatchTest, HoldingTheFrontPutsTheFireOutWhereItHadSpread)
{
    for (const bool hold : {false, true})
    {
        SCOPED_TRACE(hold ? "held" : "running");
        m_tpl->m_holdFrontWhileExtinguishing = hold;
        Fire* f = fire(10.0f);
        send(f, "open");
        frames(f, 31);
        const f32 spread = f->getBurnFront();
        ASSERT_NEAR(spread, 5.0f, 0.2f);
        send(f, "close");
        const u32 count = framesUntil(f, Fire::State_Out);
        EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out));
        if (hold)
        {
            EXPECT_FLOAT_EQ(f->getBurnFront(), spread);
            EXPECT_LE(count, 33u);
        }
        else
        {
            EXPECT_FLOAT_EQ(f->getBurnFront(), 10.0f);
            EXPECT_GE(count, 59u);
        }
        EXPECT_EQ(litCount(f), 0u) << "every flame died";
    }
}

TEST_F(FirePatchTest, TheSnuffSignalPutsOutOnlyAFireBurntLessThanFortyPercent)
{
    for (const u32 burnt : {10u, 30u})
    {
        SCOPED_TRACE(burnt);
        Fire* f = fire(10.0f);
        send(f, "open");
        frames(f, burnt);
        EventGeneric snuff;
        snuff.setId(StringID(Fire::k_snuffEventId));
        f->getActor()->onEvent(&snuff);
        if (burnt == 10u)
        {
            EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out));
            EXPECT_FLOAT_EQ(f->getBurnFront(), 10.0f);
            EXPECT_EQ(litCount(f), 0u);
        }
        else
        {
            EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Spreading));
            EXPECT_GT(litCount(f), 0u);
        }
    }
}

TEST_F(FirePatchTest, AForeignLineInTheFlamesPutsOutAnExtinguishableFire)
{
    struct Case
    {
        const char* what;
        bool extinguishable;
        bool ownLine;
        u32 state;
    };
    const Case cases[] = {
        {"a foreign line", true, false, Fire::State_GoingOut},
        {"the fire's own line", true, true, Fire::State_Burning},
        {"a fire that cannot be put out", false, false, Fire::State_Burning},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_tpl->m_extinguishable = c.extinguishable;
        m_tpl->m_stimDelay = 0.0f;
        Fire* f = fire(10.0f);
        send(f, "open");
        framesUntil(f, Fire::State_Burning);
        // Downwards across the flames at x 3: the curve's ray meets only
        // lines facing it, so the curve keeps its length.
        PolyLine* line = ground({Vec2d(3.0f, 1.0f), Vec2d(3.0f, -1.0f)}, c.ownLine ? f->getActor() : nullptr);
        frames(f, 2);
        EXPECT_FLOAT_EQ(f->getLength(), 10.0f);
        EXPECT_EQ(f->getState(), c.state);
        m_physics->removeEnvironmentPolyLine(line);
    }
}

TEST_F(FirePatchTest, SuccessfulHitsPutOutOnlyAnExtinguishableFire)
{
    for (const bool extinguishable : {false, true})
    {
        SCOPED_TRACE(extinguishable);
        m_tpl->m_extinguishable = extinguishable;
        Fire* f = fire(10.0f);
        send(f, "open");
        frames(f, 5);
        EventHitSuccessful success;
        f->getActor()->onEvent(&success);
        frames(f, 1);
        EXPECT_EQ(f->getState(),
                  extinguishable ? static_cast<u32>(Fire::State_GoingOut) : static_cast<u32>(Fire::State_Spreading));
    }
}
// The ids of the effects playing, sorted.
std::vector<u32> playingIds(const FXControllerComponent& fx)
{
    std::vector<u32> ids;
    for (const StringID& name : FxPlayRecorder::playing(fx))
        ids.push_back(name.getId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<u32> sortedIds(std::initializer_list<const char*> names)
{
    std::vector<u32> ids;
    for (const char* name : names)
        ids.push_back(StringID(name).getId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(FirePatchTest, TheStartEffectWaitsWhileOutAndTheLoopAndHeadsPlayWhileItBurns)
{
    FxPlayRecorder audio;
    FXControllerComponent_Template fxTemplate;
    const std::initializer_list<StringID> names = {StringID("FirePatch_Start"), StringID("FirePatch_Loop"),
                                                   StringID("FirePatch_SmallHeadLoop"),
                                                   StringID("FirePatch_BigHeadLoop")};
    FxPlayRecorder::addControls(fxTemplate, names);
    Actor* actor = placed("fire", Vec3d(0.0f, 0.0f, 0.0f));
    auto* fx = add<FXControllerComponent>(actor, &fxTemplate);
    Fire* f = addFire(actor);
    audio.addSoundComponent(*actor, names);
    fx->onActorLoaded(Pickable::HotReloadType_None);
    f->m_maxLength = 10.0f;
    loaded(f);
    m_destroyOnExit.push_back(fx);
    EXPECT_EQ(playingIds(*fx), sortedIds({"FirePatch_Start"}));

    send(f, "open");
    frames(f, 1);
    EXPECT_EQ(playingIds(*fx), sortedIds({"FirePatch_Loop", "FirePatch_SmallHeadLoop", "FirePatch_BigHeadLoop"}));
    EXPECT_EQ(f->getStartFx(), Fire::NoFx);

    send(f, "close");
    framesUntil(f, Fire::State_Out);
    EXPECT_EQ(playingIds(*fx), sortedIds({"FirePatch_Start"}));
    EXPECT_EQ(f->getLoopFx(), Fire::NoFx);
    EXPECT_EQ(f->getSmallHeadFx(), Fire::NoFx);
    EXPECT_EQ(f->getBigHeadFx(), Fire::NoFx);
}
TEST_F(FirePatchTest, TessellationStepsStayBetweenOneAnd128)
{
    struct Case
    {
        f32 length, inverse;
        u32 steps;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 10},   {0.01f, 10.0f, 1},   {0.0f, 10.0f, 1},
        {50.0f, 10.0f, 128}, {1e30f, 1e30f, 128}, {1.0f, 0.0f, BezierPatchParams::NoSegmentCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fire::computeTessellation(c.length, c.inverse), c.steps) << c.length << " x " << c.inverse;
}

TEST_F(FirePatchTest, AtlasFramesPastTheAtlasEntriesDrawTheWholeTextureAndMirroringSwapsU)
{
    FirePatchTestParts::TwoFrameTexture halves;
    struct Case
    {
        u32 mirrorMode;
        bool flipped;
        bool swapped;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, false, true}, Case{2, true, false}})
    {
        SCOPED_TRACE(testing::Message() << "mirror mode " << c.mirrorMode << (c.flipped ? ", flipped" : ""));
        freshTemplate();
        m_tpl->m_fireMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &halves.m_texture);
        m_tpl->m_mirrorMode = c.mirrorMode;
        m_tpl->m_framePeriodMin = m_tpl->m_framePeriodMax = 1;
        m_tpl->m_fireLoopLast = 4;
        // One sub-patch burns: the closing one of a 1.5-unit curve starts
        // before the curve, behind the extinguishing front at 0, and never
        // lights.
        Actor* actor = placed("fire", Vec3d(0.0f, 0.0f, 0.0f));
        actor->setIsFlipped(c.flipped);
        Fire* f = addFire(actor);
        f->m_maxLength = 1.5f;
        loaded(f);
        ASSERT_EQ(f->getFireSubPatches().size(), 2u);
        ASSERT_LT(f->getFireSubPatches()[1].m_start, 0.0f);
        send(f, "open");
        frames(f, 2);
        // Frames 0 and 1 are the halves, 2 and 3 lie past the entries.
        const f32 expected[4][2] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
        std::set<u32> seen;
        for (u32 i = 0; i < 8; ++i)
        {
            const u32 frame = f->getFireSubPatches()[0].m_frame;
            ASSERT_LT(frame, 4u);
            ASSERT_EQ(f->getFireContainer().getPatchCount(), 1u);
            const f32* geometry = f->getFireContainer().getBuffer(0).m_first;
            const f32 u0 = c.swapped ? expected[frame][1] : expected[frame][0];
            const f32 u3 = c.swapped ? expected[frame][0] : expected[frame][1];
            EXPECT_FLOAT_EQ(geometry[2], u0) << "frame " << frame;
            EXPECT_FLOAT_EQ(geometry[14], u3) << "frame " << frame;
            seen.insert(frame);
            frames(f, 1);
        }
        EXPECT_EQ(seen.size(), 4u);
        m_tpl->m_fireMaterial.getTextureSet().clean();
    }
}

TEST_F(FirePatchTest, AFlippedFireBurnsAndHitsOnTheOtherSide)
{
    Actor* actor = placed("fire", Vec3d(0.0f, 0.0f, 0.0f));
    actor->setIsFlipped(true);
    Fire* f = addFire(actor);
    f->m_maxLength = 10.0f;
    loaded(f);
    HitRecorder& left = target("left", -5.0f);
    HitRecorder& right = target("right", 5.0f);
    send(f, "open");
    frames(f, 90);
    EXPECT_EQ(left.hits.size(), 1u);
    EXPECT_TRUE(right.hits.empty());
    ASSERT_GE(f->getStimPoints().size(), 2u);
    EXPECT_LT(f->getStimPoints().back().x, -9.0f) << "the shape runs to the left";
}
TEST_F(FirePatchTest, SmokeRunsAheadOfTheBurnFrontAndEndsWhenItPasses)
{
    m_tpl->m_smokeEnabled = true;
    m_tpl->m_smokeLead = 2.0f;
    m_tpl->m_framePeriodMin = m_tpl->m_framePeriodMax = 1;
    Fire* f = fire(10.0f);
    EXPECT_FLOAT_EQ(f->getBurnFront(), -2.0f) << "with smoke the front starts a lead behind";
    send(f, "open");
    frames(f, 40);
    const f32 front = f->getBurnFront();
    ASSERT_GT(front, 1.0f);
    ASSERT_LT(front, 7.0f);
    u32 ahead = 0;
    for (const Fire::SubPatch& smoke : f->getSmokeSubPatches())
    {
        SCOPED_TRACE(smoke.m_start);
        // Records enter their row within a frame of the front's step.
        if (smoke.m_start >= front + 0.2f && smoke.m_start < front + 1.8f)
        {
            EXPECT_TRUE(smoke.m_phase == Fire::Phase_Igniting || smoke.m_phase == Fire::Phase_Burning);
            ++ahead;
        }
        else if (smoke.m_start < front - 0.2f || smoke.m_start > front + 2.2f)
        {
            EXPECT_TRUE(smoke.m_phase == Fire::Phase_Out || smoke.m_phase == Fire::Phase_Dying);
        }
    }
    EXPECT_GT(ahead, 0u);
    for (const Fire::SubPatch& flame : f->getFireSubPatches())
    {
        if (flame.m_start < front - 0.2f)
        {
            EXPECT_NE(flame.m_phase, static_cast<u32>(Fire::Phase_Out)) << "flames behind the front";
        }
    }
}
} // namespace
} // namespace ZOR
