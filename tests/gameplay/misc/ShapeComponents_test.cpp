// The shape and phantom components on cooked actors read through the
// factories: scaling, offsets and flips of the shape, named shapes, the shape
// query, reloading, following a bone of a playing skeleton, and the phantoms
// in the physics world for the actor's life.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/memory/Memory.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"

#include "SkeletalRig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
constexpr f32 kShapeFrameStep = 1.0f / 60.0f;

PhysShapeBox* box(f32 ex, f32 ey)
{
    PhysShapeBox* shape = new PhysShapeBox();
    shape->setExtent(Vec2d(ex, ey));
    return shape;
}

ShapeData_Template listEntry(const char* name, PhysShape* shape, Vec2d offset = Vec2d(0.0f, 0.0f))
{
    ShapeData_Template entry;
    entry.m_name = StringID(name);
    entry.m_shape = shape;
    entry.m_offset = offset;
    return entry;
}

// Net count of engine allocations (allocations minus frees) while installed.
struct LiveBlocks
{
    static inline i64 live = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++live;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        ++live;
        return Memory::defaultMalloc(size);
    }
    static void free(void* block)
    {
        --live;
        Memory::defaultFree(block);
    }
    LiveBlocks()
    {
        live = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
        Memory::m_freeFunction = &free;
    }
    ~LiveBlocks()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_freeFunction = &Memory::defaultFree;
    }
};

// Where a test actor is placed.
struct Placement
{
    Vec3d pos = Vec3d(10.0f, 20.0f, 0.0f);
    Vec2d scale = Vec2d(1.0f, 1.0f);
    f32 angle = 0.0f;
    bool flipped = false;
};

class ShapeComponentsTest : public ComponentWorld
{
protected:
    ShapeComponentsTest()
    {
        registerShapeComponents(m_components, m_componentTemplates);
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventQueryPhysShape>(EventQueryPhysShape::GetClassCRCStatic());
        m_events.RegisterObject<EventDisableCollision>(EventDisableCollision::GetClassCRCStatic());
        m_world = std::make_unique<PhysWorld>();
    }
    ~ShapeComponentsTest() override
    {
        // The actors go while the world their phantoms come from still exists.
        for (Actor* actor : m_actors)
            delete actor;
        m_actors.clear();
        m_world.reset();
    }

    // An actor of a new template holding the given component template (after
    // first, then an animation component, when given), read back from its cooked
    // form with the instance component (taken; null for the template's
    // defaults) and its placement, then loaded.
    TestActor* load(ShapeComponent_Template* tpl, ActorComponent* instance = nullptr, const Placement& at = {},
                    bool withAnim = false, ActorComponent_Template* first = nullptr)
    {
        const std::string path = freshTemplatePath("shape");
        std::vector<ActorComponent_Template*> entries;
        if (first != nullptr)
            entries.push_back(first);
        if (withAnim)
            entries.push_back(new AnimLightComponent_Template());
        entries.push_back(tpl);
        cookTemplate(path.c_str(), entries);

        std::string bytes;
        {
            TestActor source;
            source.setTemplatePath(Path(path.c_str()));
            source.setLocalInitialPos(at.pos);
            source.setLocalInitialRot(at.angle);
            source.setLocalInitialScale(at.scale);
            source.setLocalInitialFlip(at.flipped);
            if (instance != nullptr)
                source.addComponent(instance);
            bytes = writeFields(source, ESerialize_Data_Save);
        }
        TestActor* actor = new TestActor();
        m_actors.push_back(actor);
        EXPECT_TRUE(readFields(*actor, bytes, ESerialize_Data_Load));
        actor->onLoaded(Pickable::HotReloadType_None);
        actor->onFinalizeLoad(false);
        return actor;
    }

    // One frame as the world manager runs it: the physics step (which closes
    // the phantoms' sweeps), then the animation and the component.
    void frame(ShapeComponent* component, AnimLightComponent* anim = nullptr, f32 dt = kShapeFrameStep)
    {
        m_world->updateFixedDT(PhysWorld::FixedStep);
        if (anim != nullptr)
            anim->Update(dt);
        component->Update(dt);
    }

