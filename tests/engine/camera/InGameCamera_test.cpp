#include "InGameCameraTestSupport.h"

#include <cmath>

using namespace ZOR;
using namespace ZOR::cameratest;

namespace
{
const f32 kTan = std::tan(0.7853982f * 0.5f); // half height per unit of distance
} // namespace

// ---- smoothing and blending helpers

TEST(InGameCameraSmoothing, SmoothMoveBoundsTheChangeOfSpeedAndNeverOvershoots)
{
    f32 value = 0.0f;
    f32 speed = 0.0f;
    smoothMove(value, speed, 10.0f, 1.0f, 1.0f / 30.0f);
    EXPECT_NEAR(value, 2.0f / 30.0f, 1e-6f);
    // Far away the wished speed is capped at twice the maximum.
    value = 0.0f;
    speed = 2.0f;
    smoothMove(value, speed, 100.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(speed, 2.0f);
    // A target closer than the speed: the step is cut to the distance.
    value = 0.0f;
    speed = 0.3f;
    smoothMove(value, speed, 0.05f, 1.0f, 0.001f);
    EXPECT_FLOAT_EQ(value, 0.05f);
    // Vectors in three dimensions wish a share of the distance set by the
    // maximum speed.
    Vec3d position(0.0f, 0.0f, 0.0f);
    Vec3d velocity(0.0f, 0.0f, 0.0f);
    smoothMove(position, velocity, Vec3d(3.0f, 4.0f, 0.0f), 4.0f, 10.0f);
    EXPECT_NEAR(position.norm(), 5.0f * 0.4f, 1e-5f);
}

TEST(InGameCameraSmoothing, BlendEasesWithACosine)
{
    InGameCameraComponent::BlendedParam a;
    InGameCameraComponent::BlendedParam b;
    a.m_depth = 0.0f;
    b.m_depth = 1.0f;
    b.m_position = Vec3d(9.0f, 9.0f, 9.0f);
    const f32 cases[][2] = {{0.0f, 0.0f}, {0.25f, 0.1464466f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        InGameCameraComponent::BlendedParam out;
        out.blend(a, b, c[0]);
        EXPECT_NEAR(out.m_depth, c[1], 1e-5f) << c[0];
        EXPECT_EQ(out.m_position, Vec3d::Zero());
    }
}

// ---- following

using InGameCameraTest = InGameStage;

TEST_F(InGameCameraTest, FollowsItsSubjectAtTheTemplateDistance)
{
    startCamera();
    Actor* subject = addSubject(Vec3d(5.0f, 2.0f, 0.0f));
    EXPECT_TRUE(m_system.getSkipDisplay()); // the first subject teleported the camera
    step();
    EXPECT_EQ(m_manager->getCameraData().m_position, Vec3d(5.0f, 2.0f, 13.0f));
    EXPECT_EQ(m_cameraActor->getPos(), Vec3d(5.0f, 2.0f, 13.0f));
    subject->setPos(Vec3d(8.0f, 1.0f, 0.0f));
    step();
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, 8.0f, 1e-5f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.y, 1.0f, 1e-5f);
    EXPECT_EQ(m_camera->getMainSubject(), subject);

    // The subject leaves: the camera keeps its place, mode 0.
    m_manager->unregisterSubject(subject->getRef());
    step(3);
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, 8.0f, 1e-5f);
    EXPECT_TRUE(m_camera->getControllers().empty());
    EXPECT_EQ(m_manager->getCameraData().m_mode, 0u);
}

TEST_F(InGameCameraTest, TheNeutralZoneIsADeadZoneDraggedByItsEdges)
{
    m_cameraTemplate.m_modifierTemplate.m_zoneNeutralAtDepthMin = Vec2d(2.0f, 2.0f);
    m_cameraTemplate.m_modifierTemplate.m_zoneNeutralAtDepthMax = Vec2d(2.0f, 2.0f);
    startCamera();
    Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step();
    const f32 expected[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f};
    for (u32 i = 0; i < 6; ++i)
    {
        subject->setPos(Vec3d(0.5f * f32(i + 1), 0.0f, 0.0f));
        step();
        EXPECT_NEAR(m_manager->getCameraData().m_position.x, expected[i], 1e-5f) << "frame " << i;
    }
    // Zone speed: half a unit per update is 30 units per second.
    EXPECT_NEAR(m_camera->getControllers()[0].m_zoneSpeed.x, 30.0f, 1e-3f);
}

