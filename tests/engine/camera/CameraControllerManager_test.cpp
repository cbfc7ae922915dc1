#include "CameraTestSupport.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/PhysicsEvents.h"

#include "engine/hooks/CameraGameplayHooks.h"
#include <cmath>
#include <limits>
#include <string>

using namespace ZOR;
using namespace ZOR::cameratest;

namespace
{
// A manager that counts its steps and inits.
class CountingManager : public CameraControllerManager
{
public:
    void onEndUpdateProcess(f32 dt) override
    {
        CameraControllerManager::onEndUpdateProcess(dt);
        ++m_steps;
    }
    u32 m_steps = 0;
};

constexpr f32 kDt = 1.0f / 30.0f;
} // namespace

TEST(CameraControllerManagerRegistry, CreateReplacesBySameIdAndRefusesAThirdId)
{
    CountingManager* first = CameraControllerManager::create<CountingManager>(1);
    CountingManager* second = CameraControllerManager::create<CountingManager>(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 2u);

    // Same id again: the old manager goes, the later ones move down.
    CountingManager* replacement = CameraControllerManager::create<CountingManager>(1);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 2u);
    EXPECT_EQ(CameraControllerManager::getManagerIndexFromId(2), 0);
    EXPECT_EQ(CameraControllerManager::getManagerIndexFromId(1), 1);
    EXPECT_EQ(CameraControllerManager::getManagerFromId(1), replacement);

    {
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(CameraControllerManager::create<CountingManager>(4), nullptr);
        EXPECT_EQ(log.lineList().size(), 1u);
    }
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 2u);
    EXPECT_EQ(CameraControllerManager::getManagerFromId(4), nullptr);
    EXPECT_EQ(CameraControllerManager::getManagerIndexFromId(3), -1);

    // The mask selects by id & mask, not by a bit per registry index.
    struct Case
    {
        u32 mask;
        u32 stepsOf1;
        u32 stepsOf2;
    } const cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 0}};
    for (const Case& c : cases)
    {
        replacement->m_steps = 0;
        second->m_steps = 0;
        CameraControllerManager::onEndUpdateProcess(c.mask, kDt);
        EXPECT_EQ(replacement->m_steps, c.stepsOf1) << "mask " << c.mask;
        EXPECT_EQ(second->m_steps, c.stepsOf2) << "mask " << c.mask;
    }
    CameraShake untouched;
    untouched.m_duration = 7.0f;
    EXPECT_FALSE(CameraControllerManager::getShakeConfig(4, StringID("boom"), untouched));
    EXPECT_EQ(untouched.m_duration, 7.0f);

    CameraControllerManager::destroy();
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 0u);
    EXPECT_EQ(CameraControllerManager::getManagerFromId(1), nullptr);
}

using CameraControllerManagerTest = CameraStage;

TEST_F(CameraControllerManagerTest, SlowRampKeepsTheOnlyControllersCameraOnScreen)
{
    ScriptedController a;
    a.m_position = Vec3d(3.0f, 4.0f, 20.0f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 0.03f);
    f32 previous = 0.0f;
    for (u32 frame = 0; frame < 10; ++frame)
    {
        m_manager->onEndUpdateProcess(kDt);
        const f32 weight = m_manager->getControllers()[0].m_weightSmooth;
        EXPECT_GT(weight, previous);
        EXPECT_LT(weight, 1.0f);
        previous = weight;
        EXPECT_NEAR(m_manager->getCameraData().m_position.x, 3.0f, 1e-5f);
        EXPECT_NEAR(camera()->getPosition().z, 20.0f, 1e-4f);
    }
    EXPECT_EQ(a.m_updates, 10u);
}

