// The anim-mesh-vertex component: the instance list built from the authored
// instances (sorted by depth), depth partitions, frames advanced from the
// engine's update counter with the play rate and its ramp, animations set by
// index and by name, the bounds (mirrored with the actor), and the cooked
// layout of the template, the component and the authored instances.

#include "AnimMeshVertexTestSupport.h"
#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimMeshVertexPetComponent.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/animation/AnimManager.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using amvtest::AmvBuilder;

constexpr f32 FloatMax = 3.4028235e38f;

SingleAnimData instance(const char* anim, const Vec3d& position, u32 startFrame = 0,
                        const Vec2d& scale = Vec2d(1.0f, 1.0f))
{
    SingleAnimData data;
    data.m_animName = StringID(anim);
    data.m_position = position;
    data.m_startFrame = startFrame;
    data.m_scale = scale;
    return data;
}

class AmvComponentTest : public ::testing::Test
{
protected:
    AmvComponentTest() : m_events("amvEvents")
    {
        String8::createThreadsData();
        // The actor listens only for event classes the factory knows.
        registerEngineEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_savedCounter = Singletons::m_this->m_frameNumber;
        setCounter(100);
        m_actor = std::make_unique<Actor>();
        m_quiet.emplace();
    }
    ~AmvComponentTest() override
    {
        m_quiet.reset();
        m_actor.reset();
        setEventFactory(m_previousEvents);
        Singletons::m_this->m_frameNumber = m_savedCounter;
        String8::deleteThreadsData();
    }

    static void setCounter(u32 counter) { Singletons::m_this->m_frameNumber = counter; }

    // The template with the built data as its loaded resource; the component
    // on the test actor, loaded, with its resources.
    void load(AnimMeshVertexComponent& component, AmvBuilder& builder)
    {
        m_template.m_amvResource = ResourceID(m_files.load(builder));
        component.setTemplate(&m_template);
        component.setActor(m_actor.get());
        component.onActorLoaded(Pickable::HotReloadType_None);
        component.onResourceLoaded();
    }

    static std::vector<u32> frames(const AnimMeshVertexComponent& component)
    {
        std::vector<u32> out;
        for (const SingleAnimDataRuntime& record : component.getRuntime())
            out.push_back(record.m_frame);
        return out;
    }
    static std::vector<u32> anims(const AnimMeshVertexComponent& component)
    {
        std::vector<u32> out;
        for (const SingleAnimDataRuntime& record : component.getRuntime())
            out.push_back(record.m_anim);
        return out;
    }