TEST_F(InGameCameraTest, TheCameraBaseFollowsFasterAsItsSubjectMovesFaster)
{
    // Follow factor 0.1 at rest, 0.5 from 60 units per second of zone speed
    // scaled by 6.6274 / the visible height (2 x 13 tan(fov / 2)).
    CamModifier_Template& t = m_cameraTemplate.m_modifierTemplate;
    t.m_baseBlendSpeedMax = Vec2d(60.0f, 60.0f);
    t.m_baseBlendAtSpeedMin = Vec2d(0.1f, 0.1f);
    t.m_baseBlendAtSpeedMax = Vec2d(0.5f, 0.5f);
    InGameCameraComponent* camera = startCamera();
    Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step(3);
    EXPECT_NEAR(camera->getZoneSpeedFactor(), 6.6274f / (26.0f * kTan), 1e-5f);
    // Half a unit per update: 30 x 0.615383 = 18.46 units per second gives
    // the factor 0.1 + 0.4 x 18.46 / 60 = 0.223077 of the gap to the zone.
    const f32 expected[] = {0.111538f, 0.309733f};
    for (u32 i = 0; i < 2; ++i)
    {
        subject->setPos(Vec3d(0.5f * f32(i + 1), 0.0f, 0.0f));
        step();
        EXPECT_NEAR(m_manager->getCameraData().m_position.x, expected[i], 1e-5f) << i;
    }
}

TEST_F(InGameCameraTest, SpreadSubjectsBackTheCameraOffUpToTheMaximumDistance)
{
    startCamera();
    addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step();
    EXPECT_EQ(m_camera->getDezoom(), 0.0f);
    Actor* second = addSubject(Vec3d(40.0f, 0.0f, 0.0f));
    step(2);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 22.0f, 1e-4f);
    second->setPos(Vec3d(400.0f, 0.0f, 0.0f));
    step(2);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 22.0f, 1e-4f);
    // The main subject is the one furthest along the direction (rightmost).
    EXPECT_EQ(m_camera->getMainSubject(), second);
}

TEST_F(InGameCameraTest, TheViewEasesTowardsTheMainSubjectNearTheEdgeOfTheWidestView)
{
    // Two subjects, the camera backed off; the main (rightmost) subject's
    // visible margin is tested against the view at the largest distance,
    // whose half width is 22 tan(fov / 2) around the average target.
    struct Case
    {
        Vec2d margin;
        f32 x;        // the main subject; the other stands at 0
        f32 expected; // the camera's x
    } const cases[] = {
        // Margin 1 (q = 0.5) within 2q of the edge: the shift is d^2 / 4q.
        {Vec2d(1.0f, 1.0f), 16.0f, 8.0f + 0.0750012f},
        // No margin at all (q = 0): the view follows one to one and keeps
        // the main subject at its edge.
        {Vec2d(0.0f, 0.0f), 100.0f, 100.0f - 22.0f * kTan},
    };
    for (const Case& c : cases)
    {
        m_cameraTemplate.m_modifierTemplate.m_visibilityMargin = c.margin;
        InGameCameraComponent* camera = startCamera();
        Actor* other = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
        Actor* main = addSubject(Vec3d(c.x, 0.0f, 0.0f));
        step(3);
        EXPECT_EQ(camera->getMainSubject(), main);
        EXPECT_NEAR(m_manager->getCameraData().m_position.x, c.expected, 1e-3f) << c.x;
        m_manager->unregisterSubject(other->getRef());
        m_manager->unregisterSubject(main->getRef());
        camera->onStartDestroy(false);
        m_camera.reset();
    }
}

TEST_F(InGameCameraTest, ANewSubjectFadesInAlongTheSCurveAndSlidesToItsDepth)
{
    startCamera();
    addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step();
    Actor* late = addActor(Vec3d(1.0f, 0.0f, 2.0f));
    m_manager->registerSubject(late->getRef(), 1.0f, false, true, false, true);
    step(15);
    ASSERT_EQ(m_camera->getControllers().size(), 2u);
    const InGameCameraComponent::Controller& c = m_camera->getControllers()[1];
    EXPECT_NEAR(c.m_weightProgress, 0.5f, 1e-4f);
    EXPECT_NEAR(c.m_weight, 0.5f, 1e-3f);
    step(16);
    EXPECT_EQ(c.m_weightProgress, 1.0f);
    EXPECT_NEAR(c.m_weight, 1.0f, 1e-4f);
    EXPECT_NEAR(c.m_depth, 2.0f, 1e-3f);
}

