#include "BigEndianBytes.h"
#include "CameraTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB3d.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/display/FrustumDesc.h"
#include "engine/events/TriggerEvents.h"

#include <cmath>
#include <vector>

using namespace ZOR;
using namespace ZOR::cameratest;

// ---- parameter sets

TEST(CamModifierUpdate, ReinitialisingFromATemplateKeepsOneFieldOfViewUpdate)
{
    CamModifier_Template tpl;
    tpl.m_focale = Angle(0.5f);
    CamModifierUpdate params;
    for (u32 i = 0; i < 5; ++i)
        params.init(&tpl);
    EXPECT_EQ(params.m_templateUpdates.size(), 1u);
    EXPECT_FLOAT_EQ(params.m_focale, 0.5f);

    CamModifierUpdate dest;
    params.getModifierList(dest);
    EXPECT_FLOAT_EQ(dest.m_focale, 0.5f);
}

TEST(CamModifierUpdate, AZoneWithoutConstraintsLeavesTheCamerasFlags)
{
    CamModifier_Template tpl;
    CamModifier zone;
    zone.m_constraintLeftIsActive = zone.m_constraintRightIsActive = false;
    zone.m_constraintTopIsActive = zone.m_constraintBottomIsActive = false;
    zone.m_lookAtOffset = Vec3d(1.0f, 2.0f, 30.0f);
    CamModifierUpdate zoneParams;
    zoneParams.init(&zone, &tpl);
    EXPECT_TRUE(zoneParams.m_modifierUpdates.empty());

    CamModifierUpdate camera;
    camera.m_constraintLeftIsActive = true;
    camera.m_constraintTopIsActive = true;
    zoneParams.m_direction = Vec2d(0.0f, 1.0f);
    zoneParams.getModifierList(camera);
    EXPECT_TRUE(camera.m_constraintLeftIsActive);
    EXPECT_TRUE(camera.m_constraintTopIsActive);
    EXPECT_EQ(camera.m_lookAtOffset, Vec3d(1.0f, 2.0f, 30.0f));
    EXPECT_EQ(camera.m_direction, Vec2d(0.0f, 1.0f));

    zone.m_constraintLeftIsActive = true;
    zoneParams.init(&zone, &tpl);
    EXPECT_EQ(zoneParams.m_modifierUpdates.size(), 5u);
    zoneParams.getModifierList(camera);
    EXPECT_TRUE(camera.m_constraintLeftIsActive);
    EXPECT_FALSE(camera.m_constraintTopIsActive);
}

TEST(ConstraintExtended, IsCookedWithTheHoldTimeBeforeTheRetractTime)
{
    ConstraintExtended written;
    written.m_extensionOffset = 4.0f;
    written.m_extendTime = 0.5f;
    written.m_retractTime = 3.0f;
    written.m_holdTime = 6.0f;
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    written.Serialize(&writer, 0x80);
    // After the serializer's data version 1: offset, extend, hold, retract.
    const std::vector<u8> expected = BigEndianWriter().u(1).f(4.0f).f(0.5f).f(6.0f).f(3.0f).bytes;
    EXPECT_EQ(std::vector<u8>(archive.getData(), archive.getData() + archive.getSize()), expected);
    archive.rewindForReading();
    ConstraintExtended read;
    CSerializerObjectBinary reader(&archive, false);
    read.Serialize(&reader, 0x40);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_EQ(read.m_holdTime, 6.0f);
    EXPECT_EQ(read.m_retractTime, 3.0f);
}

// ---- zones

namespace
{
class ZoneStage : public CameraStage
{
protected:
    // A zone on an actor at the position, with the given scale, modifier
    // and local box (all 0: the unit square).
    CameraModifierComponent* addZone(const Vec3d& position, const Vec2d& scale, const CamModifier& modifier,
                                     f32 angle = 0.0f, const AABB& localBox = AABB(Vec2d(0.0f, 0.0f)))
    {
        Actor* actor = addActor(position);
        actor->setScale(scale);
        actor->setAngle(angle);
        m_zones.push_back(std::make_unique<CameraModifierComponent>());
        CameraModifierComponent* zone = m_zones.back().get();
        zone->setActor(actor);
        zone->setTemplate(&m_zoneTemplate);
        zone->getModifier() = modifier;
        zone->setLocalBox(localBox);
        zone->onActorLoaded(Pickable::HotReloadType_None);
        zone->onFinalizeLoad();
        zone->onSceneActive();
        return zone;
    }
    ~ZoneStage() override
    {
        for (auto& zone : m_zones)
            zone->onStartDestroy(false);
    }