    // A physics step: the phantoms' sweeps close where the components put
    // them, so queries see them there (a query that does not move meets a
    // collidable where its sweep starts).
    void nextStep() { m_world->updateFixedDT(PhysWorld::FixedStep); }

    // The swept contacts of a small circle placed at p, at depth z.
    std::vector<SCollidableContact> phantomsAt(const Vec2d& p, f32 z, u32 filter = 1) const
    {
        PhysContactsContainer contacts;
        m_world->collidePhantoms(p, p, 0.0f, &m_probe, z, filter, contacts);
        return std::vector<SCollidableContact>(contacts.begin(), contacts.end());
    }

    std::unique_ptr<PhysWorld> m_world;
    PhysShapeCircle m_probe{0.1f};
};

const PhysShapeBox* asBox(const PhysShape* shape)
{
    return shape != nullptr && shape->IsClassCRC(PhysShapeBox::GetClassCRCStatic())
               ? static_cast<const PhysShapeBox*>(shape)
               : nullptr;
}
} // namespace

// The factory shape is scaled by the actor's scale times the instance's own
// scale only when the instance asks for it; list shapes always take both.
TEST_F(ShapeComponentsTest, ShapesAreScaledByTheActorAndTheInstance)
{
    for (bool own : {true, false})
    {
        SCOPED_TRACE(own);
        ShapeComponent_Template* tpl = new ShapeComponent_Template();
        tpl->m_factoryShape = box(1.0f, 1.0f);
        tpl->m_shapeList.push_back(listEntry("small", box(1.0f, 1.0f)));
        ShapeComponent* instance = new ShapeComponent();
        instance->m_scale = Vec2d(0.5f, 1.0f);
        instance->m_useOwnOffsetScale = own;
        Placement at;
        at.scale = Vec2d(2.0f, 3.0f);
        ShapeComponent* shape = load(tpl, instance, at)->GetComponent<ShapeComponent>();
        ASSERT_NE(shape, nullptr);

        const PhysShapeBox* scaled = asBox(shape->getScaledFactoryShape());
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->getExtent(), own ? Vec2d(1.0f, 3.0f) : Vec2d(2.0f, 3.0f));
        EXPECT_EQ(shape->getCurrentShape(), scaled);
        ASSERT_EQ(shape->getShapes().size(), 1u);
        const PhysShapeBox* listed = asBox(shape->getShapes().begin()->second.m_scaledShape);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->getExtent(), Vec2d(1.0f, 3.0f));
    }
}