    void trigger(bool activate)
    {
        EventTrigger event;
        event.setActivated(activate);
        m_actor->onEvent(&event);
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    AnimManager m_anims;
    amvtest::AmvFiles m_files;
    AnimMeshVertexComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    // What the cases log is not read.
    std::optional<ZOR::Test::LogLineCapture> m_quiet;
    u32 m_savedCounter = 0;
};

// The instance list follows the authored instances sorted by depth. With the
// default gap (10) there are no partitions; with 0.5 a partition takes the
// instances within 0.5 of its first one. An external change leaves no
// partitions and turns the automatic bounds off for good.
TEST_F(AmvComponentTest, DepthPartitionsSplitAtTheGap)
{
    struct Expected
    {
        u32 first;
        u32 count;
        f32 depth;
    };
    struct Case
    {
        f32 gap;
        std::vector<Expected> partitions;
    };
    const Case cases[] = {
        {10.0f, {}},
        {0.5f, {{0, 2, 0.0f}, {2, 1, 0.6f}, {3, 1, 1.5f}}},
        {0.0f, {{0, 1, 0.0f}, {1, 1, 0.2f}, {2, 1, 0.6f}, {3, 1, 1.5f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gap);
        AmvBuilder builder;
        builder.addAnim("a", 2);
        builder.addAnim("b", 2);
        AnimMeshVertexComponent component;
        component.setPartitionDepthGap(c.gap);
        for (f32 depth : {1.5f, 0.0f, 0.6f, 0.2f})
            component.getInstances().push_back(instance(depth == 0.6f ? "b" : "a", Vec3d(depth, 0.0f, depth)));
        load(component, builder);

        ASSERT_EQ(component.getRuntime().size(), 4u);
        const f32 sorted[4] = {0.0f, 0.2f, 0.6f, 1.5f};
        for (u32 i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(component.getRuntime()[i].m_transform.m_pos.z, sorted[i]);
            EXPECT_FLOAT_EQ(component.getRuntime()[i].m_transform.m_pos.x, sorted[i]) << "placement follows";
        }
        EXPECT_EQ(anims(component), (std::vector<u32>{0, 0, 1, 0}));

        const vector<AMVPartition>& partitions = component.getPartitions();
        ASSERT_EQ(partitions.size(), c.partitions.size());
        for (u32 i = 0; i < partitions.size(); ++i)
        {
            EXPECT_EQ(partitions[i].m_first, c.partitions[i].first) << i;
            EXPECT_EQ(partitions[i].m_count, c.partitions[i].count) << i;
            EXPECT_FLOAT_EQ(partitions[i].m_depth, c.partitions[i].depth) << i;
        }

        component.computePartition(true);
        EXPECT_TRUE(component.getPartitions().empty());
        EXPECT_FALSE(component.getAutoBounds());
        component.computePartition(false);
        EXPECT_TRUE(component.getPartitions().empty()) << "automatic partitions stay off";
        component.computeRuntimeData(true, false);
        EXPECT_TRUE(component.getPartitions().empty());
    }
}

// At play rate 1 the frames advance by one per engine update: instances of a
// 12-frame animation started five frames apart stay five apart, wrapping at
// 12. An animation without frames keeps frame 0 when the frames are reset
// and when they advance.
TEST_F(AmvComponentTest, FramesFollowTheUpdateCounter)
{
    AmvBuilder builder;
    builder.addAnim("run", 12);
    builder.addAnim("still", 0);
    AnimMeshVertexComponent component;
    component.getInstances().push_back(instance("run", Vec3d(0.0f, 0.0f, 0.0f), 0));
    component.getInstances().push_back(instance("run", Vec3d(0.0f, 0.0f, 0.1f), 5));
    component.getInstances().push_back(instance("still", Vec3d(0.0f, 0.0f, 0.2f), 3));
    m_template.m_animate = true;
    setCounter(100);
    load(component, builder);
    EXPECT_EQ(frames(component), (std::vector<u32>{4, 9, 0}));
    EXPECT_FLOAT_EQ(component.getFrameBase(), 100.0f);

    for (u32 update = 1; update <= 30; ++update)
    {
        setCounter(100 + update);
        component.Update(1.0f / 30.0f);
        ASSERT_EQ(frames(component), (std::vector<u32>{(4 + update) % 12, (9 + update) % 12, 0})) << update;
    }
    // Several updates' worth at once.
    setCounter(140);
    component.Update(1.0f / 30.0f);
    EXPECT_EQ(frames(component), (std::vector<u32>{(4 + 40) % 12, (9 + 40) % 12, 0}));
    component.addFramesToAllAMV(0xFFFFFFFFu);
    EXPECT_EQ(frames(component)[2], 0u);

    // Without the template's animate flag nothing moves.
    m_template.m_animate = false;
    const std::vector<u32> before = frames(component);
    setCounter(150);
    component.Update(1.0f / 30.0f);
    EXPECT_EQ(frames(component), before);
}

// With a 2 s ramp, 0.5 s after an activating trigger the rate is 0.25 and
// climbs to 1; after a deactivating trigger it falls from 1 to 0 in 2 s,
// and at 0 the frames stand still. Without a ramp the rate stays 1.
TEST_F(AmvComponentTest, PlayRateRampsAfterTriggers)
{
    AmvBuilder builder;
    builder.addAnim("fly", 1000);
    AnimMeshVertexComponent component;
    component.getInstances().push_back(instance("fly", Vec3d(0.0f, 0.0f, 0.0f)));
    m_template.m_animate = true;
    m_template.m_rateRampDuration = 2.0f;
    load(component, builder);

    u32 counter = 100;
    trigger(true);
    EXPECT_FLOAT_EQ(component.getFrameBase(), 100.0f);
    EXPECT_FALSE(component.isRampDown());
    for (f32 expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
    {
        setCounter(++counter);
        component.Update(0.5f);
        EXPECT_FLOAT_EQ(component.getPlayRate(), expected);
    }

    trigger(false);
    EXPECT_TRUE(component.isRampDown());
    EXPECT_FLOAT_EQ(component.getRateRamp(), 2.0f);
    for (f32 expected : {0.75f, 0.5f, 0.25f, 0.0f, 0.0f})
    {
        setCounter(++counter);
        component.Update(0.5f);
        EXPECT_FLOAT_EQ(component.getPlayRate(), expected);
    }
    const std::vector<u32> stopped = frames(component);
    for (u32 i = 0; i < 10; ++i)
    {
        setCounter(++counter);
        component.Update(0.5f);
    }
    EXPECT_EQ(frames(component), stopped);

    // The rate climbs again from 0 and the instances go on from where they
    // stood.
    trigger(true);
    setCounter(counter + 4);
    component.Update(1.0f);
    EXPECT_FLOAT_EQ(component.getPlayRate(), 0.5f);
    EXPECT_EQ(frames(component)[0], stopped[0] + 2);

    m_template.m_rateRampDuration = 0.0f;
    AnimMeshVertexComponent plain;
    plain.setTemplate(&m_template);
    plain.computePlayRate(0.5f);
    EXPECT_FLOAT_EQ(plain.getPlayRate(), 1.0f);
}

// By index: the animation at frame 0. By name: an unknown name plays
// animation 0; an invalid name restores the authored animation of the
// instance. An index past the instance list changes nothing.
TEST_F(AmvComponentTest, AnimationsSetByIndexAndName)
{
    AmvBuilder builder;
    builder.addAnim("idle", 8);
    builder.addAnim("wave", 8);
    builder.addAnim("jump", 8);
    AnimMeshVertexComponent component;
    component.getInstances().push_back(instance("wave", Vec3d(0.0f, 0.0f, 0.0f), 3));
    component.getInstances().push_back(instance("jump", Vec3d(0.0f, 0.0f, 1.0f), 5));
    component.getInstances().push_back(instance("missing", Vec3d(0.0f, 0.0f, 2.0f), 6));
    setCounter(0);
    load(component, builder);
    EXPECT_EQ(anims(component), (std::vector<u32>{1, 2, 0}));
    EXPECT_EQ(frames(component), (std::vector<u32>{3, 5, 6}));

    component.setAMVAnim(0, 2);
    component.setAMVAnimByName(1, StringID("idle"));
    component.setAMVAnimByName(2, StringID("nothing"));
    EXPECT_EQ(anims(component), (std::vector<u32>{2, 0, 0}));
    EXPECT_EQ(frames(component), (std::vector<u32>{0, 0, 0}));

    component.setAMVAnimByName(0, StringID());
    component.setAMVAnimByName(1, StringID());
    EXPECT_EQ(anims(component), (std::vector<u32>{1, 2, 0}));

    for (u32 index : {3u, 4u, 1000u, 0xFFFFFFFFu})
    {
        component.setAMVAnim(index, 1);
        component.setAMVAnimByName(index, StringID("wave"));
        component.setAMVAnimByName(index, StringID());
    }
    EXPECT_EQ(component.getRuntime().size(), 3u);
    EXPECT_EQ(anims(component), (std::vector<u32>{1, 2, 0}));

    // Each authored instance is a slot with a value of its own, 0 until
    // written; a slot past the count keeps none.
    ASSERT_EQ(component.getSlotCount(), 3u);
    component.setSlotValue(1, 1);
    for (u32 slot : {3u, 1000u, 0xFFFFFFFFu})
    {
        component.setSlotValue(slot, 7);
        EXPECT_EQ(component.getSlotValue(slot), 0u);
    }
    const u32 values[] = {component.getSlotValue(0), component.getSlotValue(1), component.getSlotValue(2)};
    EXPECT_EQ(std::vector<u32>(values, values + 3), (std::vector<u32>{0, 1, 0}));
    EXPECT_EQ(anims(component), (std::vector<u32>{1, 2, 0})); // the animations are not touched
}

// The local bounds gather each instance's animation box placed by the
// instance (an animation without a valid box adds nothing). A mirrored actor
// mirrors them about its position, as it mirrors the instances' placement.
TEST_F(AmvComponentTest, BoundsFollowTheInstancesAndMirrorWithTheActor)
{
    AmvBuilder builder;
    builder.addAnim("box", 1);
    builder.addAnim("nobox", 1, {0}, AABB(Vec2d(FloatMax, FloatMax), Vec2d(-FloatMax, -FloatMax)));
    AnimMeshVertexComponent component;
    component.getInstances().push_back(instance("box", Vec3d(2.0f, 0.0f, 0.0f)));
    component.getInstances().push_back(instance("box", Vec3d(4.0f, 1.0f, 0.5f), 0, Vec2d(2.0f, 1.0f)));
    component.getInstances().push_back(instance("nobox", Vec3d(100.0f, 100.0f, 1.0f)));
    m_actor->setPos(Vec3d(10.0f, 5.0f, 3.0f));
    load(component, builder);
    const AABB& local = component.getLocalBounds();
    EXPECT_FLOAT_EQ(local.m_min.x, 1.0f);
    EXPECT_FLOAT_EQ(local.m_min.y, -1.0f);
    EXPECT_FLOAT_EQ(local.m_max.x, 6.0f);
    EXPECT_FLOAT_EQ(local.m_max.y, 2.0f);

    struct Case
    {
        bool flipped;
        f32 minX;
        f32 maxX;
        f32 instanceX; // where the first instance's origin lands
    };
    for (const Case& c : {Case{false, 11.0f, 16.0f, 12.0f}, Case{true, 4.0f, 9.0f, 8.0f}})
    {
        SCOPED_TRACE(c.flipped);
        m_actor->setIsFlipped(c.flipped);
        const AABB placed = component.getAABB();
        EXPECT_FLOAT_EQ(placed.m_min.x, c.minX);
        EXPECT_FLOAT_EQ(placed.m_max.x, c.maxX);
        EXPECT_FLOAT_EQ(placed.m_min.y, 4.0f);
        EXPECT_FLOAT_EQ(placed.m_max.y, 7.0f);

        Transform3d world;
        world.mul(component.computeActorPlacement(), component.getRuntime()[0].m_transform);
        const Vec3d origin = world.transformPos(Vec3d(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(origin.x, c.instanceX);
        EXPECT_FLOAT_EQ(origin.y, 5.0f);
        EXPECT_FLOAT_EQ(world.m_pos.z, 3.0f);

        // Without valid local bounds the actor's box grows by the instances
        // placed by the actor: the same box.
        const AABB saved = component.getLocalBounds();
        component.setLocalBounds(AABB(Vec2d(FloatMax, FloatMax), Vec2d(-FloatMax, -FloatMax)));
        m_actor->setAABB(AABB(Vec2d((c.minX + c.maxX) * 0.5f, 5.0f)));
        component.updateAABB(false);
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_min.x, c.minX);
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_max.x, c.maxX);
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_max.y, 7.0f);
        component.setLocalBounds(saved);
    }

    // Forced rebuilds recompute the local bounds; once another component
    // took the list over, a load leaves them empty.
    component.computePartition(true);
    component.onResourceLoaded();
    EXPECT_FALSE(component.getLocalBounds().isValid());
}

// The instances go to the manager's batches: without partitions all of them
// in one element at the actor's depth plus the depth offset; with
// partitions one batch per partition at that depth plus the partition's.
// The key carries the material's AMV id, the views' mask, the colour factor
// with the component's alpha and the actor's box. In 2D the placement's y
// axis points down at depth 0 and partitions are not used. A component that
// is switched off or has no data batches nothing; unloading gives the AMV id
// back.
TEST_F(AmvComponentTest, InstancesAreBatchedPerPartition)
{
    AmvBuilder builder;
    builder.addAnim("a", 3);
    AnimMeshVertexComponent component;
    for (f32 depth : {0.0f, 0.2f, 0.6f, 1.5f})
        component.getInstances().push_back(instance("a", Vec3d(depth, 0.0f, depth)));
    component.setPartitionDepthGap(0.5f);
    m_template.m_depthOffset = 0.5f;
    m_actor->setPos(Vec3d(1.0f, 2.0f, 3.0f));
    m_actor->setScale(Vec2d(2.0f, 3.0f));
    load(component, builder);
    ASSERT_NE(component.getAmvId(), AnimMeshVertexComponent::InvalidAmvId);
    ASSERT_EQ(m_anims.getMaterials().size(), 1u);

    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    vector<View*> views;
    views.push_back(view);
    component.setAlpha(0.5f);
    GFXPrimitiveParam param = component.getGFXPrimitiveParam();
    param.m_colorFactor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    component.setGFXPrimitiveParam(param);

    m_anims.animMeshVertexStart(true);
    component.batchPrimitives(views);
    const AnimManager::AMVData& list3D = m_anims.getBatchList(AnimManager::List3D);
    ASSERT_EQ(list3D.m_used, 3u);
    const u32 runs[3][2] = {{0, 2}, {2, 3}, {3, 4}};
    const f32 depths[3] = {3.5f, 4.1f, 5.0f};
    for (u32 b = 0; b < 3; ++b)
    {
        SCOPED_TRACE(b);
        const AMVInfo& batch = list3D.m_batches[b];
        EXPECT_FLOAT_EQ(batch.m_renderData.m_z, depths[b]);
        EXPECT_EQ(batch.m_renderData.m_amvId, component.getAmvId());
        EXPECT_EQ(batch.m_renderData.m_viewMask, view->getMaskView());
        ASSERT_EQ(batch.m_elements.size(), 1u);
        const AMVInfoElement& element = batch.m_elements[0];
        EXPECT_EQ(element.m_begin, component.getRuntime().data() + runs[b][0]);
        EXPECT_EQ(element.m_end, component.getRuntime().data() + runs[b][1]);
        EXPECT_FLOAT_EQ(element.m_color.m_a, 0.4f);
        EXPECT_FLOAT_EQ(element.m_placement.m_pos.z, 3.0f);
        EXPECT_FLOAT_EQ(element.m_placement.m_rot.m_yAxis.y, 3.0f);
    }
    EXPECT_TRUE(list3D.m_batches[0].m_renderData.m_aabb.contains(m_actor->getAABB()));
    EXPECT_EQ(m_anims.getBatchList(AnimManager::List2D).m_used, 0u);

    // Without partitions: one element of every instance.
    component.computePartition(true);
    m_anims.animMeshVertexStart(true);
    component.batchPrimitives(views);
    ASSERT_EQ(list3D.m_used, 1u);
    EXPECT_FLOAT_EQ(list3D.m_batches[0].m_renderData.m_z, 3.5f);
    EXPECT_EQ(list3D.m_batches[0].m_elements[0].m_end - list3D.m_batches[0].m_elements[0].m_begin, 4);

    m_anims.animMeshVertexStart(true);
    component.batchPrimitives2D(views);
    const AnimManager::AMVData& list2D = m_anims.getBatchList(AnimManager::List2D);
    ASSERT_EQ(list2D.m_used, 1u);
    EXPECT_EQ(list3D.m_used, 0u);
    const AMVInfoElement& flat = list2D.m_batches[0].m_elements[0];
    EXPECT_EQ(flat.m_end - flat.m_begin, 4);
    EXPECT_FLOAT_EQ(flat.m_placement.m_rot.m_xAxis.x, 2.0f);
    EXPECT_FLOAT_EQ(flat.m_placement.m_rot.m_yAxis.y, -3.0f);
    EXPECT_FLOAT_EQ(flat.m_placement.m_pos.x, 1.0f);
    EXPECT_FLOAT_EQ(flat.m_placement.m_pos.z, 0.0f);

    // Switched off, or without data: nothing.
    m_anims.animMeshVertexStart(true);
    component.setDrawEnabled(false);
    component.batchPrimitives(views);
    component.batchPrimitives2D(views);
    component.setDrawEnabled(true);
    const ResourceID loaded = m_template.m_amvResource;
    m_template.m_amvResource = ResourceID::Invalid;
    component.batchPrimitives(views);
    m_template.m_amvResource = loaded;
    EXPECT_EQ(list3D.m_used, 0u);
    EXPECT_EQ(list2D.m_used, 0u);

    component.onUnloadResources();
    EXPECT_EQ(component.getAmvId(), AnimMeshVertexComponent::InvalidAmvId);
    EXPECT_TRUE(m_anims.getMaterials().empty());
    View::deleteAll();
}

// Both components and their templates are made by class id from the
// engine's factories; the mesh-vertex one draws in 3D or 2D as its template
// says, the pet one draws nothing.
TEST(AnimMeshVertexClasses, MadeByClassIdFromTheEngineFactories)
{
    ObjectFactory components("components");
    ObjectFactory templates("templates");
    registerEngineComponentClasses(components, templates);
    auto* tpl = templates.CreateObject<AnimMeshVertexComponent_Template>(0x35E20242u);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->getComponentClassCRC(), 0x97C46CE1u);
    ActorComponent* made = components.CreateObject<ActorComponent>(0x97C46CE1u);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(0x804757FEu));
    EXPECT_FALSE(made->needsDraw()) << "no template";
    made->setTemplate(tpl);
    EXPECT_TRUE(made->needsDraw());
    EXPECT_FALSE(made->needsDraw2D());
    tpl->m_draw2D = true;
    EXPECT_FALSE(made->needsDraw());
    EXPECT_TRUE(made->needsDraw2D());
    delete made;
    delete tpl;

    auto* petTemplate =
        templates.CreateObject<ActorComponent_Template>(AnimMeshVertexPetComponent_Template::GetClassCRCStatic());
    ASSERT_NE(petTemplate, nullptr);
    ActorComponent* pet = petTemplate->createComponent();
    ASSERT_NE(pet, nullptr);
    EXPECT_STREQ(pet->GetObjectClassName(), "AnimMeshVertexPetComponent");
    EXPECT_FALSE(pet->needsDraw() || pet->needsDraw2D() || pet->needsDraw2DNoScreenRatio());
    ActorComponent* byId = components.CreateObject<ActorComponent>(pet->GetObjectClassCRC());
    EXPECT_NE(byId, nullptr);
    delete byId;
    delete pet;
    delete petTemplate;
}

// The authored instance's fields in cooked order (name before start frame,
// colour blue first), big-endian.
TEST(SingleAnimDataLayout, FieldsAreWrittenInCookedOrder)
{
    SingleAnimData data;
    data.m_flip = true;
    data.m_angle = Angle(0.5f);
    data.m_startFrame = 7;
    data.m_animName = StringID(0x12345678u);
    data.m_position = Vec3d(1.0f, 2.0f, 3.0f);
    data.m_scale = Vec2d(4.0f, 5.0f);
    data.m_color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    data.m_reservedValue = 9;
    BigEndianBytes expected;
    expected.u32be(1).f32be(0.5f).u32be(0x12345678u).u32be(7).f32be(1.0f).f32be(2.0f).f32be(3.0f);
    expected.f32be(4.0f).f32be(5.0f).f32be(0.3f).f32be(0.2f).f32be(0.1f).f32be(0.4f).u32be(9);

    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    data.SerializeImpl(&writer, ESerialize_Data_Save);
    // After the serializer's own version word.
    const std::string written(reinterpret_cast<const char*>(archive.getData()), archive.getLength());
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written.substr(4), expected.data);
}

