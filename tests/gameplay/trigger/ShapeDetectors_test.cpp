// Shape detectors: where the shape is placed (template offset with flip,
// instance transform, scale), the box and the shape query; the player
// detector's filters with the point test; the frieze-contact detector's
// event-driven list.

#include "SkeletalRig.h"
#include "TriggerTestSupport.h"

#include "core/math/AABB.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Trigger/Detector/CameraDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/FriezeContactDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/Managers/Player.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class ShapeDetectorsTest : public TriggerWorld
{
protected:
    ShapeDetectorsTest()
    {
        m_components.RegisterObject<PlayerDetectorComponent>(PlayerDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<PlayerDetectorComponent_Template>(
            PlayerDetectorComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<CameraDetectorComponent>(CameraDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<CameraDetectorComponent_Template>(
            CameraDetectorComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<FriezeContactDetectorComponent>(
            FriezeContactDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<FriezeContactDetectorComponent_Template>(
            FriezeContactDetectorComponent_Template::GetClassCRCStatic());
    }

    PlayerDetectorComponent* playerDetector(PlayerDetectorComponent_Template* tpl, f32 halfSize,
                                            PlayerDetectorComponent* detector = new PlayerDetectorComponent())
    {
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(halfSize, halfSize));
        tpl->m_shape = box;
        m_zone = owner("zone", {tpl}, {detector});
        return detector;
    }

    // The loaded template of a detector (the cooked source is gone).
    static PlayerDetectorComponent_Template* loaded(PlayerDetectorComponent* detector)
    {
        const ActorComponent* base = detector;
        return const_cast<PlayerDetectorComponent_Template*>(
            static_cast<const PlayerDetectorComponent_Template*>(base->getTemplate()));
    }

    Recorder* m_zone = nullptr;
};

TEST_F(ShapeDetectorsTest, ShapePlacementAndQuery)
{
    struct Case
    {
        const char* name;
        bool flipped;
        bool instanceTransform;
        Vec2d basePos;
        Vec2d shapePos;
    };
    // Actor at (10, 5) with scale (2, 1); template offset (2, 1); instance
    // offset (1, 1).
    const Case cases[] = {
        {"plain", false, true, Vec2d(14.0f, 6.0f), Vec2d(16.0f, 7.0f)},
        {"flipped: mirrored along the direction only", true, true, Vec2d(6.0f, 6.0f), Vec2d(8.0f, 7.0f)},
        {"no instance transform", false, false, Vec2d(14.0f, 6.0f), Vec2d(14.0f, 6.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* tpl = new PlayerDetectorComponent_Template();
        tpl->m_offset = Vec2d(2.0f, 1.0f);
        auto* detector = new PlayerDetectorComponent();
        detector->m_instanceOffset = Vec2d(1.0f, 1.0f);
        detector->m_instanceScale = Vec2d(3.0f, 3.0f);
        detector->m_useInstanceTransform = c.instanceTransform;
        playerDetector(tpl, 1.0f, detector);
        m_zone->set2DPos(Vec2d(10.0f, 5.0f));
        m_zone->setScale(Vec2d(2.0f, 1.0f));
        m_zone->setIsFlipped(c.flipped);
        detector->Update(0.1f);
        EXPECT_FLOAT_EQ(detector->getBasePos().x, c.basePos.x);
        EXPECT_FLOAT_EQ(detector->getBasePos().y, c.basePos.y);
        EXPECT_FLOAT_EQ(detector->getShapePos().x, c.shapePos.x);
        EXPECT_FLOAT_EQ(detector->getShapePos().y, c.shapePos.y);
        const Vec2d scale = detector->getShapeScale();
        EXPECT_FLOAT_EQ(scale.x, c.instanceTransform ? 6.0f : 2.0f);
        EXPECT_FLOAT_EQ(scale.y, c.instanceTransform ? 3.0f : 1.0f);

        EventQueryPhysShape query;
        m_zone->onEvent(&query);
        EXPECT_EQ(query.getShape(), detector->getActiveShape());
        EXPECT_FLOAT_EQ(query.getPosition().x, c.shapePos.x);
        const AABB& box = m_zone->getAABB();
        EXPECT_LE(box.getMin().x, c.shapePos.x - 1.0f); // the actor's box holds the shape
        EXPECT_GE(box.getMax().x, c.shapePos.x + 1.0f);
    }
}

TEST_F(ShapeDetectorsTest, WithoutAShapeNothingIsDetected)
{
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_pointTest = true;
    auto* detector = new PlayerDetectorComponent();
    m_zone = owner("zone", {tpl}, {detector});
    player(0, "near", Vec2d(0.0f, 0.0f));
    detector->m_actorsInside.push_back(ActorRef(m_zone->getRef()));
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
    EXPECT_EQ(detector->getActiveShape(), nullptr);
    EventQueryPhysShape query;
    query.setShape(reinterpret_cast<const PhysShape*>(&query));
    m_zone->onEvent(&query);
    EXPECT_EQ(query.getShape(), nullptr); // answered, with no shape
}

// With the editable shape chosen, a detector without a shape of its own
// starts from a unit box, and every shape query answers with it.
TEST_F(ShapeDetectorsTest, EditableShapeReplacesTheComputedOne)
{
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_pointTest = true;
    auto* detector = new PlayerDetectorComponent();
    detector->m_useEditableShape = true;
    m_zone = owner("zone", {tpl}, {detector});
    const PhysShape* shape = detector->getActiveShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->IsClassCRC(PhysShapeBox::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<const PhysShapeBox*>(shape)->getExtent(), Vec2d(1.0f, 1.0f));
    EventQueryPhysShape query;
    m_zone->onEvent(&query);
    EXPECT_EQ(query.getShape(), shape);
}

TEST_F(ShapeDetectorsTest, PlayerDetectorFilters)
{
    // Radius factor 5 on a detector of scale (2, 1): players farther than 10
    // from the shape are not tested, whatever the shape.
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_pointTest = true;
    PlayerDetectorComponent* detector = playerDetector(tpl, 20.0f);
    m_zone->setScale(Vec2d(2.0f, 1.0f));
    Recorder* near = player(0, "near", Vec2d(9.5f, 0.0f));
    Recorder* far = player(1, "far", Vec2d(10.5f, 0.0f));
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"near"}));

    // Point test against the shape's box, borders included.
    m_zone->setScale(Vec2d(1.0f, 1.0f));
    PlayerDetectorComponent* small = playerDetector(new PlayerDetectorComponent_Template(), 1.0f);
    loaded(small)->m_pointTest = true;
    near->set2DPos(Vec2d(1.0f, 1.0f));
    far->set2DPos(Vec2d(1.5f, 0.0f));
    small->Update(0.1f);
    EXPECT_EQ(names(small->m_actorsInside), (std::vector<std::string>{"near"}));

    // Without a phantom in the world a player counts only with the point
    // test; a disabled detector lists nobody.
    loaded(small)->m_pointTest = false;
    small->Update(0.1f);
    EXPECT_TRUE(small->m_actorsInside.empty());
    EventDisableCollision disable;
    small->GetActor()->onEvent(&disable);
    small->Update(0.1f);
    EXPECT_TRUE(small->m_actorsInside.empty());
}

TEST_F(ShapeDetectorsTest, FirstPlayerOnlyTestsTheFirstUsablePlayer)
{
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_pointTest = true;
    tpl->m_firstPlayerOnly = true;
    PlayerDetectorComponent* detector = playerDetector(tpl, 2.0f);
    player(0, "outside", Vec2d(5.0f, 0.0f));
    Recorder* in = player(1, "inside", Vec2d(0.0f, 0.0f));
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
    m_manager->getPlayer(0)->unregisterActor(m_manager->getPlayer(0)->getCurrentActor());
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"inside"}));
    (void)in;
}

