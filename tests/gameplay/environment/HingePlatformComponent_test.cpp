// Hinge bones that bend under the weight their branch carries: the weight
// each row carries, the target it springs to, the pose it writes every frame
// and the collision polylines that follow it; then the data that would
// divide by zero and the edges a polyline does not have.

#include "../trigger/TriggerTestSupport.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/HingePlatformComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/RegionsManager.h"

#include <cmath>
#include <functional>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
using HingeRow = HingePlatformComponent_Template::HingeBoneData;
using HingeSurface = HingePlatformComponent_Template::PlatformData;

constexpr f32 k_hingeFrame = 1.0f / 60.0f;
const StringID k_arm("arm");
const StringID k_joint("joint");
const StringID k_span("span");

// The physics world outlives the fixture's actors (a base made first). It is
// made once the id server is there, so that its pooled phantoms have
// references that hits can name.
struct HingeWorldHolder
{
    std::unique_ptr<PhysWorld> m_world;
    RegionsManager m_regions;
};

class HingePlatformTest : public HingeWorldHolder, public TriggerWorld
{
protected:
    HingePlatformTest()
    {
        m_world = std::make_unique<PhysWorld>();
        registerPlatformComponents(m_components, m_componentTemplates);
        registerEventClass<EventDetach>(m_events);
        registerEventClass<EventAnimUpdated>(m_events);
        registerEventClass<EventQueryBlocksHits>(m_events);
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        if (m_components.getClassInfo(RenderSimpleAnimComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<RenderSimpleAnimComponent>(RenderSimpleAnimComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(RenderSimpleAnimComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<RenderSimpleAnimComponent_Template>(
                RenderSimpleAnimComponent_Template::GetClassCRCStatic());
        m_previousRegions = Singletons::m_this->m_regionsManager;
        Singletons::m_this->m_regionsManager = &m_regions;
        // A chain root, b1, b2, b3, each bone 1 long and lying straight to
        // the right. "arm" runs along b3, from its start to its end; "joint"
        // has both points where b2 ends and b3 starts: an edge of length 0;
        // "span" runs from b2's start (on b2) to b3's start (on b3).
        m_rig =
            std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root", "b1", "b2", "b3"}, true,
                                                std::vector<test::RigPolyline>{{"arm", {{"b3", 0.0f}, {"b3", 1.0f}}},
                                                                               {"joint", {{"b2", 1.0f}, {"b3", 0.0f}}},
                                                                               {"span", {{"b2", 0.0f}, {"b3", 0.0f}}}});
        AnimPolyline* lines = m_rig->skeleton().m_polylineBank->m_polylines.data();
        lines[0].m_pointIndex.set(StringID("armStart").getId(), 0);
        lines[0].m_pointIndex.set(StringID("armTip").getId(), 1);
        lines[1].m_pointIndex.set(StringID("jointIn").getId(), 0);
        lines[1].m_pointIndex.set(StringID("jointOut").getId(), 1);
        lines[2].m_pointIndex.set(StringID("spanIn").getId(), 0);
        lines[2].m_pointIndex.set(StringID("spanOut").getId(), 1);
        test::RigTrackDesc pose;
        pose.name = "pose";
        pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, 0, 0}}};
        pose.lastFrame = 10;
        pose.polylines = {"arm", "joint", "span"};
        m_rig->addTrack(pose);
    }
    ~HingePlatformTest() override { Singletons::m_this->m_regionsManager = m_previousRegions; }

    static HingeRow row(const char* bone, f32 boneWeight = 0.0f, f32 resistance = 0.0f, f32 minAngle = -1.5f,
                        f32 maxAngle = 1.5f)
    {
        HingeRow r;
        r.m_boneName = StringID(bone);
        r.m_boneWeight = boneWeight;
        r.m_resistance = resistance;
        r.m_minAngle = Angle(minAngle);
        r.m_maxAngle = Angle(maxAngle);
        // Well damped, so that a few seconds settle it.
        r.m_damping = 4.0f;
        return r;
    }