    CameraModifierComponent_Template m_zoneTemplate;
    std::vector<std::unique_ptr<CameraModifierComponent>> m_zones;
};

CamModifier freeZone()
{
    CamModifier modifier;
    modifier.m_constraintLeftIsActive = modifier.m_constraintRightIsActive = false;
    modifier.m_constraintTopIsActive = modifier.m_constraintBottomIsActive = false;
    return modifier;
}
} // namespace

using CameraZoneTest = ZoneStage;

TEST_F(CameraZoneTest, APlacedZoneTakesTheDefaultScaleAndRegistersWhileEnabled)
{
    CameraModifierComponent* zone = addZone(Vec3d(10.0f, 5.0f, 0.0f), Vec2d(1.0f, 1.0f), freeZone());
    const AABB box = zone->getModifierAABB();
    EXPECT_NEAR(box.getWidth(), 32.4f, 1e-4f);
    EXPECT_NEAR(box.getHeight(), 18.225f, 1e-4f);
    EXPECT_NEAR(box.getCenter().x, 10.0f, 1e-4f);
    EXPECT_TRUE(m_manager->isCamModifierRegistered(zone));

    EventPause pause;
    pause.setPause(true);
    zone->onEvent(&pause);
    EXPECT_FALSE(m_manager->isCamModifierRegistered(zone));
    EventTrigger trigger;
    trigger.setActivated(true);
    zone->onEvent(&trigger);
    EXPECT_TRUE(m_manager->isCamModifierRegistered(zone));
    zone->onSceneInactive();
    EXPECT_FALSE(m_manager->isCamModifierRegistered(zone));
}

TEST_F(CameraZoneTest, BorderBandsAreLimitedToTheZoneAndWeighTheirSide)
{
    struct Case
    {
        f32 start;
        f32 end;
        f32 startAfter;
        f32 endAfter;
    } const cases[] = {{3.0f, 5.0f, 2.0f, 4.0f}, {8.0f, 0.0f, 6.0f, 0.0f}, {-2.0f, 1.0f, 2.0f, 1.0f}};
    for (const Case& c : cases)
    {
        CamModifier modifier = freeZone();
        modifier.m_borderBlendingStart = c.start;
        modifier.m_borderBlendingEnd = c.end;
        CameraModifierComponent* zone = addZone(Vec3d(3.0f, 0.0f, 0.0f), Vec2d(6.0f, 4.0f), modifier);
        EXPECT_FLOAT_EQ(zone->getModifier().m_borderBlendingStart, c.startAfter);
        EXPECT_FLOAT_EQ(zone->getModifier().m_borderBlendingEnd, c.endAfter);
        zone->onStartDestroy(false);
    }

    // A zone pointing right: the start band on the left, the end band on the
    // right; 0 at the edge, 1 at the inner threshold and outside the bands.
    CamModifier modifier = freeZone();
    modifier.m_borderBlendingStart = 2.0f;
    modifier.m_borderBlendingEnd = 1.0f;
    CameraModifierComponent* zone = addZone(Vec3d(5.0f, 0.0f, 0.0f), Vec2d(10.0f, 4.0f), modifier);
    AABB strip;
    EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(0.0f, 0.0f), strip, true), 0.0f);
    EXPECT_NEAR(strip.getMin().x, -1.01f, 1e-5f);
    EXPECT_NEAR(strip.getMax().x, -0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(1.0f, 0.0f), strip, true), 0.5f);
    EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(2.0f, 0.0f), strip, true), 1.0f);
    EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(5.0f, 1.0f), strip, true), 1.0f);
    EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(9.5f, 0.0f), strip, true), 0.5f);
    EXPECT_NEAR(strip.getMin().x, 10.01f, 1e-5f);

    // Pointing left (angle pi): the start band moves to the right.
    CameraModifierComponent* left = addZone(Vec3d(5.0f, 20.0f, 0.0f), Vec2d(10.0f, 4.0f), modifier, MTH_PI);
    EXPECT_FLOAT_EQ(left->getBorderBlending(Vec2d(9.0f, 20.0f), strip, false), 0.5f);
    EXPECT_FLOAT_EQ(left->getBorderBlending(Vec2d(0.5f, 20.0f), strip, false), 0.5f);
}