// Where the shape sits: the template offset is scaled, mirrored when the
// actor is flipped and turned; the instance offset is scaled and turned but
// never mirrored. Polygon copies take the actor's flip.
TEST_F(ShapeComponentsTest, OffsetsAreScaledMirroredAndTurned)
{
    struct Case
    {
        const char* what;
        Vec2d templateOffset;
        Vec2d instanceOffset;
        Vec2d scale;
        f32 angle;
        bool flipped;
        Vec2d base; // relative to the actor
        Vec2d shapePos;
    };
    const f32 quarter = 0.5f * MTH_PI;
    const Case cases[] = {
        {"flipped template offset", {1, 0}, {0, 0}, {1, 1}, 0.0f, true, {-1, 0}, {-1, 0}},
        {"template offset", {1, 0}, {0, 0}, {1, 1}, 0.0f, false, {1, 0}, {1, 0}},
        {"turned instance offset", {0, 0}, {0, 2}, {1, 1}, quarter, false, {0, 0}, {-2, 0}},
        {"flipped instance offset", {0, 0}, {3, 0}, {1, 1}, 0.0f, true, {0, 0}, {3, 0}},
        {"scaled and turned", {1, 0}, {1, 0}, {2, 3}, quarter, false, {0, 2}, {0, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShapeComponent_Template* tpl = new ShapeComponent_Template();
        tpl->m_factoryShape = box(1.0f, 0.5f);
        tpl->m_offset = c.templateOffset;
        ShapeComponent* instance = new ShapeComponent();
        instance->m_offset = c.instanceOffset;
        Placement at;
        at.scale = c.scale;
        at.angle = c.angle;
        at.flipped = c.flipped;
        Actor* actor = load(tpl, instance, at);
        ShapeComponent* shape = actor->GetComponent<ShapeComponent>();
        shape->Update(kShapeFrameStep);
        const Vec2d origin(at.pos.x, at.pos.y);
        EXPECT_NEAR(shape->getBasePos().x, origin.x + c.base.x, 1e-5f);
        EXPECT_NEAR(shape->getBasePos().y, origin.y + c.base.y, 1e-5f);
        EXPECT_NEAR(shape->getShapePos().x, origin.x + c.shapePos.x, 1e-5f);
        EXPECT_NEAR(shape->getShapePos().y, origin.y + c.shapePos.y, 1e-5f);
        const PhysShapeBox* copy = asBox(shape->getCurrentShape());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->isFlipped(), c.flipped);
        // The actor's bounds hold the placed shape.
        const AABB& bounds = actor->getAABB();
        EXPECT_LE(bounds.getMin().x, shape->getShapePos().x - 0.49f);
        EXPECT_GE(bounds.getMax().x, shape->getShapePos().x + 0.49f);
    }
}

// setShape ignores the current and unknown names; a known one takes effect
// at the next update with its own offset. The query always answers the
// scaled factory shape, at the current shape's position.
TEST_F(ShapeComponentsTest, NamedShapesAreSelectedAndTheQueryAnswersTheFactoryShape)
{
    ShapeComponent_Template* tpl = new ShapeComponent_Template();
    tpl->m_factoryShape = box(1.0f, 1.0f);
    tpl->m_shapeList.push_back(listEntry("wide", box(4.0f, 1.0f), Vec2d(0.0f, 2.0f)));
    Placement at;
    at.angle = 0.25f;
    Actor* actor = load(tpl, nullptr, at);
    ShapeComponent* shape = actor->GetComponent<ShapeComponent>();
    const PhysShape* factory = shape->getScaledFactoryShape();
    ASSERT_NE(factory, nullptr);

    shape->setShape(StringID("unknown"));
    shape->setShape(StringID());
    shape->Update(kShapeFrameStep);
    EXPECT_FALSE(shape->getCurrentShapeName().isValid());
    EXPECT_EQ(shape->getCurrentShape(), factory);

    shape->setShape(StringID("wide"));
    EXPECT_EQ(shape->getCurrentShape(), factory) << "takes effect at the next update";
    shape->Update(kShapeFrameStep);
    const PhysShapeBox* wide = asBox(shape->getCurrentShape());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getExtent(), Vec2d(4.0f, 1.0f));
    const Vec2d expected(10.0f - 2.0f * std::sin(0.25f), 20.0f + 2.0f * std::cos(0.25f));
    EXPECT_NEAR(shape->getShapePos().x, expected.x, 1e-5f);
    EXPECT_NEAR(shape->getShapePos().y, expected.y, 1e-5f);

    EventQueryPhysShape query;
    actor->onEvent(&query);
    EXPECT_EQ(query.getShape(), factory);
    EXPECT_NEAR(query.getPosition().x, expected.x, 1e-5f);
    EXPECT_FLOAT_EQ(query.getAngle(), 0.25f);

    // The local bounds: the current shape at the origin, unscaled, moved by
    // the instance offset.
    AABB local;
    shape->getLocalAABB(local);
    EXPECT_EQ(local.getMin(), Vec2d(-4.0f, -1.0f));
    EXPECT_EQ(local.getMax(), Vec2d(4.0f, 1.0f));
}

// The local bounds of an actor squashed flat on one axis: that axis of the
// (flat) scaled shape is taken as it is, not divided by the zero scale.
TEST_F(ShapeComponentsTest, AFlatActorsLocalBoundsStayFinite)
{
    ShapeComponent_Template* tpl = new ShapeComponent_Template();
    tpl->m_factoryShape = box(1.0f, 1.0f);
    Placement at;
    at.scale = Vec2d(0.0f, 2.0f);
    ShapeComponent* shape = load(tpl, nullptr, at)->GetComponent<ShapeComponent>();
    AABB local;
    shape->getLocalAABB(local);
    EXPECT_EQ(local.getMin(), Vec2d(0.0f, -1.0f));
    EXPECT_EQ(local.getMax(), Vec2d(0.0f, 1.0f));
}