    // The chain's actor at (10, 20) with the hinge rows, its animation and a
    // simple-animation renderer, active and showing its first frame.
    HingePlatformComponent* chain(std::vector<HingeRow> rows, std::vector<HingeSurface> surfaces = {},
                                  const std::function<void(HingePlatformComponent_Template&)>& tune = {})
    {
        auto* tpl = new HingePlatformComponent_Template();
        for (const HingeRow& r : rows)
            tpl->m_hingeBones.push_back(r);
        for (const HingeSurface& s : surfaces)
            tpl->m_platforms.push_back(s);
        if (tune)
            tune(*tpl);
        auto* component = new HingePlatformComponent();
        m_owner = owner("hinged", {new AnimLightComponent_Template(), tpl, new RenderSimpleAnimComponent_Template()},
                        {new AnimLightComponent(), component, new RenderSimpleAnimComponent()});
        m_owner->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_anim = m_owner->GetComponent<AnimLightComponent>();
        m_render = m_owner->GetComponent<RenderSimpleAnimComponent>();
        m_rig->attach(*m_anim);
        m_owner->onBecomeActive();
        m_anim->Update(0.0f);
        component->onResourceReady();
        m_hinge = component;
        frame();
        return component;
    }

    // One frame as the world runs it: the animation samples its pose, the
    // hinges bend it, the renderer rebuilds the bones and announces them.
    void frame(f32 dt = k_hingeFrame)
    {
        m_anim->Update(dt);
        m_hinge->Update(dt);
        m_render->Update(dt);
    }

    Recorder* rider(const Vec2d& at)
    {
        Recorder* a = loadActor<Recorder>("world/plain.tpl", {}, false);
        m_scene.registerPickable(a);
        name_(a, "rider");
        a->setPos(Vec3d(at.x, at.y, 0.0f));
        return a;
    }

    void stick(Actor* who, const StringID& line, u32 edge, f32 weight, const Vec2d& speed = Vec2d(0.0f, 0.0f))
    {
        EventStickOnPolyline event;
        event.setSender(who->getRef());
        event.setPolyline(m_hinge->getPolylineFromAnimRef(line)->getRef());
        event.setEdgeIndex(edge);
        event.setWeight(weight);
        event.setSpeed(speed);
        event.setPos(who->get2DPos());
        event.setIsSticked(true);
        m_owner->onEvent(&event);
    }

    void hang(Actor* who, const StringID& line, u32 edge, f32 ratio, f32 weight, const Vec2d& speed)
    {
        EventHanging event;
        event.setSender(who->getRef());
        event.setPolyline(m_hinge->getPolylineFromAnimRef(line)->getRef());
        event.setEdgeIndex(edge);
        event.setEdgeRatio(ratio);
        event.setWeight(weight);
        event.setSpeed(speed);
        event.setIsHanging(true);
        m_owner->onEvent(&event);
    }

    Vec2d bone(const char* name, bool end) const
    {
        Vec2d p;
        EXPECT_TRUE(m_anim->getBonePos(static_cast<u32>(m_anim->getBoneIndex(StringID(name))), p, end));
        return p;
    }

    std::unique_ptr<test::SkeletalRig> m_rig;
    Recorder* m_owner = nullptr;
    AnimLightComponent* m_anim = nullptr;
    RenderSimpleAnimComponent* m_render = nullptr;
    HingePlatformComponent* m_hinge = nullptr;
    RegionsManager* m_previousRegions = nullptr;
};