TEST_F(InGameCameraTest, TheFiftyFirstSubjectGetsNoController)
{
    startCamera();
    for (u32 i = 0; i < 51; ++i)
        addSubject(Vec3d(f32(i), 0.0f, 0.0f));
    step();
    EXPECT_EQ(m_camera->getControllers().size(), 50u);
    EXPECT_EQ(m_manager->getActiveSubjects().size(), 51u);
}

TEST_F(InGameCameraTest, AZoneRollTurnsTheUpVectorGeometricallyAndBack)
{
    startCamera();
    CamModifier rolled = openZone();
    rolled.m_roll = Angle(0.5f);
    rolled.m_rollBlend = 0.1f;
    rolled.m_mode = 2;
    addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(20.0f, 20.0f), rolled);
    Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step();
    EXPECT_NEAR(m_camera->getRoll(), 0.05f, 1e-5f);
    EXPECT_NEAR(m_camera->getUp().x, -std::sin(0.05f), 1e-5f);
    EXPECT_EQ(m_manager->getCameraData().m_mode, 2u);
    step();
    EXPECT_NEAR(m_camera->getRoll(), 0.05f + 0.045f, 1e-5f);
    subject->setPos(Vec3d(100.0f, 0.0f, 0.0f));
    step();
    EXPECT_NEAR(m_camera->getRoll(), 0.095f * 0.9f, 1e-5f);
    EXPECT_EQ(m_manager->getCameraData().m_mode, 0u);
}

TEST_F(InGameCameraTest, TheCameraDistanceIsHeldBetweenAThousandthAndAThousand)
{
    struct Case
    {
        f32 lookAtZ;
        f32 depth;
    } const cases[] = {{-5.0f, 0.001f}, {0.0f, 0.001f}, {2000.0f, 1000.0f}, {50.0f, 50.0f}};
    for (const Case& c : cases)
    {
        m_cameraTemplate.m_modifierTemplate.m_lookAtOffset.z = c.lookAtZ;
        m_cameraTemplate.m_modifierTemplate.m_lookAtOffsetMax.z = std::max(c.lookAtZ, 0.0f) + 1.0f;
        InGameCameraComponent* camera = startCamera();
        Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
        step();
        EXPECT_FLOAT_EQ(camera->getDepth(), c.depth) << c.lookAtZ;
        m_manager->unregisterSubject(subject->getRef());
        camera->onStartDestroy(false);
        m_camera.reset();
    }
}

// ---- constraints

TEST_F(InGameCameraTest, ALeftConstraintOnlyPushesTheViewBackFromTheLeft)
{
    startCamera();
    CamModifier walled = openZone();
    walled.m_constraintLeftIsActive = true;
    addZone(Vec3d(10.0f, 0.0f, 0.0f), Vec2d(40.0f, 100.0f), walled); // x in [-10, 30]
    Actor* subject = addSubject(Vec3d(-8.0f, 0.0f, 0.0f));
    step(2);
    const f32 half = 13.0f * kTan;
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, -10.0f + half, 1e-4f);
    // No opposite side: the largest float over a tangent below 1.
    EXPECT_EQ(m_camera->getConstraintMaxDepth(), FLT_MAX / kTan);
    subject->setPos(Vec3d(10.0f, 0.0f, 0.0f));
    step();
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, 10.0f, 1e-4f);
    subject->setPos(Vec3d(29.0f, 0.0f, 0.0f)); // the right edge does not hold
    step();
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, 29.0f, 1e-4f);
}