// Loading again makes the scaled copies again and destroys the ones it had:
// a reload leaves no more memory held than before it.
TEST_F(ShapeComponentsTest, ReloadingDestroysTheScaledCopies)
{
    ShapeComponent_Template* tpl = new ShapeComponent_Template();
    tpl->m_factoryShape = box(1.0f, 1.0f);
    tpl->m_shapeList.push_back(listEntry("a", box(2.0f, 1.0f)));
    tpl->m_shapeList.push_back(listEntry("b", new PhysShapeCircle(3.0f)));
    Actor* actor = load(tpl);
    ShapeComponent* shape = actor->GetComponent<ShapeComponent>();
    shape->setShape(StringID("b"));
    shape->Update(kShapeFrameStep);
    shape->onActorLoaded(Pickable::HotReloadType_Default); // settles the scratch storage

    i64 held = 0;
    {
        LiveBlocks counter;
        for (u32 i = 0; i < 3; ++i)
            shape->onActorLoaded(Pickable::HotReloadType_Default);
        held = LiveBlocks::live;
    }
    EXPECT_EQ(held, 0);
    ASSERT_EQ(shape->getShapes().size(), 2u);
    // The selected name keeps its shape, a fresh copy.
    shape->Update(kShapeFrameStep);
    ASSERT_NE(shape->getCurrentShape(), nullptr);
    EXPECT_EQ(shape->getCurrentShape()->GetObjectClassCRC(), PhysShapeCircle::GetClassCRCStatic());
}