TEST_F(CameraZoneTest, TheZoneIsTheActorsBoxGrownByTheScaledLocalBox)
{
    // Local box (1, 1)-(2, 2) at scale 2 on an actor at the origin: the
    // actor's box starts at its position and takes in (2, 2)-(4, 4), so the
    // zone is (0, 0)-(4, 4) and its left band of width 1 ends at x 1.
    CamModifier modifier = freeZone();
    modifier.m_borderBlendingStart = 1.0f;
    CameraModifierComponent* zone =
        addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(2.0f, 2.0f), modifier, 0.0f, AABB(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 2.0f)));
    Actor* actor = zone->GetActor();
    struct Row
    {
        Vec2d position;
        AABB box;
        f32 weightAt25; // at (x + 2.5, 3)
    } const rows[] = {
        {Vec2d(0.0f, 0.0f), AABB(Vec2d(0.0f, 0.0f), Vec2d(4.0f, 4.0f)), 1.0f},
        {Vec2d(10.0f, 0.0f), AABB(Vec2d(10.0f, 0.0f), Vec2d(14.0f, 4.0f)), 1.0f},
    };
    AABB strip;
    for (const Row& row : rows)
    {
        actor->setPos(Vec3d(row.position.x, row.position.y, 0.0f));
        // What the actor's update does before its components update.
        actor->setAABB(AABB(actor->get2DPos()));
        zone->Update(1.0f / 30.0f);
        const AABB box = zone->getModifierAABB();
        EXPECT_EQ(box.getMin(), row.box.getMin()) << row.position.x;
        EXPECT_EQ(box.getMax(), row.box.getMax()) << row.position.x;
        EXPECT_EQ(zone->getModifierAABBMax().getMin(), row.box.getMin()) << row.position.x;
        EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(row.position.x + 2.5f, 3.0f), strip, false), row.weightAt25)
            << row.position.x;
        EXPECT_FLOAT_EQ(zone->getBorderBlending(Vec2d(row.position.x + 0.5f, 3.0f), strip, false), 0.5f)
            << row.position.x;
    }
}

TEST_F(CameraZoneTest, ConstraintExtensionEasesOutHoldsAndRetracts)
{
    CamModifier modifier;
    modifier.m_constraintExtendedLeft.m_extensionOffset = 4.0f;
    modifier.m_constraintExtendedLeft.m_extendTime = 1.0f;
    modifier.m_constraintExtendedLeft.m_holdTime = 1.0f;
    modifier.m_constraintExtendedLeft.m_retractTime = 1.0f;
    modifier.m_constraintExtendedRight.m_extensionOffset = 2.0f;
    modifier.m_constraintRightIsActive = false; // its offset is forced to 0
    CameraModifierComponent* zone = addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(10.0f, 10.0f), modifier);
    EXPECT_EQ(zone->getExtensionOffset(CameraModifierComponent::Side_Right), 0.0f);
    EXPECT_NEAR(zone->getModifierAABBMax().getMin().x, -9.0f, 1e-5f);

    using S = CameraModifierComponent;
    zone->setConstraintExtendedLeft(2.0f); // half the offset
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Extending));
    EXPECT_FLOAT_EQ(zone->getExtendedParams(S::Side_Left).m_progress, 0.5f);
    EXPECT_FLOAT_EQ(zone->getExtensionDest(S::Side_Left), 4.0f);
    zone->updateConstraintExtended(0.25f);
    const LogisticParams curve = []
    {
        LogisticParams c;
        c.m_xMin = -10.0f;
        c.m_xMax = 10.0f;
        return c;
    }();
    EXPECT_NEAR(zone->getExtensionCur(S::Side_Left), curve.getValue(0.75f) * 4.0f, 1e-5f);
    zone->updateConstraintExtended(0.25f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Holding));
    EXPECT_NEAR(zone->getModifierAABBCur().getMin().x, -5.0f - curve.getValue(1.0f) * 4.0f, 1e-5f);
    // A request while holding restarts the hold without moving the edge.
    zone->updateConstraintExtended(0.5f);
    zone->setConstraintExtendedLeft(1.0f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_progress, 0.0f);
    zone->updateConstraintExtended(0.9f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Holding));
    zone->updateConstraintExtended(0.2f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Retracting));
    zone->updateConstraintExtended(0.5f);
    const f32 halfWay = zone->getExtensionCur(S::Side_Left);
    EXPECT_NEAR(halfWay, curve.getValue(0.5f) * 4.0f, 1e-5f);
    // A request while retracting: a new extension while the old push decays.
    zone->setConstraintExtendedLeft(0.0f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Extending));
    EXPECT_FLOAT_EQ(zone->getExtendedParams(S::Side_Left).m_decrease.m_progress, 0.5f);
    zone->updateConstraintExtended(0.1f);
    const f32 d = curve.getValue(0.4f) * 4.0f;
    EXPECT_NEAR(zone->getExtensionCur(S::Side_Left), d + curve.getValue(0.1f) * (4.0f - d), 1e-5f);

    zone->resetExtension();
    EXPECT_EQ(zone->getExtensionCur(S::Side_Left), 0.0f);
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_state, u32(S::State_Idle));
    EXPECT_FLOAT_EQ(zone->getExtensionDest(S::Side_Left), 4.0f);

    // Completed at once (the camera does so on a cut): the edge is out by
    // the full offset whatever the request asked.
    zone->setConstraintExtendedLeft(1.0f);
    zone->setConstraintExtendedLeftToDest();
    EXPECT_EQ(zone->getExtendedParams(S::Side_Left).m_progress, 1.0f);
    EXPECT_FLOAT_EQ(zone->getExtensionCur(S::Side_Left), 4.0f);
    EXPECT_NEAR(zone->getModifierAABBCur().getMin().x, -9.0f, 1e-5f);
}