TEST_F(ShapeDetectorsTest, MainControllerOnlyMeansTheTouchControllerOnARemoteScreen)
{
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_pointTest = true;
    tpl->m_mainControllerOnly = true;
    PlayerDetectorComponent* detector = playerDetector(tpl, 2.0f);
    player(0, "pad", Vec2d(0.0f, 0.0f));
    player(1, "touch", Vec2d(0.5f, 0.0f));
    m_manager->setMainIndexPlayer(0, 0);
    // Controller 0 is a pad, controller 1 a touch screen.
    InputAdapter input;
    InputAdapter::Controller controllers[2];
    controllers[0].padType = 0;
    controllers[1].padType = 3;
    input.addController(&controllers[0]);
    input.addController(&controllers[1]);
    UIMenuManager menus;
    InputAdapter* previousInput = Singletons::m_this->m_inputAdapter;
    UIMenuManager* previousMenus = Singletons::m_this->m_menuManager;
    Singletons::m_this->m_inputAdapter = &input;
    Singletons::m_this->m_menuManager = &menus;

    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"pad"}));
    menus.setUseRemoteUI(true);
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"touch"}));

    Singletons::m_this->m_inputAdapter = previousInput;
    Singletons::m_this->m_menuManager = previousMenus;
}

// The shape follows what the template names on the actor's animation: a
// bone (its start, scaled by the bone), a procedural bone (its position,
// scaled by its axes) or an animation polyline (the polygon through its
// points, in the actor's frame).
class AnimatedShapeDetectorsTest : public ShapeDetectorsTest
{
protected:
    AnimatedShapeDetectorsTest()
    {
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<ProceduralBoneComponent>(ProceduralBoneComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<ProceduralBoneComponent_Template>(
            ProceduralBoneComponent_Template::GetClassCRCStatic());
    }

    // A detector with a unit box shape on an animated actor at (10, 20)
    // playing the rig's first track.
    PlayerDetectorComponent* animated(PlayerDetectorComponent_Template* tpl, test::SkeletalRig& rig)
    {
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(1.0f, 1.0f));
        tpl->m_shape = box;
        auto* detector = new PlayerDetectorComponent();
        m_zone = owner("zone", {new AnimLightComponent_Template(), tpl}, {new AnimLightComponent(), detector});
        m_zone->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_anim = m_zone->GetComponent<AnimLightComponent>();
        rig.attach(*m_anim);
        m_zone->onBecomeActive();
        m_anim->Update(0.0f);
        detector->onResourceReady();
        detector->Update(0.0f);
        return detector;
    }