TEST_F(HingePlatformTest, TheChainBendsTowardGravityUnderTheWeightItsBranchesCarry)
{
    // Rows b1 (dead zone 2 x 0.05), b2 and b3 (each 0.5 of its own).
    HingePlatformComponent* hinge = chain({row("b1", 0.0f, 2.0f), row("b2", 0.5f), row("b3", 0.5f)});
    const auto& rows = hinge->getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_parentRow, PolylineComponent::InvalidIndex) << "the root bone is no hinge";
    EXPECT_EQ(rows[1].m_parentRow, 0u);
    EXPECT_EQ(rows[2].m_parentRow, 1u);
    ASSERT_EQ(hinge->getOrder().size(), 3u);
    EXPECT_EQ(hinge->getOrder()[0], 2u) << "children before their parents";
    EXPECT_EQ(hinge->getOrder()[2], 0u);
    const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
    ASSERT_NE(arm, nullptr);
    const Vec2d tipAtRest = arm->getPosAt(1);

    // Weight 4 three quarters along b3's polyline: all of it on b3's row,
    // a quarter through the edge's start point and the rest through its end.
    const Vec2d start = arm->getPosAt(0);
    stick(rider(start + (arm->getPosAt(1) - start) * 0.75f), k_arm, 0, 4.0f);
    frame();
    ASSERT_EQ(hinge->getWeights().size(), 3u);
    EXPECT_NEAR(hinge->getWeights()[2], 4.5f, 1e-4f);
    EXPECT_NEAR(hinge->getWeights()[1], 5.0f, 1e-4f);
    EXPECT_NEAR(hinge->getWeights()[0], 5.0f, 1e-4f);
    // 0.05 rad per unit of the child branch's weight, toward gravity (down,
    // clockwise), less the dead zone; a leaf has no target of its own.
    EXPECT_NEAR(rows[2].m_targetAngle, 0.0f, 1e-6f);
    EXPECT_NEAR(rows[1].m_targetAngle, -0.225f, 1e-5f);
    EXPECT_NEAR(rows[0].m_targetAngle, -0.15f, 1e-5f);

    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_NEAR(rows[0].m_angle, -0.15f, 1e-3f) << "the root settles at its target";
    EXPECT_NEAR(rows[1].m_angle, -0.225f, 1e-3f);
    EXPECT_NEAR(rows[2].m_angle, 0.0f, 1e-3f);
    // The pose holds the animated angle plus the hinge angle, whatever the
    // number of frames: b3 points 0.375 rad below the horizontal.
    const Vec2d b3 = bone("b3", true) - bone("b3", false);
    EXPECT_NEAR(std::atan2(b3.y, b3.x), -0.375f, 2e-3f);
    // The collision polyline follows the bent bones: the tip went down by
    // sin 0.15 + 2 sin 0.375.
    EXPECT_NEAR(arm->getPosAt(1).x, bone("b3", true).x, 1e-4f);
    EXPECT_NEAR(arm->getPosAt(1).y, bone("b3", true).y, 1e-4f);
    EXPECT_NEAR(arm->getPosAt(1).y - tipAtRest.y, -(std::sin(0.15f) + 2.0f * std::sin(0.375f)), 5e-3f);
}

TEST_F(HingePlatformTest, TheWeightTargetLosesTheDeadZoneAndStaysWithinItsArc)
{
    struct Case
    {
        f32 resistance;
        f32 minAngle;
        f32 maxAngle;
        f32 expected;
    };
    // b1 carries 5 (0.25 rad) toward its negative side.
    const Case cases[] = {
        {0.0f, -1.0f, 1.0f, -0.25f}, {2.0f, -1.0f, 1.0f, -0.15f},
        {6.0f, -1.0f, 1.0f, 0.0f},  // the dead zone swallows it
        {20.0f, -1.0f, 1.0f, 0.0f}, // dead zone of 1 rad
        {0.0f, -0.1f, 0.1f, -0.1f}, // the nearer bound, signed as given
        {0.0f, 0.05f, 0.5f, 0.05f}, // an arc on the other side
    };
    for (const Case& c : cases)
    {
        HingePlatformComponent* hinge =
            chain({row("b1", 0.0f, c.resistance, c.minAngle, c.maxAngle), row("b2", 0.5f), row("b3", 0.5f)});
        const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
        ASSERT_NE(arm, nullptr);
        stick(rider(arm->getPosAt(1)), k_arm, 0, 4.0f);
        frame();
        EXPECT_NEAR(hinge->getRows()[0].m_targetAngle, c.expected, 1e-5f)
            << c.resistance << " [" << c.minAngle << ", " << c.maxAngle << "]";
    }
}