TEST_F(CameraControllerManagerTest, SlowRampDividesTheWeightedSumsByTheTotalWeight)
{
    // One controller at (3, 4.1, 20.3) ramped in with 0.03: the blended
    // position is (position x weight) / weight, to the bit. Multiplying by
    // the reciprocal of the weight instead is an ulp off on some frames
    // (after 6 updates y 4.10000038, after 24 z 20.2999973).
    ScriptedController a;
    a.m_position = Vec3d(3.0f, 4.1f, 20.3f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 0.03f);
    struct Row
    {
        u32 updates;
        Vec3d position;
    } const rows[] = {
        {1, Vec3d(3.00000024f, 4.0999999f, 20.2999992f)},
        {6, Vec3d(3.0f, 4.0999999f, 20.2999992f)},
        {24, Vec3d(3.0f, 4.0999999f, 20.2999992f)},
        {26, Vec3d(3.0f, 4.0999999f, 20.2999992f)},
    };
    u32 updates = 0;
    for (const Row& row : rows)
    {
        while (updates < row.updates)
        {
            m_manager->onEndUpdateProcess(kDt);
            ++updates;
        }
        const Vec3d& position = m_manager->getCameraData().m_position;
        EXPECT_EQ(position.x, row.position.x) << "after " << row.updates << " updates";
        EXPECT_EQ(position.y, row.position.y) << "after " << row.updates << " updates";
        EXPECT_EQ(position.z, row.position.z) << "after " << row.updates << " updates";
    }
}