TEST_F(InGameCameraTest, ANarrowBoxCentresTheViewAndCapsTheDistance)
{
    startCamera();
    CamModifier walled;
    walled.m_blendTime = 0.0f;
    walled.m_lookAtOffset = Vec3d(0.0f, 0.0f, 13.0f);
    addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(6.0f, 100.0f), walled);
    addSubject(Vec3d(1.0f, 0.0f, 0.0f));
    step();
    // First update: the view (wider than the box) is centred and the eye
    // brought closer by e (box width - view width) / tan.
    const f32 viewWidth = 2.0f * 13.0f * kTan;
    EXPECT_NEAR(m_manager->getCameraData().m_position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(m_camera->getConstraintOffset().z, 0.5f * (6.0f - viewWidth) / kTan, 1e-3f);
    EXPECT_NEAR(m_camera->getConstraintMaxDepth(), 3.0f / kTan, 1e-3f);
    // Then the distance is capped where the view just fills the box.
    step(2);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 3.0f / kTan, 1e-3f);
    EXPECT_NEAR(m_camera->getConstraintOffset().z, 0.0f, 1e-3f);
}

TEST_F(InGameCameraTest, NeighbouringConstraintsWithinAQuarterUnitDoNotJump)
{
    struct Case
    {
        f32 shift;
        f32 jump;
    } const cases[] = {{0.2f, 0.0f}, {0.3f, -0.3f}};
    for (const Case& c : cases)
    {
        CamModifier walled;
        walled.m_blendTime = 0.0f;
        walled.m_constraintTopIsActive = walled.m_constraintBottomIsActive = false;
        const f32 base = c.shift * 1000.0f; // each case in its own place
        CameraModifierComponent* a = addZone(Vec3d(base, 5.0f, 0.0f), Vec2d(20.0f, 10.0f), walled);
        CameraModifierComponent* b = addZone(Vec3d(base - c.shift, 16.0f, 0.0f), Vec2d(20.0f, 10.0f), walled);
        InGameCameraComponent* camera = startCamera();
        Actor* subject = addSubject(Vec3d(base - 8.0f, 5.0f, 0.0f));
        step(2);
        const f32 before = m_manager->getCameraData().m_position.x;
        EXPECT_NEAR(before, base - 10.0f + 13.0f * kTan, 1e-3f);
        subject->setPos(Vec3d(base - 8.0f, 16.0f, 0.0f));
        step(2);
        EXPECT_EQ(camera->getConstraintModifier(), b);
        EXPECT_NEAR(m_manager->getCameraData().m_position.x - before, c.jump, 1e-3f) << c.shift;
        m_manager->unregisterSubject(subject->getRef());
        camera->onStartDestroy(false);
        m_camera.reset();
        a->onStartDestroy(false);
        b->onStartDestroy(false);
    }
}

// ---- blending

TEST_F(InGameCameraTest, TheFirstSmoothedUpdateStartsFromRest)
{
    // A subject that neither teleports nor cuts, in a smoothing zone with its
    // own field of view: the first update glides the smoothing factor to
    // 2 / 30 (maximum speed 15) and the field of view from rest by a tenth
    // of its gap, within the change of speed 2 sqrt(7.5) / 30.
    m_zoneTemplate.m_modifierTemplate.m_focale = Angle(1.0f);
    startCamera();
    CamModifier smooth = openZone();
    smooth.m_smoothing = 1.0f;
    addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(40.0f, 40.0f), smooth);
    Actor* subject = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, false, false, false);
    step();
    EXPECT_NEAR(m_camera->getSmoothingFactor(), 2.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(m_manager->getCameraData().m_focale, 0.7853982f + 0.1f * (1.0f - 0.7853982f), 1e-5f);
}

TEST_F(InGameCameraTest, EnteringAZoneBlendsOverItsBlendTime)
{
    startCamera();
    CamModifier far = openZone();
    far.m_blendTime = 1.0f;
    far.m_lookAtOffset = Vec3d(0.0f, 0.0f, 20.0f);
    far.m_lookAtOffsetMax = Vec3d(0.0f, 0.0f, 30.0f);
    addZone(Vec3d(100.0f, 0.0f, 0.0f), Vec2d(20.0f, 20.0f), far);
    Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step(1, 0.25f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 13.0f, 1e-4f);
    subject->setPos(Vec3d(100.0f, 0.0f, 0.0f));
    step(1, 0.25f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 13.0f + 7.0f * 0.1464466f, 1e-3f);
    step(1, 0.25f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 16.5f, 1e-3f);
    step(2, 0.25f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 20.0f, 1e-4f);
}