// A cooked phantom actor with depth offsets [0, 2]: one phantom per offset,
// owned by the actor, at depths z and z + 2 in their own islands, seen only
// by queries sharing a bit with the template's filter; they move with the
// actor, answer the shape query, leave the world while collision is
// disabled or the actor inactive, and go back to the pools with the actor.
TEST_F(ShapeComponentsTest, PhantomsFollowTheActorForItsLife)
{
    PhantomComponent_Template* tpl = new PhantomComponent_Template();
    tpl->m_factoryShape = box(1.0f, 1.0f);
    tpl->m_collisionFilter = 4;
    PhantomComponent* instance = new PhantomComponent();
    instance->setDepthOffsets(PhantomComponent::DepthOffsets());
    PhantomComponent::DepthOffsets offsets;
    offsets.push_back(0.0f);
    offsets.push_back(2.0f);
    // Offsets are instance data: cooked with the actor.
    PhantomComponent* cooked = new PhantomComponent();
    ASSERT_TRUE(readFields(
        *cooked,
        [&]
        {
            PhantomComponent source;
            source.setDepthOffsets(offsets);
            return writeFields(source, ESerialize_Data_Save);
        }(),
        ESerialize_Data_Load));
    delete instance;
    Placement at;
    at.pos = Vec3d(10.0f, 20.0f, 1.0f);
    TestActor* actor = load(tpl, cooked, at);
    PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
    ASSERT_NE(phantom, nullptr);
    ASSERT_EQ(phantom->getDepthOffsets().size(), 2u);
    EXPECT_TRUE(phantom->getPhantoms().empty()) << "no phantom before the first update";

    actor->onBecomeActive();
    frame(phantom);
    ASSERT_EQ(phantom->getPhantoms().size(), 2u);
    EXPECT_TRUE(phantom->isRegistered());
    const PhysPhantom* first = phantom->getPhantoms()[0];
    const PhysPhantom* second = phantom->getPhantoms()[1];
    ASSERT_NE(first->m_island, nullptr);
    ASSERT_NE(second->m_island, nullptr);
    EXPECT_EQ(first->m_island->getDepth().getValue(), 1.0f);
    EXPECT_EQ(second->m_island->getDepth().getValue(), 3.0f);
    EXPECT_EQ(first->m_collisionFilter, 4u);

    const std::vector<SCollidableContact> atZ = phantomsAt(Vec2d(10.5f, 20.0f), 1.0f, 4);
    ASSERT_EQ(atZ.size(), 1u);
    EXPECT_EQ(atZ[0].m_collidableRef, first->getRef());
    EXPECT_EQ(atZ[0].m_ownerRef, actor->getRef());
    const std::vector<SCollidableContact> above = phantomsAt(Vec2d(10.5f, 20.0f), 3.0f, 4);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0].m_collidableRef, second->getRef());
    EXPECT_TRUE(phantomsAt(Vec2d(10.5f, 20.0f), 1.0f, 1 | 2 | 8).empty());
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).empty());

    // It moves (and turns) with the actor; the query reports the first
    // phantom.
    actor->set2DPos(Vec2d(13.0f, 20.0f));
    actor->setAngle(0.5f);
    frame(phantom);
    nextStep();
    EXPECT_EQ(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).size(), 1u);
    EXPECT_TRUE(phantomsAt(Vec2d(10.5f, 20.0f), 1.0f, 4).empty());
    EventQueryPhysShape query;
    actor->onEvent(&query);
    EXPECT_EQ(query.getShape(), first->m_shape);
    EXPECT_EQ(query.getPosition(), Vec2d(13.0f, 20.0f));
    EXPECT_FLOAT_EQ(query.getAngle(), 0.5f);
    // Moved since the last update, the shape's own answer would be the new
    // place: the phantom's still stands.
    actor->set2DPos(Vec2d(15.0f, 20.0f));
    actor->setAngle(0.7f);
    EventQueryPhysShape stale;
    actor->onEvent(&stale);
    EXPECT_EQ(stale.getPosition(), Vec2d(13.0f, 20.0f));
    EXPECT_FLOAT_EQ(stale.getAngle(), 0.5f);
    actor->set2DPos(Vec2d(13.0f, 20.0f));
    actor->setAngle(0.5f);

    // Collision switched off by a cooked event: out at the next update, back
    // when switched on again.
    EventDisableCollision disable;
    disable.setDisable(false);
    EventDisableCollision readBack;
    ASSERT_TRUE(readFields(readBack, writeFields(disable, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_FALSE(readBack.getDisable());
    EventDisableCollision off;
    actor->onEvent(&off);
    EXPECT_TRUE(phantom->isCollisionDisabled());
    frame(phantom);
    EXPECT_FALSE(phantom->isRegistered());
    EXPECT_FALSE(first->isInWorld());
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).empty());
    actor->onBecomeActive();
    EXPECT_FALSE(phantom->isRegistered()) << "stays out while disabled";
    actor->onEvent(&readBack);
    frame(phantom);
    EXPECT_EQ(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).size(), 1u);

    // Inactive: out of the world; active again: back at the actor's depth,
    // and at the next update each layer at its own depth.
    actor->onBecomeInactive();
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).empty());
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 3.0f, 4).empty());
    actor->onBecomeActive();
    EXPECT_EQ(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).size(), 2u);
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 3.0f, 4).empty());
    frame(phantom);
    EXPECT_EQ(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).size(), 1u);
    EXPECT_EQ(phantomsAt(Vec2d(13.0f, 20.0f), 3.0f, 4).size(), 1u);

    // Destruction gives both back to the pool.
    actor->onStartDestroy(false);
    EXPECT_TRUE(phantom->getPhantoms().empty());
    EXPECT_TRUE(first->isFree());
    EXPECT_TRUE(second->isFree());
    EXPECT_TRUE(phantomsAt(Vec2d(13.0f, 20.0f), 1.0f, 4).empty());
}

// The actor's depth drives the phantom's island: moved to another range, the
// phantom follows at the next update and the old depth no longer sees it.
TEST_F(ShapeComponentsTest, APhantomFollowsTheActorAcrossDepths)
{
    PhantomComponent_Template* tpl = new PhantomComponent_Template();
    tpl->m_factoryShape = new PhysShapeCircle(1.0f);
    TestActor* actor = load(tpl);
    PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
    actor->onBecomeActive();
    frame(phantom);
    EXPECT_EQ(phantomsAt(Vec2d(10.0f, 20.0f), 0.0f).size(), 1u) << "the default filter 1";

    actor->setPos(Vec3d(10.0f, 20.0f, 5.2f));
    frame(phantom);
    ASSERT_EQ(phantom->getPhantoms().size(), 1u);
    EXPECT_EQ(phantom->getPhantoms()[0]->m_island->getDepth().getValue(), 5.0f);
    EXPECT_TRUE(phantomsAt(Vec2d(10.0f, 20.0f), 0.0f).empty());
    EXPECT_EQ(phantomsAt(Vec2d(10.0f, 20.0f), 5.0f).size(), 1u);
}