TEST_F(CameraZoneTest, LookupRanksByPriorityThenDepthAndSkipsFrozenWorlds)
{
    CamModifier low = freeZone();
    CamModifier high = freeZone();
    high.m_priority = 2;
    CameraModifierComponent* near = addZone(Vec3d(0.0f, 0.0f, 1.0f), Vec2d(10.0f, 10.0f), low);
    CameraModifierComponent* far = addZone(Vec3d(0.0f, 0.0f, 5.0f), Vec2d(10.0f, 10.0f), low);
    CameraModifierComponent* twin = addZone(Vec3d(0.0f, 0.0f, 1.0f), Vec2d(10.0f, 10.0f), low);
    const AABB point(Vec2d(1.0f, 1.0f));
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 0.0f, false), near); // equal distance: first
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 4.0f, false), far);
    (void)twin;
    // The edge is included; outside no zone holds.
    EXPECT_EQ(m_manager->getCameraModifierComponent(AABB(Vec2d(5.0f, 5.0f)), 0.0f, false), near);
    EXPECT_EQ(m_manager->getCameraModifierComponent(AABB(Vec2d(50.0f, 0.0f)), 0.0f, false), nullptr);
    Vec2d direction(7.0f, 7.0f);
    EXPECT_FALSE(m_manager->getMapDirection(direction, Vec3d(50.0f, 0.0f, 0.0f)));
    EXPECT_EQ(direction, Vec2d(7.0f, 7.0f));
    // Constrained only: none of these limits the view.
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 0.0f, true), nullptr);

    CameraModifierComponent* everywhere = addZone(Vec3d(100.0f, 0.0f, 0.0f), Vec2d(1.0f, 1.0f), high);
    everywhere->setEverywhere(true);
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 0.0f, false), everywhere);
    EXPECT_EQ(m_manager->getCameraModifierComponent(AABB(Vec2d(-500.0f, 3.0f)), 0.0f, false), everywhere);
    CameraModifierComponent* walled = addZone(Vec3d(0.0f, 0.0f, 9.0f), Vec2d(10.0f, 10.0f), CamModifier());
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 0.0f, true), walled);
    EXPECT_TRUE(m_manager->getMapDirection(direction, Vec3d(-500.0f, 0.0f, 0.0f)));
    EXPECT_EQ(direction, Vec2d(1.0f, 0.0f));

    m_world.setFlag(World::Flag_AllowUpdate, false);
    EXPECT_EQ(m_manager->getCameraModifierComponent(point, 0.0f, false), nullptr);
    EXPECT_FALSE(m_manager->isCamModifierComponentActive(near));
    m_world.setFlag(World::Flag_AllowUpdate, true);
}