TEST_F(HingePlatformTest, EdgesThePolylineLacksCarryNothingAndAPointSizedEdgeLoadsItsStartBone)
{
    HingePlatformComponent* hinge = chain({row("b1"), row("b2", 0.5f), row("b3", 0.5f)});
    const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
    const PolyLine* joint = hinge->getPolylineFromAnimRef(k_joint);
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(joint, nullptr);
    ASSERT_EQ(joint->getEdgeCount(), 1u);
    EXPECT_NEAR(joint->getEdgeAt(0).m_length, 0.0f, 1e-5f);

    // The default edge of a stick event and an edge past the end.
    stick(rider(arm->getPosAt(1)), k_arm, 0xFFFFFFFFu, 4.0f);
    stick(rider(arm->getPosAt(1)), k_arm, 1, 4.0f);
    frame();
    EXPECT_EQ(hinge->getUsers().size(), 2u) << "the records stay until their actors leave";
    EXPECT_NEAR(hinge->getWeights()[2], 0.5f, 1e-6f);
    EXPECT_NEAR(hinge->getWeights()[1], 1.0f, 1e-6f);

    // The zero-length edge from b2's end to b3's start: all on b2.
    stick(rider(joint->getPosAt(0) + Vec2d(0.3f, 0.0f)), k_joint, 0, 2.0f);
    frame();
    EXPECT_NEAR(hinge->getWeights()[2], 0.5f, 1e-6f);
    EXPECT_NEAR(hinge->getWeights()[1], 3.0f, 1e-5f);
    EXPECT_NEAR(hinge->getWeights()[0], 3.0f, 1e-5f);
    EXPECT_NEAR(hinge->getRows()[0].m_targetAngle, -0.15f, 1e-5f);
}

TEST_F(HingePlatformTest, ASurfaceWithoutTiltLimitAndEqualSoftenBoundsStayFinite)
{
    HingeRow softened = row("b2", 0.5f);
    softened.m_softenEnabled = true;
    softened.m_softenStart = Angle(0.2f);
    softened.m_softenEnd = Angle(0.2f);
    softened.m_softenFactor = 0.5f;
    HingeSurface surface;
    surface.m_polylineId = k_arm;
    surface.m_tiltBone = StringID("b3");
    surface.m_scaleBone = StringID("b3");
    surface.m_maxTilt = Angle(0.0f);
    // b2 is the root hinge and b3 weighs nothing of its own: both rest at
    // 0 until actors come.
    HingePlatformComponent* hinge = chain({softened, row("b3")}, {surface});
    ASSERT_EQ(hinge->getPlatformRecords().size(), 1u);
    EXPECT_EQ(hinge->getPlatformRecords()[0].m_tiltRow, 1u);
    const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
    ASSERT_NE(arm, nullptr);

    // A hang on an edge the surface does not have: no landing push.
    Recorder* climber = rider(arm->getPosAt(0));
    hang(climber, k_arm, 7, 0.5f, 1.0f, Vec2d(5.0f, 0.0f));
    EXPECT_EQ(hinge->getPlatformRecords()[0].m_scaleSpeed, 0.0f);
    // On its edge, the push along the surface drives the scale spring.
    hang(rider(arm->getPosAt(0)), k_arm, 0, 0.0f, 1.0f, Vec2d(5.0f, 0.0f));
    EXPECT_NEAR(hinge->getPlatformRecords()[0].m_scaleSpeed, 5.0f, 1e-4f);
    stick(rider(arm->getPosAt(1)), k_arm, 0, 4.0f, Vec2d(0.0f, -3.0f));

    frame();
    const auto& rows = hinge->getRows();
    // The surface's weight goes to its tilt row (the hang on a missing edge
    // has none); no lean without a limit.
    EXPECT_NEAR(hinge->getWeights()[1], 1.0f + 4.0f, 1e-4f);
    EXPECT_EQ(rows[1].m_targetAngle, 0.0f);
    // b2 is at angle 0 and softened whole: stiffness x factor, no ramp.
    const f32 target = rows[0].m_targetAngle;
    EXPECT_NEAR(target, -0.25f, 1e-5f);
    EXPECT_NEAR(rows[0].m_angularSpeed, target * 5.0f * 0.5f * k_hingeFrame, 1e-6f);
    for (int i = 0; i < 120; ++i)
        frame();
    for (const auto& r : rows)
    {
        EXPECT_TRUE(std::isfinite(r.m_angle));
        EXPECT_TRUE(std::isfinite(r.m_angularSpeed));
        EXPECT_TRUE(std::isfinite(r.m_platformScale));
    }
}
TEST_F(HingePlatformTest, AUserSharesItsWeightBetweenTheBonesOfItsEdgeEnds)
{
    struct Case
    {
        f32 along;
        f32 onB3;
    };
    // Weight 2 at the start, halfway and at the end of the edge from b2's
    // start to b3's start, and beyond its end (clamped).
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 2.0f}};
    for (const Case& c : cases)
    {
        HingePlatformComponent* hinge = chain({row("b2"), row("b3")});
        const PolyLine* span = hinge->getPolylineFromAnimRef(k_span);
        ASSERT_NE(span, nullptr);
        const Vec2d start = span->getPosAt(0);
        stick(rider(start + (span->getPosAt(1) - start) * c.along), k_span, 0, 2.0f);
        frame();
        EXPECT_NEAR(hinge->getWeights()[1], c.onB3, 1e-4f) << c.along;
        EXPECT_NEAR(hinge->getWeights()[0] - hinge->getWeights()[1], 2.0f - c.onB3, 1e-4f) << c.along;
    }
}