// Template and component read back what they wrote; the component's bounds
// are left out under the flags 0x800 and 0x1000.
TEST(AnimMeshVertexComponentLayout, TemplateAndComponentReadBack)
{
    String8::createThreadsData();
    auto bytesOf = [](IRTTIObject& object, u32 flags)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary writer(&archive, false);
        object.Serialize(&writer, flags);
        return std::string(reinterpret_cast<const char*>(archive.getData()), archive.getLength());
    };
    auto readInto = [](IRTTIObject& object, const std::string& bytes, u32 flags)
    {
        ArchiveMemory archive;
        archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
        archive.rewindForReading();
        CSerializerObjectBinary reader(&archive, false);
        object.Serialize(&reader, flags);
        return !reader.hasFailed();
    };

    AnimMeshVertexComponent_Template tpl;
    tpl.m_animate = true;
    tpl.m_draw2D = true;
    tpl.m_amvPath = Path("world/crowd.asc");
    tpl.m_instanceBounds = false;
    tpl.m_reservedFlag = false;
    tpl.m_useActorScale = false;
    tpl.m_rateRampDuration = 1.5f;
    const std::string tplBytes = bytesOf(tpl, ESerialize_Data_Save);
    AnimMeshVertexComponent_Template tplRead;
    ASSERT_TRUE(readInto(tplRead, tplBytes, ESerialize_Data_Load));
    EXPECT_TRUE(tplRead.m_animate);
    EXPECT_TRUE(tplRead.m_draw2D);
    EXPECT_EQ(tplRead.m_amvPath, Path("world/crowd.asc"));
    EXPECT_FALSE(tplRead.m_instanceBounds);
    EXPECT_FALSE(tplRead.m_reservedFlag);
    EXPECT_FALSE(tplRead.m_useActorScale);
    EXPECT_FLOAT_EQ(tplRead.m_rateRampDuration, 1.5f);
    EXPECT_EQ(bytesOf(tplRead, ESerialize_Data_Save), tplBytes);

    AnimMeshVertexComponent component;
    component.getInstances().push_back(instance("walk", Vec3d(1.0f, 2.0f, 3.0f), 4, Vec2d(2.0f, 2.0f)));
    component.getInstances().push_back(instance("run", Vec3d(-1.0f, 0.0f, 0.5f)));
    component.setPartitionDepthGap(0.25f);
    component.setLocalBounds(AABB(Vec2d(-2.0f, -3.0f), Vec2d(4.0f, 5.0f)));
    const std::string full = bytesOf(component, ESerialize_Data_Save);
    AnimMeshVertexComponent read;
    ASSERT_TRUE(readInto(read, full, ESerialize_Data_Load));
    ASSERT_EQ(read.getInstances().size(), 2u);
    EXPECT_EQ(read.getInstances()[0].m_animName, StringID("walk"));
    EXPECT_EQ(read.getInstances()[0].m_startFrame, 4u);
    EXPECT_FLOAT_EQ(read.getInstances()[1].m_position.x, -1.0f);
    EXPECT_FLOAT_EQ(read.getPartitionDepthGap(), 0.25f);
    EXPECT_EQ(read.getLocalBounds(), AABB(Vec2d(-2.0f, -3.0f), Vec2d(4.0f, 5.0f)));
    EXPECT_EQ(bytesOf(read, ESerialize_Data_Save), full);

    for (u32 flag : {0x800u, 0x1000u})
    {
        const std::string noBounds = bytesOf(component, ESerialize_Data_Save | flag);
        EXPECT_EQ(noBounds.size(), full.size() - 16) << flag;
        AnimMeshVertexComponent partial;
        ASSERT_TRUE(readInto(partial, noBounds, ESerialize_Data_Load | flag));
        EXPECT_FALSE(partial.getLocalBounds().isValid());
    }
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR
