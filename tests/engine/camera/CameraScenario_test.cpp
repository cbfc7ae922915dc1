#include "InGameCameraTestSupport.h"

#include "../../support/PlainGFXAdapter.h"
#include "../../support/TestData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

// A subject crossing from an open zone into a constrained one, with a
// teleport and a named shake, played headless and compared frame by frame
// with tests/data/camera/scenario_trace.txt, which make_scenario_trace.py
// there works out from the camera's rules (its docstring lists the numbers
// used here). A second crossing, on a screen twice as wide as high into a
// zone with a blend time and smoothing, is compared likewise with
// ratio_scenario_trace.txt (make_ratio_scenario_trace.py).

using namespace ZOR;
using namespace ZOR::cameratest;

namespace
{
struct TraceRow
{
    Vec3d position;
};

std::vector<TraceRow> readTrace(const char* file = "scenario_trace.txt")
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/camera/" + file);
    std::vector<TraceRow> rows;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        u32 frame = 0;
        TraceRow row;
        fields >> frame >> row.position.x >> row.position.y >> row.position.z;
        if (frame == rows.size())
            rows.push_back(row);
    }
    return rows;
}

CameraShake quake()
{
    CameraShake shake;
    shake.m_name = StringID("quake");
    shake.m_duration = 1.0f;
    shake.m_blendIn = 0.2f;
    shake.m_blendOut = 0.3f;
    shake.m_curveX.m_frequency = 3.0f;
    shake.m_curveX.m_amplitude = 0.5f;
    shake.m_curveY.m_frequency = 5.0f;
    shake.m_curveY.m_amplitude = 2.0f;
    shake.m_curveZ.m_frequency = 2.0f;
    shake.m_curveZ.m_amplitude = 0.3f;
    shake.m_curveZ.m_phase = 0.5f;
    shake.setup();
    return shake;
}
} // namespace

using CameraScenarioTest = InGameStage;