TEST_F(HingePlatformTest, ASurfaceLeansTowardItsActorsAndGivesUnderTheirWeightDownToItsFloor)
{
    HingeSurface surface;
    surface.m_polylineId = k_arm;
    surface.m_tiltBone = StringID("b3");
    surface.m_scaleBone = StringID("b3");
    surface.m_maxTilt = Angle(0.3f);
    surface.m_leanWeight = 2.0f;
    surface.m_maxWeightCompression = 1.4f;
    surface.m_minScale = 0.0f;

    // Standing above b3's start: the lean is the whole limit, toward the
    // actor's side, unless the actor is lighter than the lean weight; both
    // compress, by their weight.
    struct Standing
    {
        f32 weight;
        f32 lean;
        f32 targetScale;
    };
    for (const Standing& c : {Standing{1.0f, 0.0f, 0.5f}, Standing{3.0f, 0.3f, 0.3f}})
    {
        HingePlatformComponent* hinge = chain({row("b2"), row("b3")}, {surface});
        const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
        ASSERT_NE(arm, nullptr);
        stick(rider(arm->getPosAt(0) + Vec2d(0.0f, 1.0f)), k_arm, 0, c.weight);
        frame();
        EXPECT_NEAR(hinge->getRows()[1].m_targetAngle, c.lean, 1e-5f) << c.weight;
        EXPECT_NEAR(hinge->getPlatformRecords()[0].m_targetScale, c.targetScale, 1e-5f) << c.weight;
    }

    // A hanging actor always leans it: + the limit at the start of its edge,
    // nothing halfway, - the limit at the end.
    struct Hanging
    {
        f32 ratio;
        f32 lean;
    };
    for (const Hanging& c : {Hanging{0.0f, 0.3f}, Hanging{0.5f, 0.0f}, Hanging{1.0f, -0.3f}})
    {
        HingePlatformComponent* hinge = chain({row("b2"), row("b3")}, {surface});
        hang(rider(Vec2d(0.0f, 0.0f)), k_arm, 0, c.ratio, 1.0f, Vec2d(0.0f, 0.0f));
        frame();
        EXPECT_NEAR(hinge->getRows()[1].m_targetAngle, c.lean, 1e-5f) << c.ratio;
    }

    // Three heavy actors ask for less than nothing: the scale stops at 0.1,
    // whatever the surface's minimum, and so does the bone.
    HingePlatformComponent* hinge = chain({row("b2"), row("b3")}, {surface});
    const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
    for (int i = 0; i < 3; ++i)
        stick(rider(arm->getPosAt(1)), k_arm, 0, 10.0f);
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_EQ(hinge->getPlatformRecords()[0].m_targetScale, 0.0f);
    EXPECT_NEAR(hinge->getRows()[1].m_platformScale, 0.1f, 1e-6f);
    EXPECT_EQ(hinge->getPlatformRecords()[0].m_scaleSpeed, 0.0f);
    EXPECT_NEAR((bone("b3", true) - bone("b3", false)).norm(), 0.1f, 1e-4f);
}

