// The global pool of generators, the cooked template checks, curves and
// the owner-facing parameter operations.

#include "LogLineCapture.h"
#include "ParticleTestSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/BezierTree/BezierBranch.h"
#include "engine/display/material/GFXMaterialShaderManager.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
class ParticlePoolTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZOR_ParticleGenerator::initPool()); }
    void TearDown() override { ZOR_ParticleGenerator::freePool(); }
};

TEST_F(ParticlePoolTest, HandsOutFiveHundredTwelveGeneratorsTopIndexFirst)
{
    std::vector<ZOR_ParticleGenerator*> taken;
    i32 index = -2;
    ZOR_ParticleGenerator* first = ZOR_ParticleGenerator::getGenerator(index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 511);
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), ZOR_ParticleGenerator::PoolEntryInUse);
    for (u32 i = 1; i < ZOR_ParticleGenerator::PoolSize; ++i)
        ASSERT_NE(ZOR_ParticleGenerator::getGenerator(index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ZOR_ParticleGenerator::getGenerator(index), nullptr);
    EXPECT_EQ(index, -1);
    // freePool destroys what is still handed out.
}

TEST_F(ParticlePoolTest, AGivenBackGeneratorIsDestroyedByTheThirdFlush)
{
    i32 index = -1;
    ZOR_ParticleGenerator* generator = ZOR_ParticleGenerator::getGenerator(index);
    i32 other = -1;
    ZOR_ParticleGenerator* kept = ZOR_ParticleGenerator::getGenerator(other);
    const u32 freeBefore = ZOR_ParticleGenerator::getFreePoolEntryCount();

    // Ignored: another entry's index, and an index out of range.
    ZOR_ParticleGenerator::freeGenerator(generator, other);
    ZOR_ParticleGenerator::freeGenerator(generator, 600);
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), ZOR_ParticleGenerator::PoolEntryInUse);

    // Given back by search, then once more (no second listing).
    ZOR_ParticleGenerator::freeGenerator(generator, -1);
    ZOR_ParticleGenerator::freeGenerator(generator, index);
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), 3);
    ZOR_ParticleGenerator::FlushGenerators();
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), 2);
    ZOR_ParticleGenerator::FlushGenerators();
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), 1);
    EXPECT_EQ(ZOR_ParticleGenerator::getFreePoolEntryCount(), freeBefore);
    ZOR_ParticleGenerator::FlushGenerators();
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(index), ZOR_ParticleGenerator::PoolEntryFree);
    EXPECT_EQ(ZOR_ParticleGenerator::getFreePoolEntryCount(), freeBefore + 1);
    EXPECT_EQ(ZOR_ParticleGenerator::getPoolEntryState(other), ZOR_ParticleGenerator::PoolEntryInUse);

    // The entry comes back with a new generator.
    i32 again = -1;
    ASSERT_NE(ZOR_ParticleGenerator::getGenerator(again), nullptr);
    EXPECT_EQ(again, index);
    (void)kept;
}

// Generators let go of a branch that goes away, and of any branch when they
// are given back.
TEST_F(ParticlePoolTest, GeneratorsLetGoOfABranchThatGoesAwayAndWhenGivenBack)
{
    BezierBranch going;
    BezierBranch staying;
    i32 a = -1;
    i32 b = -1;
    i32 c = -1;
    ZOR_ParticleGenerator* first = ZOR_ParticleGenerator::getGenerator(a);
    ZOR_ParticleGenerator* second = ZOR_ParticleGenerator::getGenerator(b);
    ZOR_ParticleGenerator* third = ZOR_ParticleGenerator::getGenerator(c);
    first->setBranch(&going);
    second->setBranch(&going);
    third->setBranch(&staying);
    ZOR_ParticleGenerator::detachBranch(&going);
    EXPECT_EQ(first->getBranch(), nullptr);
    EXPECT_EQ(first->m_path, nullptr);
    EXPECT_EQ(second->getBranch(), nullptr);
    EXPECT_EQ(third->getBranch(), &staying);
    EXPECT_EQ(third->m_path, &staying.getCurve());
    ZOR_ParticleGenerator::freeGenerator(third, c);
    EXPECT_EQ(third->getBranch(), nullptr);
    EXPECT_EQ(third->m_path, nullptr);
}