TEST_F(CameraScenarioTest, ASubjectCrossingIntoAConstrainedZoneMatchesTheTrace)
{
    const std::vector<TraceRow> trace = readTrace();
    ASSERT_EQ(trace.size(), 300u);

    CamModifier_Template& t = m_cameraTemplate.m_modifierTemplate;
    t.m_visibilityOffsetEnabled = false;
    CamModifier a = openZone();
    a.m_lookAtOffset = Vec3d(0.0f, 0.0f, 13.0f);
    CamModifier b = openZone();
    b.m_constraintLeftIsActive = true;
    b.m_constraintBottomIsActive = true;
    b.m_borderBlendingStart = 4.0f;
    b.m_blendTime = 1.0f;
    b.m_smoothing = 0.0f;
    b.m_lookAtOffset = Vec3d(0.0f, 0.0f, 16.0f);
    addZone(Vec3d(-25.0f, 0.0f, 0.0f), Vec2d(50.0f, 40.0f), a); // x in [-50, 0], y in [-20, 20]
    addZone(Vec3d(40.0f, 18.0f, 0.0f), Vec2d(80.0f, 44.0f), b); // x in [0, 80], y in [-4, 40]
    CameraShakeConfig_Template shakes;
    shakes.m_shakes.push_back(quake());
    m_manager->setShakeConfig(&shakes);
    InGameCameraComponent* camera = startCamera();

    const f32 dt = 1.0f / 30.0f;
    const f32 half = 16.0f * std::tan(0.7853982f * 0.5f);
    Actor* subject = addSubject(Vec3d(-30.05f, 0.0f, 0.0f));
    for (u32 frame = 0; frame < 300; ++frame)
    {
        const f32 x = -30.05f + 0.3f * f32(frame) + (frame >= 150 ? 10.0f : 0.0f);
        subject->setPos(Vec3d(x, 0.0f, 0.0f));
        if (frame == 150)
        {
            m_system.setSkipDisplay(false);
            m_manager->teleport(Vec3d(x, 0.0f, 0.0f));
            EXPECT_TRUE(m_system.getSkipDisplay());
        }
        if (frame == 200)
            CameraControllerManager::addShake(1, StringID("quake"));
        step(1, dt);

        const Vec3d shown = m_manager->getCameraData().m_position;
        const Vec3d& expected = trace[frame].position;
        EXPECT_NEAR(shown.x, expected.x, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(shown.y, expected.y, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(shown.z, expected.z, 2e-3f) << "frame " << frame;

        const Vec3d unshaken = camera->getSmoothed().m_position;
        const bool shaking = frame >= 200 && frame <= 230;
        if (frame == 150)
        {
            // The teleport frame shows the new solution, unblended.
            EXPECT_EQ(camera->getBlendProgress(), 1.0f);
            EXPECT_FALSE(camera->isBorderBlendingActive());
        }
        if (shaking)
        {
            EXPECT_LE(std::fabs(shown.x - unshaken.x), 1.0f);
            EXPECT_LE(std::fabs(shown.y - unshaken.y), 1.0f);
            EXPECT_LE(std::fabs(shown.z - unshaken.z), 1.0f);
        }
        else
        {
            EXPECT_EQ(shown, unshaken);
        }
        // Past B's band (x from 4 on) with B's blend over, the view stays
        // inside B's left and bottom edges.
        if (x >= 4.0f && !shaking)
        {
            EXPECT_GE(unshaken.x - half, -1e-4f) << "frame " << frame;
            EXPECT_GE(unshaken.y - half, -4.0f - 1e-4f) << "frame " << frame;
        }
    }
    m_manager->setShakeConfig(nullptr);
}

// The view is twice as wide as high, so the left constraint keeps the
// subject 2 x 16 tan(pi/8) from the edge; zone B blends in over 0.5 s and
// the shown camera glides to it while the smoothing factor rises to 0.5.
TEST_F(CameraScenarioTest, AWideScreenCrossingIntoABlendedSmoothedZoneMatchesItsTrace)
{
    const std::vector<TraceRow> trace = readTrace("ratio_scenario_trace.txt");
    ASSERT_EQ(trace.size(), 150u);
    ZOR::Test::PlainGFXAdapter adapter;
    adapter.setResolution(320, 160, true);
    m_view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(m_view->getRatio(), 2.0f);

    m_cameraTemplate.m_modifierTemplate.m_visibilityOffsetEnabled = false;
    CamModifier a = openZone();
    a.m_lookAtOffset = Vec3d(0.0f, 0.0f, 13.0f);
    CamModifier b = openZone();
    b.m_constraintLeftIsActive = true;
    b.m_constraintBottomIsActive = true;
    b.m_borderBlendingStart = 0.0f;
    b.m_blendTime = 0.5f;
    b.m_smoothing = 0.5f;
    b.m_lookAtOffset = Vec3d(0.0f, 0.0f, 16.0f);
    addZone(Vec3d(-25.0f, 0.0f, 0.0f), Vec2d(50.0f, 40.0f), a); // x in [-50, 0], y in [-20, 20]
    addZone(Vec3d(40.0f, 18.0f, 0.0f), Vec2d(80.0f, 44.0f), b); // x in [0, 80], y in [-4, 40]
    startCamera();

    const f32 dt = 1.0f / 30.0f;
    Actor* subject = addSubject(Vec3d(-10.05f, 0.0f, 0.0f));
    bool glided = false;
    for (u32 frame = 0; frame < 150; ++frame)
    {
        const f32 x = -10.05f + 0.3f * f32(frame);
        subject->setPos(Vec3d(x, 0.0f, 0.0f));
        step(1, dt);
        const Vec3d shown = m_manager->getCameraData().m_position;
        const Vec3d& expected = trace[frame].position;
        EXPECT_NEAR(shown.x, expected.x, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(shown.y, expected.y, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(shown.z, expected.z, 2e-3f) << "frame " << frame;
        // The smoothing shows: the camera lags the constrained solution.
        glided = glided || std::fabs(shown.x - std::max(x, 32.0f * std::tan(0.7853982f * 0.5f))) > 1.0f;
    }
    EXPECT_TRUE(glided);
}