TEST_F(HingePlatformTest, HitsTurnTheHitBoneUnlessItResistsAndItsPolylineNeverBlocksThem)
{
    for (const f32 resistance : {0.0f, 20.0f})
    {
        HingePlatformComponent* hinge = chain({row("b2"), row("b3", 0.0f, resistance)});
        const PhysPhantom* phantom = hinge->getRows()[1].m_phantom;
        ASSERT_NE(phantom, nullptr);
        EXPECT_TRUE(phantom->isInWorld());
        HitStim stim;
        stim.setDirection(Vec2d(0.0f, -1.0f));
        stim.setHitLevel(1);
        SCollidableContact contact;
        contact.m_collidableRef = phantom->getRef();
        contact.m_edgeIndex = 0;
        stim.getContacts().push_back(contact);
        m_owner->onEvent(&stim);
        // Down across a bone lying to the right: hit factor 5, level 1.
        EXPECT_NEAR(hinge->getTorques()[1], resistance < 20.0f ? -10.0f : 0.0f, 1e-4f) << resistance;
        frame();
        // The push turns the row and its ancestors (less this update's
        // damping); nothing moves a bone that resists.
        for (u32 r = 0; r < 2; ++r)
        {
            if (resistance < 20.0f)
                EXPECT_LT(hinge->getRows()[r].m_angularSpeed, -0.1f) << r;
            else
                EXPECT_EQ(hinge->getRows()[r].m_angularSpeed, 0.0f) << r;
        }
        EXPECT_EQ(hinge->getTorques()[1], 0.0f) << "spent by the update";
        frame();
        EXPECT_EQ(hinge->getTorques()[1], 0.0f);
    }

    HingePlatformComponent* hinge = chain({row("b2"), row("b3")});
    PhysContactsContainer contacts;
    SCollidableContact onBone;
    onBone.m_ownerRef = hinge->getRows()[1].m_polyline->getRef();
    onBone.m_edgeIndex = 0;
    contacts.push_back(onBone);
    EventQueryBlocksHits query;
    query.setBlocksHits(true);
    query.setContacts(&contacts);
    m_owner->onEvent(&query);
    EXPECT_FALSE(query.getBlocksHits());
}
// Wind at a bone's end turns it by the wind across the bone, less its
// resistance: 2 up across b3 (lying right) with resistance 10 gives 1; b2's
// end lies outside the wind.
TEST_F(HingePlatformTest, WindAtABonesEndTurnsItByTheWindAcrossIt)
{
    HingePlatformComponent* hinge = chain({row("b2"), row("b3", 0.0f, 10.0f)});
    PhysForceModifierBox_Template zone;
    zone.m_width = zone.m_height = 0.5f;
    zone.m_forceVector = Vec2d(0.0f, 2.0f);
    PhysForceModifierBox wind;
    wind.setTemplate(&zone);
    Actor blower;
    blower.set2DPos(bone("b3", true));
    m_world->addWindForce(blower.getRef(), &wind, 0.0f, 0);
    hinge->addForces();
    EXPECT_NEAR(hinge->getTorques()[1], 1.0f, 1e-5f);
    EXPECT_EQ(hinge->getTorques()[0], 0.0f);
    frame();
    EXPECT_NEAR(hinge->getTorques()[1], 0.0f, 1e-6f) << "spent by the update";
    EXPECT_GT(hinge->getRows()[1].m_angularSpeed, 0.0f) << "turned up";
    EXPECT_GT(hinge->getRows()[0].m_angularSpeed, 0.0f) << "and its parent with it";
    m_world->removeWindForce(blower.getRef(), &wind);
}