// Cooked templates ----------------------------------------------------------

std::string writeTemplate(ZOR_ParticleGenerator_Template& tpl)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    tpl.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool readTemplate(const std::string& bytes, ZOR_ParticleGenerator_Template& tpl)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    tpl.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

TEST(ParticleTemplateCooked, ATemplateTheGeneratorCannotRunFailsToLoadWithALogLine)
{
    String8::createThreadsData();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void(ZOR_ParticleGenerator_Template&)> spoil;
    };
    const Case cases[] = {
        {"curve keys out of time order",
         [](ZOR_ParticleGenerator_Template& t)
         {
             setRamp(t.getParameters().m_curveAlpha, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
             t.getParameters().m_curveAlpha.m_spline.GetPointAt(1).m_time = -1.0f;
         }},
        {"curve key not finite",
         [nan](ZOR_ParticleGenerator_Template& t)
         {
             setRamp(t.getParameters().m_emitCurveRate, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
             t.getParameters().m_emitCurveRate.m_spline.GetPointAt(0).m_point.y = nan;
         }},
        {"curve key of an unknown interpolation",
         [](ZOR_ParticleGenerator_Template& t)
         {
             setRamp(t.getParameters().m_curveFrame, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
             t.getParameters().m_curveFrame.m_spline.GetPointAt(0).m_interpolation = 9;
         }},
        {"end-of-life mode", [](ZOR_ParticleGenerator_Template& t) { t.getParameters().m_endOfLifeMode = 7; }},
        {"spawn shape", [](ZOR_ParticleGenerator_Template& t) { t.getParameters().m_spawnShape = 6; }},
        {"emission interval", [nan](ZOR_ParticleGenerator_Template& t) { t.getParameters().m_emitInterval = nan; }},
        {"phase frames",
         [](ZOR_ParticleGenerator_Template& t)
         {
             ParPhase phase;
             phase.m_frameStart = -5;
             t.getParameters().m_phases.push_back(phase);
         }},
        {"template frames", [](ZOR_ParticleGenerator_Template& t) { t.m_frameEnd = 0x7FFFFFFF; }},
        {"z-sort mode", [](ZOR_ParticleGenerator_Template& t) { t.m_zSortMode = 3; }},
    };
    {
        ZOR_ParticleGenerator_Template good;
        good.getParameters().m_phases.push_back(phaseOf(0.5f));
        setRamp(good.getParameters().m_curveAlpha, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
        ZOR_ParticleGenerator_Template read;
        ZOR::Test::LogLineCapture log;
        EXPECT_TRUE(readTemplate(writeTemplate(good), read));
        EXPECT_EQ(log.errors, 0);
        EXPECT_TRUE(read.getParameters().m_curveAlpha.isActive());
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZOR_ParticleGenerator_Template bad;
        c.spoil(bad);
        ZOR_ParticleGenerator_Template read;
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(readTemplate(writeTemplate(bad), read));
        ASSERT_EQ(log.errors, 1);
        const std::string error = log.last(LogLevel::Error);
        EXPECT_NE(error.find("particle generator template refused"), std::string::npos) << error;
    }
    String8::deleteThreadsData();
}

TEST(ParticleTemplateCooked, DataCreatesItByItsCookedClassId)
{
    // Cooked data names the class 0x3F672664, which is not the hash of its
    // name: the template database must find it under that id.
    registerDisplayTemplateClasses();
    const u32 id = 0x3F672664u;
    const ObjectFactory* found = nullptr;
    for (const ObjectFactory* factory : ObjectFactory::s_factoryList)
        if (factory != nullptr && factory->getClassInfo(id) != nullptr)
            found = factory;
    ASSERT_NE(found, nullptr);
    ZOR_ParticleGenerator_Template* made = found->CreateObject<ZOR_ParticleGenerator_Template>(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), id);
    for (u32 base : {0xD640A4ACu, 0xCA5ECDC2u})
        EXPECT_TRUE(made->IsClassCRC(base)) << std::hex << base;
    EXPECT_EQ(made->getParameters().m_maxEmitted, ParticleGeneratorParameters::NoEmitLimit);
    delete made;
}

// Curves and owner operations -------------------------------------------------

TEST(ParticleCurve, ActivityAndTheRampWithoutKeys)
{
    ParCurve curve;
    curve.m_min = Vec3d(2.0f, 0.0f, -1.0f);
    curve.m_max = Vec3d(4.0f, 10.0f, 1.0f);
    curve.m_timeRange = 2.0f;
    curve.computeInvTimeRange();
    EXPECT_FALSE(curve.isActive()); // no keys
    Vec3d v;
    curve.getValue(v, 1.0f);
    EXPECT_TRUE(v.isEqual(Vec3d(3.0f, 5.0f, 0.0f), 1e-6f));
    curve.getValue(v, 7.0f); // clamped at the end of the range
    EXPECT_TRUE(v.isEqual(Vec3d(4.0f, 10.0f, 1.0f), 1e-6f));

    setRamp(curve, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
    EXPECT_TRUE(curve.isActive());
    curve.m_timeRange = 0.0f;
    curve.computeInvTimeRange();
    EXPECT_FALSE(curve.isActive());
}

TEST(ParticleInstanceParameters, DirectionFromTheOwner)
{
    ParticleGeneratorInstanceParameters params;
    EXPECT_EQ(params.m_phaseCount, 1u);
    EXPECT_EQ(params.m_phases.size(), 1u);
    params.m_directionAngleVariation = 30.0f; // no effect without an offset
    params.setVelocity(Vec3d(0.6f, -0.8f, 2.0f));
    EXPECT_EQ(params.m_direction, Vec3d(0.6f, -0.8f, 2.0f));
    params.m_directionAngleOffset = 90.0f;
    params.m_directionAngleVariation = 0.0f;
    params.setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(params.m_direction.isEqual(Vec3d(0.0f, 1.0f, 0.0f), 1e-6f));
    params.setVelocity(Vec3d(5.0f, -1.0f, 0.0f)); // x past 1 counts as angle 0
    EXPECT_TRUE(params.m_direction.isEqual(Vec3d(0.0f, 1.0f, 0.0f), 1e-6f));
}

TEST_F(ParticleTest, FlipMirrorsTheSettingsTheTemplateNames)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_flipAccelerationX = true;
    p.m_flipPivot = true;
    p.m_acceleration = Vec3d(2.0f, 1.0f, 0.0f);
    p.m_pivot = Vec2d(0.25f, 0.5f);
    p.m_spawnBox = AABB(Vec2d(1.0f, -1.0f), Vec2d(3.0f, 2.0f));
    ZOR_ParticleGenerator& g = start();
    g.setFlip(true);
    g.setFlip(true); // no change: applied once
    const ParticleGeneratorInstanceParameters& params = g.getParameters();
    EXPECT_EQ(params.m_acceleration, Vec3d(-2.0f, 1.0f, 0.0f));
    EXPECT_EQ(params.m_pivot.x, -0.25f);
    EXPECT_EQ(params.m_spawnBox, AABB(Vec2d(-3.0f, -1.0f), Vec2d(-1.0f, 2.0f)));
    EXPECT_EQ(params.m_uvFlags, u32(ParticleGeneratorParameters::UV_FlipU));
    g.setFlip(false);
    EXPECT_EQ(params.m_acceleration, Vec3d(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(params.m_uvFlags, 0u);
}

// Loading maps an emission limit with the top bit set to no limit, and an
// older uv mode to its flags when no flags are given.
TEST(ParticleTemplateCooked, NegativeEmissionLimitsAndOlderUVModes)
{
    struct Case
    {
        u32 maxEmitted, legacy, flags;
        u32 loadedMaxEmitted, loadedFlags;
    };
    const Case cases[] = {
        {0x80000000u, 6, 0, 0xFFFFFFFFu, 12},
        {0xFFFFFFFEu, 5, 0, 0xFFFFFFFFu, 8},
        {0x7FFFFFFFu, 4, 0, 0x7FFFFFFFu, 4},
        {3, 6, 3, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.maxEmitted << ", mode " << c.legacy);
        ZOR_ParticleGenerator_Template tpl;
        tpl.getParameters().m_maxEmitted = c.maxEmitted;
        tpl.getParameters().m_uvModeLegacy = c.legacy;
        tpl.getParameters().m_uvFlags = c.flags;
        ZOR_ParticleGenerator_Template loaded;
        ASSERT_TRUE(readTemplate(writeTemplate(tpl), loaded));
        EXPECT_EQ(loaded.getParameters().m_maxEmitted, c.loadedMaxEmitted);
        EXPECT_EQ(loaded.getParameters().m_uvFlags, c.loadedFlags);
    }
}

// Frames run once upward over the phase (also for a range given end first)
// or loop at the template's rate, up or down; the matrix turns and scales
// about the emitter, or places local space at the scaled offset.
TEST_F(ParticleTest, FrameAnimationAndTheGeneratorMatrix)
{
    m_template.m_frameRate = 10.0f;
    ZOR_ParticleGenerator& g = start();
    ZOR_Particle p;
    p.m_phaseDuration = 1.0f;
    struct Frames
    {
        i32 start, end;
        bool once;
        f32 timeInPhase;
        i32 frame;
    };
    const Frames frames[] = {
        {5, 2, true, 0.5f, 4},   {2, 5, true, 0.99f, 5},  {2, 5, true, 1.5f, 5},   {2, 5, false, 0.35f, 5},
        {5, 2, false, 0.35f, 2}, {2, 5, false, 0.45f, 2}, {5, 2, false, 0.45f, 5}, {3, 3, false, 0.7f, 3},
    };
    for (const Frames& f : frames)
    {
        SCOPED_TRACE(testing::Message() << f.start << ".." << f.end << " at " << f.timeInPhase);
        p.m_frameStart = f.start;
        p.m_frameEnd = f.end;
        p.setFlag(ZOR_Particle::PAR_F_FRAMES_ONCE, f.once);
        g.updateParticleAnim(&p, f.timeInPhase);
        EXPECT_EQ(p.m_frame, f.frame);
    }

    g.getParameters().m_transformMode = 1;
    g.m_rotation = 1.5707964f;
    g.m_scale = Vec2d(2.0f, 1.0f);
    g.getParameters().m_position = Vec3d(10.0f, 0.0f, 0.0f);
    g.getParameters().m_gravity = Vec3d(0.0f, -1.0f, 0.0f);
    g.computeTransformMatrix();
    EXPECT_TRUE(g.m_matrix.transformPoint(Vec3d(11.0f, 0.0f, 0.0f)).isEqual(Vec3d(10.0f, 2.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(g.m_localGravity.isEqual(Vec3d(-1.0f, 0.0f, 0.0f), 1e-5f));
    g.getParameters().m_localSpace = true;
    g.getParameters().m_localOffset = Vec2d(1.0f, 3.0f);
    g.computeTransformMatrix();
    EXPECT_TRUE(g.m_matrix.transformPoint(Vec3d(1.0f, 0.0f, 0.0f)).isEqual(Vec3d(12.0f, 5.0f, 0.0f), 1e-5f));
}
} // namespace
} // namespace ZOR::Test