// Without a shape (a template without one, or an anchor polyline with no
// points yet) no phantom is in the world; a shape component alone answers
// the query with no shape then.
TEST_F(ShapeComponentsTest, NoShapeKeepsNoPhantomInTheWorld)
{
    PhantomComponent_Template* bare = new PhantomComponent_Template();
    TestActor* actor = load(bare);
    PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
    actor->onBecomeActive();
    frame(phantom);
    EXPECT_TRUE(phantom->getPhantoms().empty());
    EXPECT_EQ(m_world->getIslandCount(), 0u);
    EventQueryPhysShape query;
    actor->onEvent(&query);
    EXPECT_EQ(query.getShape(), nullptr);

    PhantomComponent_Template* anchored = new PhantomComponent_Template();
    anchored->m_factoryShape = box(1.0f, 1.0f);
    anchored->m_anchorPolyline = StringID("nowhere");
    TestActor* animated = load(anchored, nullptr, {}, true);
    test::SkeletalRig rig({"root"});
    test::RigTrackDesc still;
    still.bones = {{{0, 0, 0, 0}}};
    still.lastFrame = 30;
    rig.addTrack(still);
    AnimLightComponent* anim = animated->GetComponent<AnimLightComponent>();
    ASSERT_NE(anim, nullptr);
    rig.attach(*anim);
    animated->onBecomeActive();
    PhantomComponent* anchoredPhantom = animated->GetComponent<PhantomComponent>();
    frame(anchoredPhantom, anim);
    EXPECT_EQ(anchoredPhantom->getCurrentShape(), nullptr);
    EXPECT_TRUE(anchoredPhantom->getPhantoms().empty());
    EXPECT_TRUE(phantomsAt(Vec2d(10.0f, 20.0f), 0.0f).empty());
    animated->onStartDestroy(false);
    actor->onStartDestroy(false);
}

// Following a bone of a playing skeleton: each frame the shape (and the
// phantom with it) is placed at the bone, wherever the animation takes it.
TEST_F(ShapeComponentsTest, TheShapeAndItsPhantomFollowABone)
{
    // The hand starts 2 right and 1 up of the actor and reaches 4 right and
    // 3 up at frame 4 (track positions have y down).
    test::SkeletalRig rig({"root", "hand"});
    test::RigTrackDesc wave;
    wave.name = "wave";
    wave.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}, {4, 4, -3, 0}}};
    wave.lastFrame = 30;
    rig.addTrack(wave);

    PhantomComponent_Template* tpl = new PhantomComponent_Template();
    tpl->m_factoryShape = new PhysShapeCircle(0.5f);
    tpl->m_boneName = StringID("hand");
    TestActor* actor = load(tpl, nullptr, {}, true);
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
    PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
    ASSERT_NE(anim, nullptr);
    rig.attach(*anim);
    actor->onBecomeActive();
    const i32 hand = anim->getBoneIndex(StringID("hand"));
    ASSERT_EQ(hand, 1);

    frame(phantom, anim, 0.0f);
    EXPECT_NEAR(phantom->getShapePos().x, 12.0f, 1e-3f);
    EXPECT_NEAR(phantom->getShapePos().y, 21.0f, 1e-3f);
    nextStep();
    EXPECT_EQ(phantomsAt(Vec2d(12.0f, 21.0f), 0.0f).size(), 1u);
    EXPECT_TRUE(phantomsAt(Vec2d(10.0f, 20.0f), 0.0f).empty());

    Vec2d previous = phantom->getShapePos();
    for (u32 step = 1; step <= 4; ++step)
    {
        SCOPED_TRACE(step);
        anim->Update(kShapeFrameStep);
        frame(phantom);
        Vec2d bone;
        ASSERT_TRUE(anim->getBonePos(static_cast<u32>(hand), bone, false));
        EXPECT_EQ(phantom->getShapePos(), bone);
        EXPECT_NE(bone, previous) << "the bone moves every frame";
        previous = bone;
        EXPECT_EQ(phantom->getPhantoms()[0]->m_pos, bone);
        nextStep();
        EXPECT_EQ(phantomsAt(bone, 0.0f).size(), 1u);
    }
    EXPECT_NEAR(previous.x, 14.0f, 1e-3f);
    EXPECT_NEAR(previous.y, 23.0f, 1e-3f);
    EXPECT_TRUE(phantomsAt(Vec2d(12.0f, 21.0f), 0.0f).empty());
    actor->onStartDestroy(false);
}