TEST_F(InGameCameraTest, ABorderBandBlendsTheCameraInSpaceAndNoTimeBlendFollows)
{
    startCamera();
    CamModifier near = openZone();
    near.m_lookAtOffset = Vec3d(0.0f, 0.0f, 10.0f);
    near.m_blendTime = 1.0f;
    CamModifier far = openZone();
    far.m_lookAtOffset = Vec3d(0.0f, 0.0f, 20.0f);
    far.m_lookAtOffsetMax = Vec3d(0.0f, 0.0f, 30.0f);
    far.m_borderBlendingStart = 4.0f; // a band at its left side
    far.m_blendTime = 1.0f;
    addZone(Vec3d(-10.0f, 0.0f, 0.0f), Vec2d(20.0f, 20.0f), near); // x in [-20, 0]
    addZone(Vec3d(10.0f, 0.0f, 0.0f), Vec2d(20.0f, 20.0f), far);   // x in [0, 20]
    Actor* subject = addSubject(Vec3d(-5.0f, 0.0f, 0.0f));
    step();
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 10.0f, 1e-4f);
    subject->setPos(Vec3d(0.5f, 0.0f, 0.0f)); // the zone changes inside its band
    step();
    subject->setPos(Vec3d(1.0f, 0.0f, 0.0f)); // a quarter into the band
    step();
    EXPECT_TRUE(m_camera->isBorderBlendingActive());
    EXPECT_FLOAT_EQ(m_camera->getBorderBlending(), 0.25f);
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 10.0f + 10.0f * 0.1464466f, 1e-3f);
    subject->setPos(Vec3d(5.0f, 0.0f, 0.0f)); // past the band: no second blend
    step();
    EXPECT_NEAR(m_manager->getCameraData().m_position.z, 20.0f, 1e-4f);
}
namespace
{
// A game camera that marks its subjects free in height while asked.
class FreeInHeightCamera : public InGameCameraComponent
{
public:
    void setSubjectStance(SubjectStance* stance, const AABB&) override
    {
        stance->set(SubjectStance::VerticalFree, m_free);
    }
    bool m_free = false;
};
} // namespace

TEST_F(InGameCameraTest, LandingHoldsTheBaseHeightUntilASlowRiseTurnsFast)
{
    // The camera 3 above its subject; the lower half of the view (5.3848
    // high) is the band where a rise must beat 2 x (band height - height
    // above the view's bottom) to end the hold.
    CamModifier_Template& t = m_cameraTemplate.m_modifierTemplate;
    t.m_lookAtOffset = Vec3d(0.0f, 3.0f, 13.0f);
    t.m_screenLimitRatio = 0.5f;
    t.m_screenLimitFactor = 2.0f;
    m_cameraActor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto owned = std::make_unique<FreeInHeightCamera>();
    FreeInHeightCamera* camera = owned.get();
    m_camera = std::move(owned);
    m_camera->setActor(m_cameraActor);
    m_camera->setTemplate(&m_cameraTemplate);
    m_camera->onFinalizeLoad();
    m_manager->setMainCameraController(m_camera.get(), 1.0f);
    Actor* subject = addSubject(Vec3d(0.0f, 0.0f, 0.0f));
    step(3);
    camera->m_free = true;
    step(2);
    camera->m_free = false; // free in height ends: the hold starts
    step();
    const InGameCameraComponent::Controller& c = camera->getControllers()[0];
    EXPECT_TRUE(c.m_holdY);
    EXPECT_NEAR(c.m_riseSpeedLimit, 6.0f, 1e-4f);
    struct Case
    {
        f32 y;       // the subject's new height
        bool hold;   // the hold after the update
        f32 cameraY; // the camera's height
        f32 limit;   // 2 x (3 - y)
    } const cases[] = {{0.05f, true, 3.0f, 5.9f}, {0.25f, false, 3.25f, 5.5f}};
    for (const Case& k : cases)
    {
        subject->setPos(Vec3d(0.0f, k.y, 0.0f)); // 3 and then 12 units per second
        step();
        EXPECT_EQ(c.m_holdY, k.hold) << k.y;
        EXPECT_NEAR(m_manager->getCameraData().m_position.y, k.cameraY, 1e-5f) << k.y;
        EXPECT_NEAR(c.m_riseSpeedLimit, k.limit, 1e-4f) << k.y;
    }
}