TEST_F(CameraControllerManagerTest, SwitchWithCoefficientOneCutsAndTheMainPassesBack)
{
    ScriptedController a;
    ScriptedController b;
    ScriptedController c;
    a.m_position = Vec3d(0.0f, 0.0f, 10.0f);
    b.m_position = Vec3d(5.0f, 0.0f, 10.0f);
    c.m_position = Vec3d(-5.0f, 0.0f, 10.0f);
    for (ScriptedController* controller : {&a, &b, &c})
        m_manager->registerCameraController(controller);
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_EQ(m_manager->getCameraData().m_position.x, 0.0f);

    m_manager->setMainCameraController(&b, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_EQ(m_manager->getCameraData().m_position.x, 5.0f);
    EXPECT_EQ(m_manager->getControllers()[0].m_weightSmooth, 0.0f);

    m_manager->setMainCameraController(&c, 1.0f);
    // c removed as main: b (the most recent alive) comes back, not a.
    m_manager->removeMainCameraController(&c, 1.0f);
    EXPECT_EQ(m_manager->getMainCameraController(), &b);
    // b removed as main: a comes back; b is never restored after that.
    m_manager->removeMainCameraController(&b, 1.0f);
    EXPECT_EQ(m_manager->getMainCameraController(), &a);
    m_manager->removeMainCameraController(&a, 1.0f);
    EXPECT_EQ(m_manager->getMainCameraController(), nullptr);
    // Removing one that is not main changes nothing.
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->removeMainCameraController(&b, 1.0f);
    EXPECT_EQ(m_manager->getMainCameraController(), &a);
}

TEST_F(CameraControllerManagerTest, AnUnregisteredMainFadesOnAtItsLastVelocity)
{
    ScriptedController a;
    ScriptedController b;
    ScriptedController silent;
    m_manager->registerCameraController(&a);
    m_manager->registerCameraController(&b);
    m_manager->registerCameraController(&silent);
    m_manager->unregisterCameraController(&silent); // never gave data: gone at once
    EXPECT_EQ(m_manager->getControllers().size(), 2u);

    m_manager->setMainCameraController(&a, 1.0f);
    a.m_position = Vec3d(0.0f, 0.0f, 10.0f);
    m_manager->onEndUpdateProcess(kDt);
    a.m_position = Vec3d(1.0f, 0.0f, 10.0f); // 30 units per second
    m_manager->onEndUpdateProcess(kDt);

    m_manager->setMainCameraController(&b, 0.5f);
    m_manager->unregisterCameraController(&a);
    ASSERT_EQ(m_manager->getControllers().size(), 2u);
    const CameraControllerData& orphan = m_manager->getControllers()[0];
    EXPECT_EQ(orphan.m_controller, nullptr);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_NEAR(m_manager->getControllers()[0].m_lastData.m_position.x, 2.0f, 1e-4f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_NEAR(m_manager->getControllers()[0].m_lastData.m_position.x, 3.0f, 1e-4f);
    for (u32 frame = 0; frame < 200 && m_manager->getControllers().size() > 1; ++frame)
        m_manager->onEndUpdateProcess(kDt);
    ASSERT_EQ(m_manager->getControllers().size(), 1u);
    EXPECT_EQ(m_manager->getControllers()[0].m_controller, &b);
}

TEST_F(CameraControllerManagerTest, ModesAreOredAnglesSummedAndEmptyTotalsGiveTheDefault)
{
    ScriptedController a;
    ScriptedController b;
    a.m_mode = 1;
    b.m_mode = 2;
    a.m_angle = 0.25f;
    b.m_angle = 0.5f;
    m_manager->registerCameraController(&a);
    m_manager->registerCameraController(&b);
    m_manager->setMainCameraController(&a, 1.0f);
    const u32 revision = camera()->getRevision();
    m_manager->onEndUpdateProcess(kDt);
    // Position, look-at and up, each a change, and 2 more for the view.
    EXPECT_EQ(camera()->getRevision(), revision + 5u);
    EXPECT_EQ(m_manager->getCameraData().m_mode, 3u);
    EXPECT_FLOAT_EQ(m_manager->getCameraData().m_angle, 0.75f);
    // The tilt turns the look-at about x: a positive angle looks down.
    const Vec3d look = camera()->getLookAtDir();
    EXPECT_NEAR(look.y, -std::sin(0.75f), 1e-5f);
    EXPECT_NEAR(look.z, -std::cos(0.75f), 1e-5f);
    EXPECT_EQ(camera()->getFlags(), 3u);

    // No main: every weight fades to 0 and the blend gives the default data.
    m_manager->removeMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d::Zero());
    EXPECT_EQ(m_manager->getCameraData().m_depth, 13.0f);
}

TEST_F(CameraControllerManagerTest, PausesFreezeTheCameraExceptTheFrameAfterATeleport)
{
    static bool s_gamePaused = false;
    static bool s_debugHolding = false;
    CameraGameplayHooks hooks;
    hooks.isGamePaused = []() { return s_gamePaused; };
    hooks.isDebugPauseHolding = []() { return s_debugHolding; };
    hooks.getCameraZoom = []() { return 2.0f; };
    setCameraGameplayHooks(hooks);

    ScriptedController a;
    a.m_position = Vec3d(1.0f, 0.0f, 10.0f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_FLOAT_EQ(camera()->getFocale(), 0.7853982f * 2.0f);

    struct Case
    {
        bool game;
        bool debug;
        bool manager;
    } const cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases)
    {
        s_gamePaused = c.game;
        s_debugHolding = c.debug;
        CameraControllerManager::pauseMode(1, c.manager);
        a.m_position.x += 1.0f;
        m_manager->onEndUpdateProcess(kDt);
        EXPECT_NE(m_manager->getCameraData().m_position.x, a.m_position.x);
        m_system.setSkipDisplay(false);
        m_manager->teleport(Vec3d(a.m_position.x, 0.0f, 0.0f));
        EXPECT_TRUE(m_system.getSkipDisplay());
        m_manager->onEndUpdateProcess(kDt); // the frame after the teleport runs
        EXPECT_EQ(m_manager->getCameraData().m_position.x, a.m_position.x);
        EXPECT_FALSE(m_manager->isTeleportedThisFrame());
    }
    s_gamePaused = s_debugHolding = false;
    CameraControllerManager::pauseMode(1, false);
}

TEST_F(CameraControllerManagerTest, TeleportJumpsEveryControllerAndStopsSequenceAndShake)
{
    ScriptedController a;
    ScriptedController b;
    m_manager->registerCameraController(&a);
    m_manager->registerCameraController(&b);
    m_manager->setMainCameraController(&a, 0.03f);
    m_manager->onEndUpdateProcess(kDt);
    m_manager->teleport(Vec3d(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(a.m_teleports, 1u);
    EXPECT_EQ(b.m_teleports, 1u);
    EXPECT_EQ(a.m_lastTeleport, Vec3d(4.0f, 5.0f, 0.0f));
    for (const CameraControllerData& data : m_manager->getControllers())
    {
        EXPECT_EQ(data.m_weight, data.m_weightDest);
        EXPECT_EQ(data.m_weightSmooth, data.m_weightDest);
    }
    // A zone-less prediction puts the eye the default depth in front.
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d(4.0f, 5.0f, 13.0f));
    EXPECT_EQ(camera()->getPosition(), Vec3d(4.0f, 5.0f, 13.0f));
    EXPECT_TRUE(m_manager->isResetInGameCameraRequested());

    // A running sequence stops with coefficient 1: the main comes back in
    // the next update.
    m_manager->onEndUpdateProcess(kDt);
    m_manager->startCameraSequence(Vec3d(9.0f, 9.0f, 30.0f), 0.1f, 12.0f, false, 0.5f);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_GT(m_manager->getSequenceWeightSmooth(), 0.0f);
    m_manager->teleport(Vec3d(4.0f, 5.0f, 0.0f));
    EXPECT_FALSE(m_manager->isCameraSequenceRunning());
    EXPECT_EQ(m_manager->getRampUpCoeff(), 1.0f);
    EXPECT_EQ(m_manager->getMainCameraController(), &a);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_EQ(m_manager->getControllers()[0].m_weightSmooth, 1.0f);
    EXPECT_EQ(m_manager->getSequenceWeightSmooth(), 0.0f);
}

TEST_F(CameraControllerManagerTest, AutomaticRampUpSpeedsAFallingBehindRestore)
{
    ScriptedController a;
    ScriptedController b;
    m_manager->registerCameraController(&a);
    m_manager->registerCameraController(&b);
    m_manager->setMainCameraController(&a, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    m_manager->setMainCameraController(&b, 1.0f);
    m_manager->onEndUpdateProcess(kDt);
    m_manager->removeMainCameraController(&b, 0.1f); // a comes back slowly
    EXPECT_TRUE(m_manager->isAutoRampUpEnabled());
    for (u32 frame = 0; frame < 5; ++frame)
    {
        a.m_position.x += 10.0f; // a runs away from the blended camera
        m_manager->onEndUpdateProcess(kDt);
    }
    EXPECT_NEAR(m_manager->getRampUpCoeff(), 0.1f + 4 * 0.015f, 1e-5f);
}

// ---- shakes

namespace
{
CameraShake makeShake(const char* name, f32 duration, f32 blendIn, f32 blendOut)
{
    CameraShake shake;
    shake.m_name = StringID(name);
    shake.m_duration = duration;
    shake.m_blendIn = blendIn;
    shake.m_blendOut = blendOut;
    shake.m_curveX.m_frequency = 1.0f;
    shake.m_curveY.m_frequency = 1.0f;
    shake.m_curveZ.m_frequency = 1.0f;
    shake.setup();
    return shake;
}

constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();
} // namespace

TEST(CameraShakeCurves, SetupValidatesTimingAndTheEnvelopeShapesTheSine)
{
    struct Case
    {
        f32 duration;
        f32 blendIn;
        f32 blendOut;
        bool valid;
    } const cases[] = {{1.0f, 0.6f, 0.6f, false},
                       {1.0f, 0.5f, 0.5f, true},
                       {1.0f, -0.1f, 0.0f, false},
                       {2.0f, 0.0f, 0.0f, true},
                       // Timings that are not finite numbers never set a shake up.
                       {kNaN, 0.0f, 0.0f, false},
                       {kInf, 0.0f, 0.0f, false},
                       {1.0f, kNaN, 0.0f, false},
                       {1.0f, 0.0f, kNaN, false}};
    for (const Case& c : cases)
        EXPECT_EQ(makeShake("s", c.duration, c.blendIn, c.blendOut).m_isValid, c.valid) << c.blendIn;
    CameraShake unnamed = makeShake("", 1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(unnamed.m_isValid);

    // blendIn 0: full envelope at once; a quarter period is the peak.
    const CameraShake sharp = makeShake("s", 2.0f, 0.0f, 0.0f);
    EXPECT_NEAR(sharp.m_curveX.getValue(0.25f), 1.0f, 1e-5f);
    EXPECT_NEAR(sharp.m_curveX.getValue(0.0f), 0.0f, 1e-6f);
    // Half-way through a fade-in of 1 s the envelope is 0.5.
    const CameraShake soft = makeShake("s", 4.0f, 1.0f, 1.0f);
    EXPECT_NEAR(soft.m_curveX.getValue(0.25f), (std::cos(0.75f * MTH_PI) + 1.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(soft.m_curveX.getValue(3.75f), (std::cos(0.75f * MTH_PI) + 1.0f) * 0.5f * -1.0f, 1e-5f);
    // A large amplitude is clamped to one unit.
    CameraShake strong = makeShake("s", 2.0f, 0.0f, 0.0f);
    strong.m_curveY.m_amplitude = 5.0f;
    EXPECT_FLOAT_EQ(strong.m_curveY.getValue(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(strong.m_curveY.getValue(0.75f), -1.0f);
    EXPECT_FLOAT_EQ(strong.m_curveY.getDrawPeriod(), 2.0f);
}

TEST_F(CameraControllerManagerTest, NamedShakesPlayOverTheBlendAndIgnoringBlocksOnlyNewOnes)
{
    CameraShakeConfig_Template config;
    config.m_shakes.push_back(makeShake("boom", 1.0f, 0.0f, 0.0f));
    config.m_shakes.push_back(makeShake("bad", 1.0f, 0.6f, 0.6f));
    m_manager->setShakeConfig(&config);

    ScriptedController a;
    a.m_position = Vec3d(0.0f, 0.0f, 10.0f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 1.0f);

    CameraShake out;
    EXPECT_FALSE(m_manager->getShakeConfig(StringID("bad"), out));
    EXPECT_FALSE(m_manager->getShakeConfig(StringID("none"), out));
    EXPECT_TRUE(CameraControllerManager::getShakeConfig(1, StringID("boom"), out));

    EventCameraShake start;
    start.setShakeName(StringID("boom"));
    m_manager->onEvent(&start);
    EXPECT_EQ(m_manager->getShakeTimeLeft(), 1.0f);
    f32 largest = 0.0f;
    for (u32 frame = 0; frame < 40; ++frame)
    {
        m_manager->onEndUpdateProcess(kDt);
        const f32 offset = m_manager->getCameraData().m_position.x;
        EXPECT_LE(std::fabs(offset), 1.0f);
        largest = std::max(largest, std::fabs(offset));
        // The shake never feeds back into the controller's data.
        EXPECT_EQ(m_manager->getControllers()[0].m_lastData.m_position.x, 0.0f);
        if (frame == 0)
        {
            EXPECT_EQ(offset, 0.0f); // t = 0, phase 0
        }
    }
    EXPECT_GT(largest, 0.9f);
    EXPECT_EQ(m_manager->getShakeTimeLeft(), 0.0f);
    EXPECT_EQ(m_manager->getCameraData().m_position.x, 0.0f);

    EventCameraIgnoreShake ignore;
    ignore.setIgnore(false);
    CameraControllerManager::addShake(1, StringID("boom"));
    ignore.setIgnore(true);
    m_manager->onEvent(&ignore);
    m_manager->onEndUpdateProcess(kDt);
    EXPECT_GT(m_manager->getShakeTimeLeft(), 0.0f); // the running one goes on
    m_manager->resetShake();
    m_manager->onEvent(&start);
    EXPECT_EQ(m_manager->getShakeTimeLeft(), 0.0f);
    ignore.setIgnore(false);
    m_manager->onEvent(&ignore);
    m_manager->onEvent(&start);
    EXPECT_EQ(m_manager->getShakeTimeLeft(), 1.0f);
    m_manager->setShakeConfig(nullptr);
}

// A shake whose timing is not a finite number never moves the camera: one
// marked valid by hand with a NaN duration plays nothing, and an infinite
// duration (whose elapsed time would be inf - inf) is never set up.
TEST_F(CameraControllerManagerTest, AShakeWithoutAFiniteDurationLeavesTheCameraWhereTheBlendPutsIt)
{
    CameraShake nan = makeShake("nan", 1.0f, 0.0f, 0.0f);
    nan.m_duration = kNaN;
    CameraShakeConfig_Template config;
    config.m_shakes.push_back(nan);
    config.m_shakes.push_back(makeShake("inf", kInf, 0.0f, 0.0f));
    m_manager->setShakeConfig(&config);

    ScriptedController a;
    a.m_position = Vec3d(2.0f, 3.0f, 10.0f);
    m_manager->registerCameraController(&a);
    m_manager->setMainCameraController(&a, 1.0f);
    for (const char* name : {"nan", "inf"})
    {
        SCOPED_TRACE(name);
        CameraControllerManager::addShake(1, StringID(name));
        for (u32 frame = 0; frame < 5; ++frame)
            m_manager->onEndUpdateProcess(kDt);
        const Vec3d& position = m_manager->getCameraData().m_position;
        EXPECT_EQ(position.x, 2.0f);
        EXPECT_EQ(position.y, 3.0f);
        EXPECT_EQ(position.z, 10.0f);
    }
    m_manager->setShakeConfig(nullptr);
}

TEST(CameraShakeConfig, AReadShakeIsSetUpFromItsTiming)
{
    CameraShakeConfig_Template written;
    CameraShake shake;
    shake.m_name = StringID("boom");
    shake.m_duration = 2.0f;
    shake.m_blendIn = 0.5f;
    shake.m_blendOut = 0.25f;
    shake.m_curveX.m_frequency = 7.0f;
    shake.m_curveX.m_xMin = 0.1f;
    written.m_shakes.push_back(shake); // never set up here
    CameraShake bad = shake;
    bad.m_name = StringID("bad");
    bad.m_blendIn = 3.0f;
    written.m_shakes.push_back(bad);

    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    written.Serialize(&writer, 0x80);
    archive.rewindForReading();
    CameraShakeConfig_Template read;
    CSerializerObjectBinary reader(&archive, false);
    read.Serialize(&reader, 0x40);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(read.m_shakes.size(), 2u);
    const CameraShake* boom = read.findShake(StringID("boom"));
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->m_isValid);
    EXPECT_FLOAT_EQ(boom->m_curveX.m_frequency, 7.0f);
    EXPECT_FLOAT_EQ(boom->m_curveX.m_xMin, 0.1f); // cooked values stay
    EXPECT_FLOAT_EQ(boom->m_curveX.m_xMax, 2.0f);
    EXPECT_FLOAT_EQ(boom->m_curveY.m_yMin, -1.0f);
    EXPECT_FLOAT_EQ(boom->m_curveZ.m_blendOut, 0.25f);
    EXPECT_FALSE(read.findShake(StringID("bad"))->m_isValid);
    EXPECT_EQ(read.findShake(StringID("none")), nullptr);

    // A pass that is not a load (a checkpoint read) leaves the shake as read.
    ArchiveMemory single;
    CSerializerObjectBinary singleWriter(&single, false);
    shake.Serialize(&singleWriter, 0x80);
    single.rewindForReading();
    CameraShake notLoaded;
    CSerializerObjectBinary checkpointReader(&single, false);
    notLoaded.Serialize(&checkpointReader, 0x04);
    ASSERT_FALSE(checkpointReader.hasFailed());
    EXPECT_FLOAT_EQ(notLoaded.m_duration, 2.0f);
    EXPECT_FALSE(notLoaded.m_isValid);
    EXPECT_FLOAT_EQ(notLoaded.m_curveX.m_xMax, 1.0f);
}