// A force handed over at a named point of a platform's surface: its part
// along the tilt bone feeds the scale speed, its part across it leans the
// tilt row by 0.05 per unit, scaled by how far the point lies from the
// bone's line (a whole lean at the bone's start, none at its tip).
TEST_F(HingePlatformTest, AForceHandedToASurfacePointLeansAndScalesItsPlatform)
{
    registerEventClass<EventForceTransfer>(m_events);
    HingeSurface surface;
    surface.m_polylineId = k_arm;
    surface.m_tiltBone = StringID("b3");
    surface.m_scaleBone = StringID("b3");
    surface.m_maxTilt = Angle(0.5f);
    const struct
    {
        const char* point;
        f32 torque;
    } cases[] = {{"armStart", 0.2f}, {"armTip", 0.0f}, {"nowhere", 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.point);
        HingePlatformComponent* hinge = chain({row("b2"), row("b3")}, {surface});
        ASSERT_EQ(hinge->getPlatformRecords()[0].m_tiltRow, 1u);
        EventForceTransfer force(k_arm, StringID(c.point), Vec2d(0.0f, 0.0f), Vec2d(3.0f, -4.0f));
        m_owner->onEvent(&force);
        const bool found = std::string(c.point) != "nowhere";
        EXPECT_NEAR(hinge->getPlatformRecords()[0].m_scaleSpeed, found ? 3.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(hinge->getTorques()[1], c.torque, 1e-5f);
    }
}

// The animation swinging a bone's end gives the bone speed against the
// swing: 20 per unit the end moved, times the last step. Moving the chain up
// by 0.5 swings every end down relative to its new start.
TEST_F(HingePlatformTest, TheAnimationMovingABonesEndFeedsItsSpeed)
{
    for (const f32 rise : {0.5f, -0.5f})
    {
        SCOPED_TRACE(rise);
        HingePlatformComponent* hinge = chain({row("b2"), row("b3")});
        EXPECT_EQ(hinge->getRows()[1].m_angularSpeed, 0.0f);
        m_owner->setPos(Vec3d(10.0f, 20.0f + rise, 0.0f));
        frame();
        const f32 expected = (rise > 0.0f ? -1.0f : 1.0f) * 0.5f * k_hingeFrame * 20.0f;
        EXPECT_NEAR(hinge->getRows()[1].m_angularSpeed, expected, 1e-4f);
        EXPECT_NEAR(hinge->getRows()[0].m_angularSpeed, expected, 1e-4f);
    }
}
// An actor moving across a moving polyline pushes the bone under the
// polyline's edge it touches: its speed across the bone, times the force
// factor (100), times the resistance factor (resistance 10: 0.5). A walker
// on b3's "arm" moving down at 2 gives -100.
struct SpeedAnswer : IEventListener
{
    void onEvent(Event* event) override { static_cast<EventQueryPhysicsData*>(event)->setSpeed(speed); }
    Vec2d speed;
};

TEST_F(HingePlatformTest, AnActorMovingAcrossAMovingPolylinePushesTheBoneUnderIt)
{
    registerEventClass<EventQueryPhysicsData>(m_events);
    HingePlatformComponent* hinge = chain({row("b2"), row("b3")}, {},
                                          [](HingePlatformComponent_Template& tpl)
                                          {
                                              PolylineParameters arm;
                                              arm.m_polylineIds.push_back(k_arm);
                                              arm.m_hasPhantom = true;
                                              tpl.m_polylineParameters.push_back(arm);
                                              HingePlatformComponent_Template::MovingPolylineData moving;
                                              moving.m_polylineId = k_arm;
                                              moving.m_resistance = 10.0f;
                                              tpl.m_movingPolylines.push_back(moving);
                                          });
    const PolylineComponent::ProceduralPolyline* record = hinge->getProcPolylineFromAnimRef(k_arm);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->m_phantom, nullptr);
    const PolyLine* arm = hinge->getPolylineFromAnimRef(k_arm);
    const Vec2d middle = (arm->getPosAt(0) + arm->getPosAt(1)) * 0.5f;
    Recorder* walker = rider(middle);
    SpeedAnswer answer;
    walker->registerEvent(EventQueryPhysicsData::GetClassCRCStatic(), &answer);
    PhysShapeCircle feet(0.25f);
    PhysPhantomInitCommonInfo info;
    info.m_pos = middle;
    info.m_owner = walker->getRef();
    info.m_shape = &feet;
    info.m_collisionFilter = 0xFFFFFFFFu;
    PhysPhantom* phantom = m_world->allocPhantom(info);
    ASSERT_NE(phantom, nullptr);
    phantom->updateAABB();
    m_world->insertPhantom(phantom, 0.0f);

    for (const Vec2d& speed : {Vec2d(0.0f, 0.0f), Vec2d(0.0f, -2.0f)})
    {
        answer.speed = speed;
        frame(); // spends the torques
        hinge->updateMovingPolylines();
        // Across the bone as it lies now (the rows sag a little in the first
        // frames): about -100.
        const Vec2d along = hinge->getRows()[1].m_polyline->getEdgeAt(0).m_direction;
        EXPECT_NEAR(hinge->getTorques()[1], (along.x * speed.y - along.y * speed.x) * 100.0f * 0.5f, 1e-3f);
        EXPECT_NEAR(hinge->getTorques()[1], speed.y * 100.0f * 0.5f, 0.5f) << speed.y;
        EXPECT_EQ(hinge->getTorques()[0], 0.0f) << "b2 carries no part of the arm";
    }
    m_world->removePhantom(phantom);
    m_world->deallocPhantom(phantom);
    walker->unregisterEvent(EventQueryPhysicsData::GetClassCRCStatic(), &answer);
}
} // namespace