// A procedural bone found when loading ends places the factory shape, and
// the shape follows the bone's record as its producer moves it.
TEST_F(ShapeComponentsTest, AProceduralBonePlacesTheShape)
{
    ShapeComponent_Template* tpl = new ShapeComponent_Template();
    tpl->m_factoryShape = new PhysShapeCircle(1.0f);
    tpl->m_proceduralBoneName = StringID("tip");
    tpl->m_offset = Vec2d(1.0f, 0.0f);
    TestActor* actor = load(tpl, nullptr, {}, false, new ProceduralBoneComponent_Template());
    ProceduralBoneComponent* bones = actor->GetComponent<ProceduralBoneComponent>();
    ShapeComponent* shape = actor->GetComponent<ShapeComponent>();
    ASSERT_NE(bones, nullptr);
    ProceduralBone tip(StringID("tip"), Transform3d(matrix2d(), Vec3d(3.0f, 4.0f, 0.0f)));
    bones->registerBone(&tip);
    shape->onFinalizeLoad();
    shape->Update(kShapeFrameStep);
    EXPECT_EQ(shape->getShapePos(), Vec2d(4.0f, 4.0f));
    tip.setTransform(Transform3d(matrix2d(), Vec3d(-2.0f, 1.0f, 0.0f)));
    shape->Update(kShapeFrameStep);
    EXPECT_EQ(shape->getShapePos(), Vec2d(-1.0f, 1.0f));
}

// A reload makes the named shapes again; the phantoms placed with the old
// copy take the new one at once, so queries never meet a destroyed shape.
TEST_F(ShapeComponentsTest, AReloadKeepsThePhantomsOnLiveShapes)
{
    PhantomComponent_Template* tpl = new PhantomComponent_Template();
    tpl->m_factoryShape = box(1.0f, 1.0f);
    tpl->m_shapeList.push_back(listEntry("wide", box(3.0f, 1.0f)));
    TestActor* actor = load(tpl);
    actor->onBecomeActive();
    PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
    phantom->setShape(StringID("wide"));
    frame(phantom);
    nextStep();
    ASSERT_EQ(phantomsAt(Vec2d(12.5f, 20.0f), 0.0f).size(), 1u);

    phantom->onActorLoaded(Pickable::HotReloadType_Default);
    ASSERT_EQ(phantom->getPhantoms().size(), 1u);
    EXPECT_EQ(phantom->getPhantoms()[0]->m_shape, phantom->getCurrentShape());
    EXPECT_EQ(phantomsAt(Vec2d(12.5f, 20.0f), 0.0f).size(), 1u);
}

// An actor destroyed without its destruction start, or deleted outright (the
// shapes go with the components either way), leaves no phantom in the world
// pointing at them.
TEST_F(ShapeComponentsTest, ClearingTheComponentsTakesThePhantomsOut)
{
    for (bool deleted : {false, true})
    {
        PhantomComponent_Template* tpl = new PhantomComponent_Template();
        tpl->m_factoryShape = box(1.0f, 1.0f);
        TestActor* actor = load(tpl);
        actor->onBecomeActive();
        PhantomComponent* phantom = actor->GetComponent<PhantomComponent>();
        frame(phantom);
        const PhysPhantom* placed = phantom->getPhantoms()[0];
        if (deleted)
        {
            m_actors.erase(std::find(m_actors.begin(), m_actors.end(), actor));
            delete actor;
        }
        else
            actor->onDestroy(false);
        EXPECT_TRUE(placed->isFree()) << deleted;
        EXPECT_TRUE(phantomsAt(Vec2d(10.0f, 20.0f), 0.0f).empty()) << deleted;
    }
}