TEST_F(CameraZoneTest, PredictionAfterATeleportTakesTheZoneAndItsLimits)
{
    CamModifier open = freeZone();
    open.m_lookAtOffset = Vec3d(1.0f, 2.0f, 20.0f);
    addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(40.0f, 40.0f), open);
    CameraData data;
    data.m_position = Vec3d(3.0f, 4.0f, 0.0f);
    m_manager->predictCameraDataAfterTeleport(data, false);
    EXPECT_EQ(data.m_position, Vec3d(3.0f, 4.0f, 13.0f)); // no constrained zone: own depth
    CamModifier walled;
    walled.m_lookAtOffset = Vec3d(1.0f, 2.0f, 20.0f);
    walled.m_constraintRightIsActive = walled.m_constraintTopIsActive = walled.m_constraintBottomIsActive = false;
    addZone(Vec3d(100.0f, 0.0f, 0.0f), Vec2d(40.0f, 40.0f), walled);
    data = CameraData();
    data.m_position = Vec3d(81.0f, 0.0f, 0.0f);
    m_manager->predictCameraDataAfterTeleport(data, true);
    EXPECT_FLOAT_EQ(data.m_depth, 20.0f);
    // The view (half width 20 tan(pi/8) at ratio 1) is pushed off the left edge.
    const f32 half = 20.0f * std::tan(0.7853982f * 0.5f);
    EXPECT_NEAR(data.m_position.x, 80.0f + half, 1e-4f);
    EXPECT_NEAR(data.m_position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(data.m_position.z, 20.0f, 1e-5f);
}

TEST_F(CameraZoneTest, ViewQueriesMeasureAtTheirDistance)
{
    m_manager->preApplyCameraPos(1, Vec3d(2.0f, 3.0f, 10.0f));
    AABB box(Vec2d(9.0f, 9.0f), Vec2d(9.0f, 9.0f));
    EXPECT_FALSE(m_manager->getAABB(10.0f, box));
    EXPECT_EQ(box.getMin(), Vec2d(9.0f, 9.0f));
    ASSERT_TRUE(m_manager->getAABB(0.0f, box));
    const f32 h = 10.0f * std::tan(0.7853982f * 0.5f);
    EXPECT_NEAR(box.getMax().y, 3.0f + h, 1e-5f);

    Vec3d eye;
    m_manager->getPredictPosition(AABB(Vec2d(0.0f, 0.0f), Vec2d(4.0f, 2.0f)), 1.0f, eye);
    EXPECT_NEAR(eye.z, 1.0f + 2.0f / std::tan(0.7853982f * 0.5f), 1e-4f);

    // A box narrower than the view: centred, and the eye moves closer until
    // the width fits.
    Vec3d position(0.0f, 0.0f, 20.0f);
    const AABB narrow(Vec2d(10.0f, -50.0f), Vec2d(14.0f, 50.0f));
    m_manager->getPredictPositionInConstraintAABB(narrow, 20.0f, position, 0.7853982f);
    EXPECT_FLOAT_EQ(position.x, 12.0f);
    EXPECT_NEAR(position.z,
                20.0f + (4.0f - 2.0f * 20.0f * std::tan(0.7853982f * 0.5f)) * 0.5f / std::tan(0.7853982f * 0.5f),
                1e-3f);
    // A larger box only slides the position inside.
    position = Vec3d(0.0f, 0.0f, 20.0f);
    m_manager->getPredictPositionInConstraintAABB(AABB(Vec2d(5.0f, -50.0f), Vec2d(100.0f, 50.0f)), 10.0f, position,
                                                  0.7853982f);
    EXPECT_NEAR(position.x, 5.0f + 10.0f * std::tan(0.7853982f * 0.5f), 1e-5f);
    EXPECT_EQ(position.z, 20.0f);

    FrustumDesc frustum;
    CameraControllerManager::predictViewFrustum(frustum, AABB3d(Vec3d(-8.0f, -4.5f, 2.0f), Vec3d(8.0f, 4.5f, 3.0f)),
                                                16.0f / 9.0f, 0.7853982f, 0.0f);
    // The eye sits 4.5 cot(pi/8) in front of the box: the near plane (0.1
    // from the eye, facing -z) lies at z = 2 + 10.864 - 0.1.
    const Plane& nearPlane = frustum.m_planes[FrustumDesc::Plane_Near];
    EXPECT_NEAR(std::fabs(nearPlane.m_dist / nearPlane.m_normal.z), 2.0f + 4.5f / std::tan(MTH_PI / 8.0f) - 0.1f,
                2e-3f);
}
