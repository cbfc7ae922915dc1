// Level data that asks for too much: each row gives one combat object (or
// bezier tree) a hostile value where its data is read, loads it and runs a
// few updates. The hostile value ends bounded (with one log line naming the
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
#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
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

    LKF_Obus_Template m_shellTemplate;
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