    AnimLightComponent* m_anim = nullptr;
};

TEST_F(AnimatedShapeDetectorsTest, TheShapeSitsOnTheNamedBone)
{
    // The hand starts 2 right and 1 up of the actor (track y points down).
    test::SkeletalRig rig({"root", "hand"});
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}}};
    pose.lastFrame = 10;
    rig.addTrack(pose);
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_boneName = StringID("hand");
    PlayerDetectorComponent* detector = animated(tpl, rig);
    Vec2d hand;
    ASSERT_TRUE(m_anim->getBonePos(1, hand, false));
    EXPECT_NEAR(hand.x, 12.0f, 1e-3f);
    EXPECT_NEAR(hand.y, 21.0f, 1e-3f);
    EXPECT_EQ(detector->getShapePos(), hand);
    ASSERT_NE(detector->getActiveShape(), nullptr);
}

TEST_F(AnimatedShapeDetectorsTest, TheShapeFollowsAProceduralBoneAndItsScale)
{
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_proceduralBone = StringID("grip");
    auto* box = new PhysShapeBox();
    box->setExtent(Vec2d(1.0f, 1.0f));
    tpl->m_shape = box;
    auto* bones = new ProceduralBoneComponent();
    auto* detector = new PlayerDetectorComponent();
    m_zone = owner("zone", {new ProceduralBoneComponent_Template(), tpl}, {bones, detector});
    // Axes of length 2 at (3, 4): the shape doubles there.
    Transform3d grip;
    grip.setIdentity();
    grip.m_rot.m_xAxis = Vec2d(2.0f, 0.0f);
    grip.m_rot.m_yAxis = Vec2d(0.0f, 2.0f);
    grip.m_pos = Vec3d(3.0f, 4.0f, 0.0f);
    ProceduralBone gripBone(StringID("grip"), grip);
    bones->registerBone(&gripBone);
    detector->onFinalizeLoad();
    detector->Update(0.0f);
    EXPECT_EQ(detector->getShapePos(), Vec2d(3.0f, 4.0f));
    const PhysShape* shape = detector->getActiveShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->IsClassCRC(PhysShapeBox::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<const PhysShapeBox*>(shape)->getExtent(), Vec2d(2.0f, 2.0f));

    // The bone moves: the shape goes with it.
    grip.m_pos = Vec3d(-1.0f, 0.5f, 0.0f);
    gripBone.setTransform(grip);
    detector->Update(0.0f);
    EXPECT_EQ(detector->getShapePos(), Vec2d(-1.0f, 0.5f));
}