// Without a factory shape the named animation polyline is the shape: its
// world points brought into the actor's frame (turned back by its angle),
// reversed when the actor is flipped (so the polygon stays clockwise); a
// polyline of one point gives no shape. The animation's box can be the shape
// instead.
TEST_F(ShapeComponentsTest, TheShapeCanBeAnAnimationPolylineOrTheAnimationBox)
{
    // Three bones on the root; the outline runs through their starts.
    test::SkeletalRig rig({"root", "a", "b", "c"}, false,
                          {{"outline", {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}}, {"dot", {{"a", 0.0f}}}});
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, -1, 0}}, {{0, 0, -1, 0}}};
    pose.lastFrame = 30;
    pose.polylines = {"outline", "dot"};
    rig.addTrack(pose);

    for (bool flipped : {false, true})
    {
        SCOPED_TRACE(flipped);
        ShapeComponent_Template* tpl = new ShapeComponent_Template();
        tpl->m_defaultPolylineName = StringID("outline");
        Placement at;
        at.angle = 0.3f;
        at.flipped = flipped;
        TestActor* actor = load(tpl, nullptr, at, true);
        AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
        ShapeComponent* shape = actor->GetComponent<ShapeComponent>();
        EXPECT_EQ(shape->getPolylineName(), StringID("outline"));
        rig.attach(*anim);
        frame(shape, anim);

        u32 count = 0;
        AnimPolyline::PolylineType type{};
        const Vec2d* world = anim->getCurrentPolylinePointBuffer(StringID("outline"), &count, &type);
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(count, 3u);
        ASSERT_NE(shape->getCurrentShape(), nullptr);
        ASSERT_TRUE(shape->getCurrentShape()->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()));
        const PhysShapePolygon* polygon = static_cast<const PhysShapePolygon*>(shape->getCurrentShape());
        ASSERT_EQ(polygon->getVertexCount(), 3u);
        EXPECT_FALSE(polygon->isFlipped());
        EXPECT_EQ(polygon->getEdgeCount(), 3u);
        const f32 c = std::cos(0.3f);
        const f32 s = std::sin(0.3f);
        for (u32 i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const Vec2d d = world[flipped ? 2 - i : i] - Vec2d(10.0f, 20.0f);
            EXPECT_NEAR(polygon->getVertex()[i].x, c * d.x + s * d.y, 1e-4f);
            EXPECT_NEAR(polygon->getVertex()[i].y, -s * d.x + c * d.y, 1e-4f);
        }

        // One point: no shape.
        ShapeComponent_Template* dotTpl = new ShapeComponent_Template();
        dotTpl->m_defaultPolylineName = StringID("dot");
        TestActor* dotActor = load(dotTpl, nullptr, at, true);
        AnimLightComponent* dotAnim = dotActor->GetComponent<AnimLightComponent>();
        ShapeComponent* dotShape = dotActor->GetComponent<ShapeComponent>();
        rig.attach(*dotAnim);
        frame(dotShape, dotAnim);
        ASSERT_NE(dotAnim->getCurrentPolylinePointBuffer(StringID("dot"), &count, &type), nullptr);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(dotShape->getCurrentShape(), nullptr);
    }

    // The animation box, in the order min, (min.x, max.y), max, (max.x, min.y).
    ShapeComponent_Template* boxTpl = new ShapeComponent_Template();
    boxTpl->m_useAnimBox = true;
    TestActor* boxed = load(boxTpl, nullptr, {}, true);
    AnimLightComponent* anim = boxed->GetComponent<AnimLightComponent>();
    rig.attach(*anim);
    ShapeComponent* shape = boxed->GetComponent<ShapeComponent>();
    frame(shape, anim);
    ASSERT_NE(shape->getCurrentShape(), nullptr);
    const PhysShapePolygon* polygon = static_cast<const PhysShapePolygon*>(shape->getCurrentShape());
    ASSERT_EQ(polygon->getVertexCount(), 4u);
    EXPECT_EQ(polygon->getVertex()[0], Vec2d(-1.0f, -1.0f));
    EXPECT_EQ(polygon->getVertex()[1], Vec2d(-1.0f, 1.0f));
    EXPECT_EQ(polygon->getVertex()[2], Vec2d(1.0f, 1.0f));
    EXPECT_EQ(polygon->getVertex()[3], Vec2d(1.0f, -1.0f));
}
