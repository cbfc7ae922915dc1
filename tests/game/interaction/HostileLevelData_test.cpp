// Level data that asks for too much: each row gives one combat object (a
// bezier tree, a safe lock, a dig region) a hostile value where its data is
// read, loads it and runs a few updates. The hostile value ends bounded (with one log line naming the
// actor, the field and the value) or converted to its stated result; the
// same row with an ordinary value still gives the object's usual result.

#include "ArchiveBytes.h"
#include "BezierBranchWorld.h"
#include "FirePatchTestParts.h"
#include "FirePatchWorld.h"
#include "LogLineCapture.h"

#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/MachineGun.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/SafeLock.h"
#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace ZOR
{
namespace
{
using Fire = QD2_FirePatchAIComponent;
using HostileWorld = BezierBranchWorldTest::BezierBranchWorld<
    CombatWorldTest::FirePatchWorld<QD2_FirePatchAIComponent, QD2_FirePatchAIComponent_Template>>;

class HostileLevelData : public HostileWorld
{
protected:
    void SetUp() override { setUpWorld(7); }

    // A machine gun raking one leg of that length with that "fire" spacing
    // (written as the level's text), loaded and updated a few times: the
    // leg's step count.
    f32 machineGunSteps(const char* spacing, f32 length)
    {
        // Each call's markers have names of their own: links find them by name.
        const std::string suffix = std::to_string(++m_guns);
        Actor* gunActor = placed("gun", Vec3d(0.0f, 5.0f, 0.0f));
        auto* gun = add<LKF_MachineGun>(gunActor);
        gun->m_gunShotPath = Path("actors/shot.act");
        m_destroyOnExit.push_back(gun);
        Actor* a = placed(("A" + suffix).c_str(), Vec3d(0.0f, 0.0f, 0.0f));
        Actor* b = placed(("B" + suffix).c_str(), Vec3d(length, 0.0f, 0.0f));
        link(gunActor, a);
        LinkComponent* links = add<LinkComponent>(a);
        LinkComponent::TagValue value;
        value.m_tag = StringID("fire");
        value.m_value = String8(spacing);
        links->addChild(ObjectPath(b->getUserFriendly())).addTag(value);
        gun->onFinalizeLoad();
        for (int frame = 0; frame < 6; ++frame)
            gun->Update(0.5f);
        return gun->getSegments().empty() ? -1.0f : gun->getSegments()[0].stepCount;
    }

    // A breakable whose flat description asks for that many hits, loaded:
    // the steps of its converted sequence, after one hit and an update.
    u32 breakableSteps(i32 hitCount)
    {
        Actor* wall = placed("wall", Vec3d(0.0f, 0.0f, 0.0f));
        auto* breakable = add<LKF_Breakable>(wall);
        LKF_BreakableFlatDescription flat;
        flat.m_hitType = 4;
        flat.m_hitCount = hitCount;
        breakable->convertFlatDescription(flat);
        breakable->onFinalizeLoad();
        breakable->Update(0.1f);
        const auto& converted = breakable->getConvertedSequences();
        return converted.empty() ? 0u : converted[0].m_steps.size();
    }

    // A fire patch along a straight curve of that length with that stim
    // step, opened and run until lit: its stim strip points.
    std::vector<Vec2d> fireStrip(f32 stimStep, f32 length)
    {
        freshTemplate();
        m_tpl->m_stimStep = stimStep;
        m_tpl->m_spreadSpeed = 1000.0f;
        const vector<Vec2d>& points = openedFire(length)->getStimPoints();
        return std::vector<Vec2d>(points.begin(), points.end());
    }

    // A fire patch along a straight curve of that length with that patch
    // step, loaded and run a few frames: its flame pieces (sub-patches).
    u32 fireSubPatches(f32 patchStep, f32 length)
    {
        freshTemplate();
        m_tpl->m_patchStep = patchStep;
        return openedFire(length)->getFireSubPatches().size();
    }

    // A fire patch of the current template along a straight curve of that
    // length, loaded, opened and run a few frames.
    Fire* openedFire(f32 length)
    {
        Actor* actor = placed("fire", Vec3d(0.0f, 0.0f, 0.0f));
        BezierCurveComponent* path = add<BezierCurveComponent>(actor);
        FirePatchTestParts::layStraightCurve(*path, length);
        path->onActorLoaded(Pickable::HotReloadType_None);
        Fire* fire = loaded(addFire(actor));
        send(fire, "open");
        frames(fire, 4, 0.25f);
        return fire;
    }

    // A tree template read from cooked bytes that ask for that sample
    // count, a tree loaded with it and updated: the samples of the root's
    // first curve edge.
    u32 bezierSamples(u32 sampleCount)
    {
        QD2_BezierTreeComponent_Template source;
        source.m_tree.m_sampleCount = sampleCount;
        const std::vector<u8> bytes = cookedBytesOf(source);
        m_treeTemplate.m_tree.clearComponentTemplates();
        EXPECT_TRUE(readCookedBytes(m_treeTemplate, bytes));
        QD2_BezierTreeComponent* tree = makeTree(placed("tree", Vec3d(0.0f, 0.0f, 0.0f)), [](QD2_BezierBranch& root)
                                                 { BezierBranchWorldTest::straightBranch(root, 10.0f); });
        for (int frame = 0; frame < 3; ++frame)
            tree->Update(1.0f / 60.0f);
        const auto& edges = tree->getRoot().getCurve().m_edges;
        return edges.empty() ? 0u : edges[0].m_sampleCount;
    }

    // A shell whose warning lasts that long, its shadow built at 2 s: the
    // colour of its first vertex.
    u32 shellShadowColour(f32 warningDuration)
    {
        ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
        Actor* actor = placed("shell", Vec3d(0.0f, 5.0f, 0.0f));
        auto* shell = add<LKF_Obus>(actor, &m_shellTemplate);
        shell->m_warningDuration = warningDuration;
        shell->onFinalizeLoad();
        m_destroyOnExit.push_back(shell);
        shell->setElapsed(2.0f);
        if (!shell->updateShadow() || shell->getShadow() == nullptr)
            return 0xDEADu;
        return shell->getShadow()->mesh.m_vertices[0].m_color.getAsU32();
    }

    // A safe lock of eight digits whose blink lasts that long in phases of
    // that length, turned to digit 2 and left there two seconds: the digits
    // it entered.
    std::vector<u16> lockEntered(f32 blinkDuration, f32 blinkPeriod)
    {
        LKF_SafeLock::Timing timing;
        timing.blinkDuration = blinkDuration;
        timing.blinkPeriod = blinkPeriod;
        m_lockTemplate.setTiming(timing);
        auto* lock = addItem<LKF_SafeLock>(0.0f, 0.0f, 12);
        lock->setTemplate(&m_lockTemplate);
        LKF_Wheel::Settings settings = lock->getSettings();
        settings.steps = 8;
        lock->setSettings(settings);
        lock->setCombination({3, 1, 4});
        lock->onFinalizeLoad();
        lock->onBecomeActive();
        lock->setAngle(360.0f - 2.0f * 45.0f);
        for (int frame = 0; frame < 5; ++frame)
            lock->Update(0.5f);
        return std::vector<u16>(lock->getEntered().begin(), lock->getEntered().end());
    }

    // An active safe lock with those ends and notches at that angle: the
    // digit it shows.
    u32 lockDigit(f32 minAngle, f32 maxAngle, u32 steps, f32 angle)
    {
        auto* lock = addItem<LKF_SafeLock>(0.0f, 0.0f, 12);
        LKF_Wheel::Settings settings = lock->getSettings();
        settings.minAngle = minAngle;
        settings.maxAngle = maxAngle;
        settings.steps = steps;
        lock->setSettings(settings);
        lock->onFinalizeLoad();
        lock->onBecomeActive();
        lock->setAngle(angle);
        return lock->getCurrentValue();
    }

    // A dig region of quarter-unit cells whose particles are that far apart,
    // its parameters read (every column's last particle at row 0): whether a
    // particle may play at column 2 of row 1, one row on (a spacing of one
    // cell only).
    bool digParticleAtNextRow(f32 particleSpacing)
    {
        QD2_DigRegionComponent grid;
        grid.m_cellSize = 0.25f;
        grid.m_particleSpacing = particleSpacing;
        grid.initParams();
        return grid.checkPlayParticlesAxeY(2, 1);
    }

    // An emptied 8 x 8 carving grid of unit cells with the triangle (a, (2,
    // 2), (6, 2)) rasterised on it: its solid cells.
    u32 carvedCells(const Vec2d& a)
    {
        QD2_DigRegionComponent grid;
        grid.m_width = 8.0f;
        grid.m_height = 8.0f;
        grid.m_cellSize = 1.0f;
        grid.initParams();
        for (u32 row = 0; row < grid.getRows(); ++row)
            for (u32 col = 0; col < grid.getCols(); ++col)
                grid.setCellSolid(col, row, false);
        vector<Vec2d> points;
        vector<u16> indices;
        for (const Vec2d& corner : {a, Vec2d(2.0f, 2.0f), Vec2d(6.0f, 2.0f)})
        {
            indices.push_back(u16(points.size()));
            points.push_back(corner);
        }
        grid.processTriangleRasterization(&grid, points, indices, 0);
        u32 solid = 0;
        for (u32 row = 0; row < grid.getRows(); ++row)
            for (u32 col = 0; col < grid.getCols(); ++col)
                solid += grid.isCellSolid(col, row) ? 1u : 0u;
        return solid;
    }

    LKF_Obus_Template m_shellTemplate;
    LKF_SafeLock_Template m_lockTemplate;
    u32 m_guns = 0;
};

TEST_F(HostileLevelData, EachRowIsBoundedWithItsLogLineAndOrdinaryValuesKeepTheirResults)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Row
    {
        const char* what;
        std::function<void()> hostile;
        const char* logged; // empty: a conversion, no log line
        std::function<void()> ordinary;
    };
    const Row rows[] = {
        {"machine gun: fire spacing 1e-12 over 4 units",
         [&] { EXPECT_FLOAT_EQ(machineGunSteps("1e-12", 4.0f), static_cast<f32>(LKF_MachineGun::MaxStepsPerSegment)); },
         "\"gun\" asks fire steps = 4e+12, above the limit of 65536",
         [&] { EXPECT_FLOAT_EQ(machineGunSteps("2.5", 10.0f), 4.0f); }},
        {"breakable: flat hit count of 10,000,000",
         [&] { EXPECT_EQ(breakableSteps(10000000), LKF_Breakable::MaxFlatHitCount); },
         "\"wall\" asks flatHitCount = 10000000, above the limit of 4096", [&] { EXPECT_EQ(breakableSteps(6), 6u); }},
        {"breakable: flat hit count of 2^31 - 1",
         [&] { EXPECT_EQ(breakableSteps(2147483647), LKF_Breakable::MaxFlatHitCount); },
         "\"wall\" asks flatHitCount = 2147483647", [&] { EXPECT_EQ(breakableSteps(-2), 1u); }},
        {"fire patch: stimStep 1e-5 on a 100-unit curve",
         [&]
         {
             const std::vector<Vec2d> strip = fireStrip(1e-5f, 100.0f);
             EXPECT_GT(strip.size(), 4u);
             EXPECT_LE(strip.size(), 2u * (Fire::MaxStimSections + 2u));
         },
         "\"fire\" asks stimStep sections = 9.99999e+06, above the limit of 4096",
         [&]
         {
             // Sections every stimStep along the curve, the last at the front.
             const std::vector<Vec2d> strip = fireStrip(2.0f, 100.0f);
             ASSERT_GE(strip.size(), 6u);
             for (size_t i = 2; i + 2 < strip.size(); i += 2)
                 EXPECT_NEAR(strip[i].x - strip[i - 2].x, 2.0f, 1e-3f) << i;
         }},
        {"fire patch: patchStep 1e-5 on a 100-unit curve (the flame pieces' own bound)",
         [&] { EXPECT_EQ(fireSubPatches(1e-5f, 100.0f), 0u) << "a step laying too many lays none"; },
         "\"fire\" asks patchStep sub-patches = 9.99999e+06, above the limit of 4096; refused",
         [&] { EXPECT_EQ(fireSubPatches(1.0f, 100.0f), 100u); }},
        {"bezier tree: sampleCount 20,000,000",
         [&] { EXPECT_EQ(bezierSamples(20000000), QD2_BezierTree_Template::MaxSampleCount); },
         "\"QD2_BezierTree_Template\" asks sampleCount = 20000000, above the limit of 1024",
         [&] { EXPECT_EQ(bezierSamples(10), 10u); }},
        {"bezier tree: sampleCount 0xFFFFFFFF",
         [&] { EXPECT_EQ(bezierSamples(0xFFFFFFFFu), QD2_BezierTree_Template::MaxSampleCount); },
         "asks sampleCount = 4294967295", [&] { EXPECT_EQ(bezierSamples(0), 1u); }},
        {"shell: NaN in the shadow data",
         [&] { EXPECT_EQ(shellShadowColour(nan), 0x00FFFFFFu) << "a NaN alpha is transparent"; }, "",
         [&] { EXPECT_EQ(shellShadowColour(2.0f), 0xFFFFFFFFu); }},
        // The blink's phase number is held at the largest integer: the digit
        // blinks no more, and is entered when the blink runs out.
        {"safe lock: a blink period of 1e-30", [&] { EXPECT_EQ(lockEntered(1.5f, 1e-30f), std::vector<u16>{2}); }, "",
         [&] { EXPECT_EQ(lockEntered(1.5f, 0.3333f), std::vector<u16>{2}); }},
        {"safe lock: a blink lasting 1e30 s",
         [&] { EXPECT_EQ(lockEntered(1e30f, 0.3333f), std::vector<u16>{}) << "still blinking"; }, "",
         [&] { EXPECT_EQ(lockEntered(2.0f, 0.3333f), std::vector<u16>{2}); }},
        // The digit is the index of the notch nearest the angle, counted
        // down from the upper end; past the last notch the dial shows 0.
        {"safe lock: notches 1/512 degree apart at 2^24, the dial at 0 (index 2^33)",
         [&] { EXPECT_EQ(lockDigit(16777214.0f, 16777216.0f, 1024, 0.0f), 0u); }, "",
         [&] { EXPECT_EQ(lockDigit(0.0f, 360.0f, 8, 270.0f), 2u); }},
        // The spacing in cells is spacing / cell size, at least 1.
        {"dig region: a NaN particle spacing is one cell",
         [&]
         {
             EXPECT_TRUE(digParticleAtNextRow(nan));
             EXPECT_FALSE(digParticleAtNextRow(1e30f)) << "held at 2^30 cells";
         },
         "",
         [&]
         {
             EXPECT_TRUE(digParticleAtNextRow(0.25f));
             EXPECT_FALSE(digParticleAtNextRow(0.5f));
         }},
        // An edge to a NaN corner is walked as one step from its start: only
        // the edge from (2, 2) to (6, 2) is drawn, five cells.
        {"dig carve: a triangle with a NaN corner", [&] { EXPECT_EQ(carvedCells(Vec2d(nan, nan)), 5u); }, "",
         [&]
         {
             // Rows 2 to 6 of the triangle (6, 6), (2, 2), (6, 2): 5 + 4 + 3 + 2 + 1.
             EXPECT_EQ(carvedCells(Vec2d(6.0f, 6.0f)), 15u);
             // An edge is walked at most the grid's width plus height (16
             // steps): from (6, 2) towards -3e9 it reaches column 0.
             EXPECT_EQ(carvedCells(Vec2d(-3e9f, 2.0f)), 7u);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        {
            ZOR::Test::LogLineCapture log;
            row.hostile();
            if (row.logged[0] != '\0')
            {
                EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
                EXPECT_EQ(log.errors, 1) << log.lines;
            }
        }
        ZOR::Test::LogLineCapture log;
        row.ordinary();
        EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
    }
}
} // namespace
} // namespace ZOR