TEST_F(AnimatedShapeDetectorsTest, TheShapeIsTheAnimationPolylineInTheActorsFrame)
{
    test::SkeletalRig rig({"root", "a", "b", "c"}, false, {{"outline", {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}}});
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, -1, 0}}, {{0, 0, -1, 0}}};
    pose.lastFrame = 10;
    pose.polylines = {"outline"};
    rig.addTrack(pose);
    auto* tpl = new PlayerDetectorComponent_Template();
    tpl->m_shapePolyline = StringID("outline");
    PlayerDetectorComponent* detector = animated(tpl, rig);
    u32 count = 0;
    AnimPolyline::PolylineType type{};
    const Vec2d* world = m_anim->getCurrentPolylinePointBuffer(StringID("outline"), &count, &type);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(count, 3u);
    const PhysShape* shape = detector->getActiveShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()));
    const auto* polygon = static_cast<const PhysShapePolygon*>(shape);
    ASSERT_EQ(polygon->getVertexCount(), 3u);
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(polygon->getVertex()[i].x, world[i].x - 10.0f, 1e-4f) << i;
        EXPECT_NEAR(polygon->getVertex()[i].y, world[i].y - 20.0f, 1e-4f) << i;
    }
    // A player inside the outline is detected, one beside it is not.
    auto* player0 =
        player(0, "inside", Vec2d(world[0].x * 0.5f + world[2].x * 0.5f, world[0].y * 0.5f + world[2].y * 0.5f));
    player(1, "outside", Vec2d(world[0].x + 5.0f, world[0].y));
    loaded(detector)->m_pointTest = true;
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"inside"}));
    (void)player0;
}

TEST_F(ShapeDetectorsTest, CameraDetectorKeepsItsListWhenItCannotLook)
{
    auto* tpl = new CameraDetectorComponent_Template();
    auto* box = new PhysShapeBox();
    box->setExtent(Vec2d(1.0f, 1.0f));
    tpl->m_shape = box; // without a shape the shape update empties the list
    auto* detector = new CameraDetectorComponent();
    Recorder* zone = owner("zone", {tpl}, {detector});
    auto keep = [&](const char* why)
    {
        SCOPED_TRACE(why);
        setInside(detector, {zone});
        detector->Update(0.1f);
        EXPECT_EQ(detector->m_actorsInside.size(), 1u);
    };
    keep("no camera manager");
    CameraControllerManager* manager = CameraControllerManager::create<CameraControllerManager>(1);
    ASSERT_NE(manager, nullptr);
    detector->m_paused = true;
    keep("paused");
    detector->m_paused = false;
    manager->setTeleported();
    keep("teleported this frame");
    CameraControllerManager::destroy();
    manager = CameraControllerManager::create<CameraControllerManager>(1);
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty()); // no main view: not visible
    CameraControllerManager::destroy();
}

TEST_F(ShapeDetectorsTest, FriezeContactListFollowsStickAndHangEvents)
{
    auto* tpl = new FriezeContactDetectorComponent_Template();
    tpl->m_detectHanging = false;
    auto* detector = new FriezeContactDetectorComponent();
    // No link component: no friezes, and no failure.
    Recorder* zone = owner("zone", {tpl}, {detector});
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    Recorder* c = actor("c");
    c->m_dead = true;
    auto stick = [&](Recorder* who, bool on)
    {
        EventStickOnPolyline event;
        event.setSender(who->getRef());
        event.setIsSticked(on);
        zone->onEvent(&event);
    };
    stick(a, true);
    stick(b, true);
    stick(a, true);
    stick(c, true);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"a", "b"}));
    EventHanging hang;
    hang.setSender(c->getRef());
    hang.setIsHanging(true);
    c->m_dead = false;
    zone->onEvent(&hang); // not registered without hanging detection
    stick(a, false);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(detector->isLinkResolved());
}
} // namespace
