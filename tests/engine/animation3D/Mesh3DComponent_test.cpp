// The 3D mesh component without drawing: its cooked fields, the resources it
// takes from its instance and its template, the user-property events a tree
// leaf's clip raises on the actor, its matrices and bone queries, its colour
// fade and the visibility of extra meshes.

#include "LogLineCapture.h"
#include "Mesh3DTestFiles.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DPlayerNode.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::mesh3dtest;

namespace
{
// An actor that keeps the property events it receives.
class EventActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(AnimMarkerEvent::GetClassCRCStatic()))
        {
            const auto* marker = static_cast<const AnimMarkerEvent*>(event);
            const bool flag = event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()) &&
                              static_cast<const AnimGameplayEvent*>(event)->m_gameplayFlag;
            received.push_back({marker->m_name, event->GetObjectClassCRC(), flag});
        }
        Actor::onEvent(event);
    }
    struct Received
    {
        StringID name;
        u32 classId;
        bool flag;
    };
    std::vector<Received> received;
};

// A tree of one node named `node` playing the set entry of `path` through a
// player node, as a play-anim leaf does.
class OneLeafTree : public Animation3DTree
{
public:
    OneLeafTree(const char* node, const char* path) : m_node(StringID(node))
    {
        Animation3DInfo_Template entry;
        entry.m_animationPath = Path(path);
        entry.m_loop = true;
        m_setTemplate.m_infos.push_back(entry);
    }
    void updateTree(f32 dt, vector<Input>*) override
    {
        m_blendFrames = NoBlendDecision;
        m_result.m_resultLeaves.clear();
        m_player.updateTime(dt);
        Animation3DTreeResultLeaf leaf;
        m_player.updateProperties(leaf.m_userProperties);
        leaf.m_animInfo = m_player.getAnimation3DInfo();
        leaf.m_time = m_player.m_time;
        leaf.m_nodeFlag = m_player.m_wrapped;
        leaf.m_previousUserProperties = &m_player.m_previousKeys;
        m_result.m_resultLeaves.push_back(leaf);
        m_result.m_isLooped = m_player.m_loop;
        m_result.m_isFinished = !m_player.m_loop && m_player.isAnimation3DFinished();
    }
    bool isNodePresent(StringID node) const override { return node.isValid() && node == m_node; }
    void onLoadResource(Animation3DSet* set) override
    {
        boundSet = set;
        String8 error;
        m_setTemplate.resolve(error);
        m_set.setTemplate(&m_setTemplate);
        m_player.m_set = &m_set;
        m_player.setAnimation3DIndex(0);
    }
    u32 getRootNodeCount() const override { return 1; }

    Animation3DSet* boundSet = nullptr;

private:
    StringID m_node;
    Animation3DSet_Template m_setTemplate;
    Animation3DSet m_set;
    Animation3DPlayerNode m_player;
};

// A resource whose clip counts as handed back by the resource manager.
struct HandedBackClipResource : Animation3DResource
{
    explicit HandedBackClipResource(const char* path) : Animation3DResource(Path(path)) { m_physicallyLoaded = true; }
};

template <typename T>
std::string writeFields(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    object.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

template <typename T>
bool readFields(T& object, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

class Mesh3DComponentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    static void TearDownTestSuite() { String8::deleteThreadsData(); }
    void TearDown() override
    {
        if (loaded)
        {
            component.onUnloadResources();
            component.onActorClearComponents();
            actor.getResourceContainer().unloadResources();
            actor.getResourceContainer().clear();
            for (int i = 0; i < 3; ++i)
                resources.frame();
        }
        for (const std::string& line : m_log.lineList(LogLevel::Error))
            ADD_FAILURE() << line;
    }

    // Loads the component on the actor with the files given to `resources`.
    void load()
    {
        component.setTemplate(&tpl);
        component.setActor(&actor);
        component.onActorLoaded(Pickable::HotReloadType_None);
        resources.load(actor.getResourceContainer());
        component.onResourceLoaded();
        loaded = true;
    }

    InMemoryFileManager files;
    MemoryResources resources{files};
    EventActor actor;
    Mesh3DComponent_Template tpl;
    Mesh3DComponent component;
    bool loaded = false;
    ZOR::Test::LogLineCapture m_log;
};

void expectNear(const Vec3d& got, const Vec3d& expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}
} // namespace

TEST_F(Mesh3DComponentTest, TreeLeafPropertiesRaiseEventsOnTheActor)
{
    resources.add("rigs/body.skl3d", skeletonFile({{1, -1, Vec3d(0, 0, 0)}, {2, 0, Vec3d(1, 0, 0)}}));
    // 30 frames a second over 0..30: "hit" on from frame 5 to 19, "dust" (an
    // animation event) on from 10.
    resources.add("anims/wave.a3d",
                  clipFile(30, 30, {{"hit", 0, {{0, 0}, {5, 1}, {20, 0}}}, {"dust", 3, {{0, 0}, {10, 1}}}}));
    component.m_skeletonPath = Path("rigs/body.skl3d");
    component.m_animationPaths.push_back(Path("anims/wave.a3d"));
    component.m_action = StringID("wave");
    auto* tree = new OneLeafTree("wave", "anims/wave.a3d");
    component.setTree(tree);
    load();
    EXPECT_EQ(tree->boundSet, &component.m_animationSet);
    ASSERT_TRUE(component.m_player.readyToPlay());
    EXPECT_EQ(component.m_player.m_tree, tree);
    EXPECT_EQ(component.IAnimgetNumAnimsPlaying(), 1u);
    EXPECT_TRUE(component.IAnimisAnimLooped());
    EXPECT_FALSE(component.IAnimisAnimFinished());

    struct Step
    {
        f32 dt;
        std::vector<const char*> events;
    };
    // Frames 5 (hit on), 6, 10 (dust on), 20 (hit off: kind 0 says nothing).
    const Step steps[] = {{4.6f / 30.0f, {"hit"}}, {1.0f / 30.0f, {}}, {4.0f / 30.0f, {"dust"}}, {10.0f / 30.0f, {}}};
    for (const Step& step : steps)
    {
        actor.received.clear();
        component.Update(step.dt);
        ASSERT_EQ(actor.received.size(), step.events.size());
        for (u32 i = 0; i < step.events.size(); ++i)
            EXPECT_EQ(actor.received[i].name, StringID(step.events[i]));
    }
    // The looping leaf wraps to frame 6: "hit" on again, as a gameplay
    // event carrying the switched-on state; then "dust" at frame 10, as an
    // animation event.
    actor.received.clear();
    component.Update(16.0f / 30.0f);
    ASSERT_EQ(actor.received.size(), 1u);
    EXPECT_EQ(actor.received[0].classId, AnimGameplayEvent::GetClassCRCStatic());
    EXPECT_TRUE(actor.received[0].flag);
    actor.received.clear();
    component.Update(4.0f / 30.0f);
    ASSERT_EQ(actor.received.size(), 1u);
    EXPECT_EQ(actor.received[0].classId, AnimAnimationEvent::GetClassCRCStatic());

    // An unknown animation name leaves the tree without an action.
    component.IAnimsetAnim(StringID("nope"));
    EXPECT_FALSE(component.m_player.m_action.isValid());
    EXPECT_TRUE(tree->m_skipTransitionsOnce);
}

TEST_F(Mesh3DComponentTest, CookedFieldsReadBackAndClassesAreRegistered)
{
    tpl.m_forcedAABB = AABB(Vec2d(-1, -2), Vec2d(3, 4));
    tpl.m_meshPath = Path("meshes/body.m3d");
    tpl.m_meshPaths.push_back(Path("meshes/badge.m3d"));
    tpl.m_skeletonPath = Path("rigs/body.skl3d");
    tpl.m_animationPath = Path("anims/idle.a3d");
    tpl.m_color = Color(0.5f, 0.25f, 1.0f, 1.0f);
    tpl.m_animationPaths.push_back(Path("anims/wave.a3d"));
    Animation3DInfo_Template entry;
    entry.m_name = StringID("wave");
    entry.m_animationPath = Path("anims/wave.a3d");
    entry.m_loop = true;
    tpl.m_animationSet.m_infos.push_back(entry);
    tpl.m_useMainZList = false;
    tpl.m_defaultAction = StringID("idle");
    const std::string tplBytes = writeFields(tpl);
    Mesh3DComponent_Template tplRead;
    ASSERT_TRUE(readFields(tplRead, tplBytes));
    EXPECT_FLOAT_EQ(tplRead.m_forcedAABB.m_min.y, -2.0f);
    EXPECT_EQ(tplRead.m_meshPath, tpl.m_meshPath);
    ASSERT_EQ(tplRead.m_meshPaths.size(), 1u);
    EXPECT_EQ(tplRead.m_meshPaths[0], Path("meshes/badge.m3d"));
    EXPECT_EQ(tplRead.m_skeletonPath, tpl.m_skeletonPath);
    EXPECT_FLOAT_EQ(tplRead.m_color.m_g, 0.25f);
    ASSERT_EQ(tplRead.m_animationSet.m_infos.size(), 1u);
    EXPECT_TRUE(tplRead.m_animationSet.m_infos[0].m_loop);
    EXPECT_FALSE(tplRead.m_useMainZList);
    EXPECT_EQ(tplRead.m_defaultAction, StringID("idle"));
    EXPECT_EQ(writeFields(tplRead), tplBytes);

    component.m_depthScale = 2.5f;
    component.m_meshPaths.push_back(Path("meshes/hat.m3d"));
    component.m_action = StringID("wave");
    component.m_player.m_mode = MeshAnimMode_ExpandedAffectPos;
    component.m_localMatrix.setRow(3, 1.0f, 2.0f, 3.0f, 1.0f);
    const std::string bytes = writeFields(component);
    Mesh3DComponent read;
    ASSERT_TRUE(readFields(read, bytes));
    EXPECT_FLOAT_EQ(read.m_depthScale, 2.5f);
    ASSERT_EQ(read.m_meshPaths.size(), 1u);
    EXPECT_EQ(read.m_action, StringID("wave"));
    EXPECT_EQ(read.m_player.m_mode, static_cast<u32>(MeshAnimMode_ExpandedAffectPos));
    EXPECT_EQ(read.m_localMatrix.getTranslation(), Vec3d(1, 2, 3));
    EXPECT_EQ(writeFields(read), bytes);
    Mesh3DComponent cut;
    EXPECT_FALSE(readFields(cut, bytes.substr(0, bytes.size() - 20)));
    m_log.clear(); // the cut read's complaint

    ObjectFactory components("components");
    ObjectFactory templates("templates");
    registerEngineComponentClasses(components, templates);
    auto* made = templates.CreateObject<ActorComponent_Template>(0x68ED319Au);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(GraphicComponent_Template::GetClassCRCStatic()));
    EXPECT_EQ(made->getComponentClassCRC(), 0x1A7E999Au);
    ActorComponent* instance = made->createComponent();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsClassCRC(GraphicComponent::GetClassCRCStatic()));
    EXPECT_TRUE(instance->needsDraw());
    delete instance;
    delete made;
}

TEST_F(Mesh3DComponentTest, InstancePathsComeBeforeTheTemplatesAndGoWithTheActor)
{
    ResourceManager& manager = resources.m_manager;
    const ResourceID templateBadge =
        manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/badge.m3d"));
    const ResourceID templateHat = manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/hat.m3d"));
    const ResourceID templateBody = manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/body.m3d"));
    tpl.m_meshId = templateBody;
    tpl.m_meshIds.push_back(templateBadge);
    tpl.m_meshIds.push_back(ResourceID()); // an unset template path
    tpl.m_meshIds.push_back(templateHat);
    component.m_meshPaths.push_back(Path("meshes/hat.m3d"));
    component.m_meshPaths.push_back(Path("meshes/scarf.m3d"));
    component.m_skeletonPath = Path("rigs/body.skl3d");
    load();
    // The main mesh from the template; extra meshes: the instance's, then
    // the template's not listed yet.
    EXPECT_EQ(component.m_meshId, templateBody);
    ASSERT_EQ(component.m_meshIds.size(), 3u);
    EXPECT_EQ(component.m_meshIds[0], templateHat);
    EXPECT_EQ(component.getExtraMeshName(1), StringID("scarf"));
    EXPECT_EQ(component.m_meshIds[2], templateBadge);
    EXPECT_EQ(actor.getResourceContainer().getResourceCount(), 3u);
    // Missing files leave the meshes undrawn and the skeleton unset: no pose.
    EXPECT_EQ(component.m_extraPrims.size(), 3u);
    EXPECT_EQ(component.m_mainPrim.m_mesh.m_vertexBuffer, nullptr);
    component.Update(0.1f);
    EXPECT_FALSE(component.m_poseComputed);
    m_log.clear(); // the missing files' complaints

    // Clearing gives back only what the instance added.
    component.onActorClearComponents();
    EXPECT_EQ(actor.getResourceContainer().getResourceCount(), 0u);
    EXPECT_TRUE(component.m_meshIds.empty());
    for (const ResourceID& id : {templateBadge, templateHat, templateBody})
        manager.releaseResource(id);
}

TEST_F(Mesh3DComponentTest, PlacementBoneQueriesAndRootMotion)
{
    // Bone 0 sits 2 units along x in its bind pose, bone 1 one unit above it.
    resources.add("rigs/body.skl3d", skeletonFile({{1, -1, Vec3d(2, 0, 0)}, {2, 0, Vec3d(0, 1, 0)}}));
    resources.add("anims/walk.a3d", clipFile(30, 30, {}));
    // Bounding volumes (-1, 0, 0)..(1, 2, 0) and (0, 3, 0)..(1, 4, 0).
    resources.add("meshes/body.m3d", squaresMeshFile({{-1, 0, 2, 0}}, {0}));
    resources.add("meshes/hat.m3d", squaresMeshFile({{0, 3, 1, 0}}, {1}));
    component.m_skeletonPath = Path("rigs/body.skl3d");
    component.m_animationPath = Path("anims/walk.a3d");
    component.m_meshPath = Path("meshes/body.m3d");
    component.m_meshPaths.push_back(Path("meshes/hat.m3d"));
    actor.setPos(Vec3d(10, 0, 0));
    actor.setScale(Vec2d(2, 3));
    load();

    // depthScale 0 scales the third row by x; a depth-scale query then
    // gives the factor itself.
    Matrix44 matrix;
    component.ComputeMatrix(matrix);
    expectNear(matrix.getRow3(0), Vec3d(2, 0, 0));
    expectNear(matrix.getRow3(1), Vec3d(0, 3, 0));
    expectNear(matrix.getRow3(2), Vec3d(0, 0, 2));
    expectNear(matrix.getTranslation(), Vec3d(10, 0, 0));
    EventTransformQuery scaleQuery;
    scaleQuery.setGet(false);
    scaleQuery.setScale(4.0f);
    component.onEvent(&scaleQuery);
    EXPECT_EQ(component.m_depthScale, 4.0f);
    EventTransformQuery get;
    component.onEvent(&get);
    ASSERT_TRUE(get.getTransformValid());
    expectNear(get.getTransform().getRow3(2), Vec3d(0, 0, 4));
    // The answer to a get gives the matrix and no scale, also in a query
    // that carried one.
    scaleQuery.setGet(true);
    component.onEvent(&scaleQuery);
    EXPECT_TRUE(scaleQuery.getTransformValid());
    EXPECT_FALSE(scaleQuery.getScaleValid());
    EXPECT_EQ(component.m_depthScale, 4.0f);
    component.m_depthScale = 0.0f;

    // Cine: the world matrix is bone 0's global times the actor matrix.
    component.Update(0.0f);
    ASSERT_TRUE(component.m_poseComputed);
    expectNear(component.m_worldMatrix.getTranslation(), Vec3d(14, 0, 0));
    // Each primitive's box: its mesh's volume at the actor's position plus
    // the root bone's translation (not scaled, not turned).
    ASSERT_EQ(component.m_extraPrims.size(), 1u);
    expectNear(component.m_mainPrim.m_bounds.m_min, Vec3d(11, 0, 0));
    expectNear(component.m_mainPrim.m_bounds.m_max, Vec3d(13, 2, 0));
    expectNear(component.m_extraPrims[0].m_bounds.m_min, Vec3d(12, 3, 0));
    expectNear(component.m_extraPrims[0].m_bounds.m_max, Vec3d(13, 4, 0));
    // Bone 0 placed by the initial transform, bone 1 by the world matrix.
    Vec3d bone;
    ASSERT_TRUE(component.getBoneGlobalPos(0, bone));
    expectNear(bone, actor.getWorldInitialPos() + Vec3d(2, 0, 0));
    ASSERT_TRUE(component.getBoneGlobalPos(1, bone));
    expectNear(bone, Vec3d(14 + 4, 3, 0));
    EXPECT_FALSE(component.getBoneGlobalPos(2, bone));
    EXPECT_FALSE(component.getBoneGlobalPos(-1, bone));
    EventQueryPosition where;
    where.setBoneId(StringID(2u));
    component.onEvent(&where);
    EXPECT_TRUE(where.getAnswered());
    expectNear(where.getPosition(), Vec3d(18, 3, 0));
    EventQueryPosition unknown;
    unknown.setBoneId(StringID(9u));
    component.onEvent(&unknown);
    EXPECT_FALSE(unknown.getAnswered());

    // ExpandedAffectPos: each loop of the clip moves the actor by the root's
    // translation and keeps only the rotation in the root motion.
    component.m_player.m_mode = MeshAnimMode_ExpandedAffectPos;
    component.Update(0.5f);
    expectNear(actor.getPos(), Vec3d(10, 0, 0));
    component.Update(0.6f); // frame 33: past 30, one loop
    expectNear(actor.getPos(), Vec3d(12, 0, 0));
    expectNear(component.m_rootMotionMatrix.getTranslation(), Vec3d(0, 0, 0));
    EXPECT_FALSE(component.m_player.m_looped);
    // Contracted: the actor matrix alone.
    component.m_player.m_mode = MeshAnimMode_Contracted;
    component.Update(0.1f);
    expectNear(component.m_worldMatrix.getTranslation(), Vec3d(12, 0, 0));
}

TEST_F(Mesh3DComponentTest, ForcedBoundsColourFadeAndVisibility)
{
    tpl.m_forcedAABB = AABB(Vec2d(-1, -2), Vec2d(3, 4));
    actor.setPos(Vec3d(10, 0, 0));
    actor.setScale(Vec2d(-2, 1));
    load();
    AABB forced;
    ASSERT_TRUE(component.getForcedAABB(forced));
    EXPECT_EQ(forced.m_min, Vec2d(4, -2));
    EXPECT_EQ(forced.m_max, Vec2d(12, 4));
    tpl.m_forcedAABB = AABB(Vec2d(0, 0), Vec2d(0, 0));
    EXPECT_FALSE(component.getForcedAABB(forced));

    struct Fade
    {
        f32 duration;
        std::vector<f32> steps;
        f32 red; // of the current colour after the steps, from white to (0, 1, 1)
    };
    const Fade fades[] = {
        {1.0f, {0.5f}, 0.5f},       // halfway
        {1.0f, {0.99f}, 0.0f},      // t 0.99 shows the target
        {1.0f, {0.01f}, 1.0f},      // t 0.01 shows the start
        {0.0f, {}, 0.0f},           // at once
        {1.0f, {0.5f, 0.7f}, 0.0f}, // ended
    };
    for (const Fade& fade : fades)
    {
        SCOPED_TRACE(fade.duration);
        component.m_currentColor = component.m_fadeFromColor = component.m_fadeToColor = Color(1, 1, 1, 1);
        EventShow show(1.0f, fade.duration);
        show.setApplyColor(true);
        show.setColor(Color(0, 1, 1, 1));
        component.onEvent(&show);
        for (f32 dt : fade.steps)
            component.processColor(dt);
        EXPECT_NEAR(component.m_currentColor.m_r, fade.red, 1e-5f);
    }

    // Keys at frames 0 (shown) and 10 (hidden); a frame before the first key
    // uses the first key; a mesh its clip does not name stays shown.
    const ResourceID badge =
        resources.m_manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/badge.m3d"));
    const ResourceID hat =
        resources.m_manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/hat.m3d"));
    component.m_meshIds.push_back(badge);
    component.m_meshIds.push_back(hat);
    Animation3D clip;
    Animation3D::UserProperty property;
    property.m_type = Animation3D::PropertyType_Step;
    property.m_name = StringID("badge");
    property.m_keys.push_back(Animation3D::Key{2, 0, 1});
    property.m_keys.push_back(Animation3D::Key{10, 0, 0});
    clip.m_userProperties.push_back(property);
    const std::pair<i32, bool> frames[] = {{-3, true}, {9, true}, {10, false}, {40, false}};
    for (const auto& [frame, shown] : frames)
    {
        component.setVisibility(clip, frame);
        ASSERT_EQ(component.m_meshVisible.size(), 2u);
        EXPECT_EQ(component.m_meshVisible[0], shown) << "frame " << frame;
        EXPECT_TRUE(component.m_meshVisible[1]);
    }
    component.m_meshIds.clear();
    resources.m_manager.releaseResource(badge);
    resources.m_manager.releaseResource(hat);
}

TEST_F(Mesh3DComponentTest, TemplateAddsItsResourcesAndGivesThemBack)
{
    Actor_Template actorTemplate;
    actorTemplate.acquireResourceContainer(false);
    ResourceContainer& container = *actorTemplate.getResourceContainer();
    tpl.setActorTemplate(&actorTemplate);
    tpl.m_meshPath = Path("meshes/body.m3d");
    tpl.m_meshPaths.push_back(Path("meshes/badge.m3d"));
    tpl.m_meshPaths.push_back(Path()); // unset: its place stays empty
    tpl.m_skeletonPath = Path("rigs/body.skl3d");
    tpl.m_animationPath = Path("anims/idle.a3d");
    tpl.m_animationPaths.push_back(Path("anims/wave.a3d"));
    Animation3DInfo_Template entry;
    entry.m_name = StringID("run");
    entry.m_animationPath = Path("anims/run.a3d");
    tpl.m_animationSet.m_infos.push_back(entry);
    tpl.onTemplateLoaded(false);
    EXPECT_EQ(container.getResourceCount(), 6u);
    ASSERT_EQ(tpl.m_meshIds.size(), 2u);
    EXPECT_TRUE(tpl.m_meshIds[0].isValid());
    EXPECT_FALSE(tpl.m_meshIds[1].isValid());
    EXPECT_EQ(tpl.m_skeletonId.getResource()->getType(), Resource::ResourceType_Skeleton3D);
    ASSERT_EQ(tpl.m_animationIds.size(), 1u);
    EXPECT_TRUE(tpl.m_animationSet.m_infos[0].m_animationResource.isValid());

    // A component of the template plays the template's resources.
    load();
    EXPECT_EQ(component.m_meshId, tpl.m_meshId);
    EXPECT_EQ(component.m_skeletonId, tpl.m_skeletonId);
    EXPECT_EQ(component.m_meshIds.size(), 1u);
    EXPECT_EQ(component.m_animationList.size(), 1u);
    EXPECT_EQ(component.m_animationSet.getAnimation3DInfoCount(), 1u);
    EXPECT_EQ(actor.getResourceContainer().getResourceCount(), 0u);
    component.onUnloadResources();
    component.onActorClearComponents();
    loaded = false;

    // The set's resource stays with the set's entries; the rest goes.
    tpl.onTemplateDelete(false);
    EXPECT_EQ(container.getResourceCount(), 1u);
    EXPECT_FALSE(tpl.m_meshId.isValid());
    EXPECT_TRUE(tpl.m_meshIds.empty());
    actorTemplate.releaseResourceContainer(false);
    for (int i = 0; i < 3; ++i)
        resources.frame();
}

TEST_F(Mesh3DComponentTest, TreeVisibilityFollowsTheFirstLeafWhoseClipNamesTheMesh)
{
    load();
    const ResourceID badge =
        resources.m_manager.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("meshes/badge.m3d"));
    component.m_meshIds.push_back(badge);

    // Two clips at 10 frames a second: only the second names the badge, on
    // from frame 5.
    HandedBackClipResource silentResource("anims/silent.a3d");
    HandedBackClipResource badgeResource("anims/badge.a3d");
    Animation3D* silent = new Animation3D;
    Animation3D* withBadge = new Animation3D;
    silent->m_frequency = withBadge->m_frequency = 10;
    Animation3D::UserProperty property;
    property.m_type = Animation3D::PropertyType_Step;
    property.m_name = StringID("badge");
    property.m_keys.push_back(Animation3D::Key{0, 0, 0});
    property.m_keys.push_back(Animation3D::Key{5, 0, 1});
    withBadge->m_userProperties.push_back(property);
    silentResource.setAnimation(silent);
    badgeResource.setAnimation(withBadge);
    Animation3DInfo_Template silentEntry;
    silentEntry.m_animationResource = ResourceID(&silentResource);
    Animation3DInfo_Template badgeEntry;
    badgeEntry.m_animationResource = ResourceID(&badgeResource);
    Animation3DInfo silentInfo(&silentEntry);
    Animation3DInfo badgeInfo(&badgeEntry);

    struct Case
    {
        f32 badgeTime;
        bool shown;
    };
    // frame floor(t x 10 + 0.5): 0.44 s is frame 4, 0.45 s frame 5.
    for (const Case c : {Case{0.44f, false}, Case{0.45f, true}})
    {
        Animation3DTreeResult result;
        Animation3DTreeResultLeaf first;
        first.m_animInfo = &silentInfo;
        first.m_time = 0.9f;
        Animation3DTreeResultLeaf second;
        second.m_animInfo = &badgeInfo;
        second.m_time = c.badgeTime;
        result.m_resultLeaves.push_back(first);
        result.m_resultLeaves.push_back(second);
        component.setVisibilityTree(result);
        ASSERT_EQ(component.m_meshVisible.size(), 1u);
        EXPECT_EQ(component.m_meshVisible[0], c.shown) << c.badgeTime;
    }
    // No leaf names it: shown.
    Animation3DTreeResult none;
    component.setVisibilityTree(none);
    EXPECT_TRUE(component.m_meshVisible[0]);
    component.m_meshIds.clear();
    resources.m_manager.releaseResource(badge);
}

TEST_F(Mesh3DComponentTest, CookedTreeIsReadInPlaceAndPlayed)
{
    // The 3D node registries, as the game interface makes them.
    ObjectFactory nodeTemplates("Animation3DTreeNode");
    ObjectFactory nodes("Animation3DTreeNodeInstance");
    registerAnimation3DTreeNodes(nodeTemplates, nodes);
    const BlendTreeFactories previous = getBlendTreeFactories();
    BlendTreeFactories factories = previous;
    factories.m_animation3DTreeNode = &nodeTemplates;
    factories.m_animation3DTreeNodeInstance = &nodes;
    setBlendTreeFactories(factories);

    resources.add("rigs/body.skl3d", skeletonFile({{1, -1, Vec3d(0, 0, 0)}, {2, 0, Vec3d(1, 0, 0)}}));
    resources.add("anims/wave.a3d", clipFile(30, 30, {{"hit", 0, {{0, 0}, {5, 1}, {20, 0}}}}));
    {
        // The source template, cooked and read back into the fixture's.
        Mesh3DComponent_Template source;
        source.m_skeletonPath = Path("rigs/body.skl3d");
        Animation3DInfo_Template entry;
        entry.m_name = StringID("wave");
        entry.m_animationPath = Path("anims/wave.a3d");
        entry.m_loop = true;
        source.m_animationSet.m_infos.push_back(entry);
        auto* leaf = new Animation3DTreeNodePlayAnim_Template();
        leaf->m_nodeName = StringID("wave");
        leaf->m_animName = StringID("wave");
        leaf->m_weight = 0.5f;
        leaf->m_playRateInput.setInputName(StringID("speed"));
        source.m_animationTree->m_nodeTemplates.push_back(leaf);
        source.m_inputDescs.push_back(InputDesc(StringID("speed"), InputType_Float));
        source.m_defaultAction = StringID("wave");
        ASSERT_TRUE(readFields(tpl, writeFields(source)));
    }
    Actor_Template actorTemplate;
    actorTemplate.acquireResourceContainer(false);
    tpl.setActorTemplate(&actorTemplate);
    tpl.onTemplateLoaded(false);
    ASSERT_EQ(tpl.m_animationTree->m_nodeTemplates.size(), 1u);
    ASSERT_TRUE(tpl.m_instanceImage->isBuilt());
    resources.load(*actorTemplate.getResourceContainer());

    component.m_action = StringID("wave");
    load();
    Animation3DTree* tree = component.getTree();
    ASSERT_NE(tree, nullptr);
    // One block holds the tree and its nodes.
    auto* playAnim = static_cast<Animation3DTreeNodePlayAnim*>(tree->getNode(StringID("wave")));
    ASSERT_NE(playAnim, nullptr);
    const u8* block = reinterpret_cast<const u8*>(tree);
    const u8* node = reinterpret_cast<const u8*>(playAnim);
    EXPECT_TRUE(node > block && node < block + tpl.m_instanceImage->getBlockSize());
    ASSERT_EQ(component.m_inputs.size(), 1u);
    EXPECT_EQ(component.m_inputs[0].getId(), StringID("speed"));
    EXPECT_EQ(playAnim->m_playerNode.m_set, &component.m_animationSet);
    // The player is handed the tree, the animation list, the set and the inputs.
    EXPECT_EQ(component.m_player.m_tree, tree);
    EXPECT_EQ(component.m_player.m_ownerData, &component.m_animationList);
    EXPECT_EQ(component.m_player.m_set, &component.m_animationSet);
    EXPECT_EQ(component.m_player.m_inputs, &component.m_inputs);
    ASSERT_TRUE(component.m_player.readyToPlay());

    component.m_inputs[0].setValue(0.5f);
    actor.received.clear();
    component.Update(5.5f / 30.0f);
    ASSERT_EQ(tree->m_result.m_resultLeaves.size(), 1u);
    EXPECT_NEAR(tree->m_result.m_resultLeaves[0].m_time, 5.5f / 30.0f, 1e-5f);
    EXPECT_FLOAT_EQ(tree->m_result.m_resultLeaves[0].m_weight, 0.5f);
    EXPECT_FLOAT_EQ(playAnim->m_playerNode.m_playRate, 0.5f);
    EXPECT_TRUE(component.IAnimisAnimLooped());
    EXPECT_EQ(component.IAnimgetNumAnimsPlaying(), 1u);
    ASSERT_EQ(actor.received.size(), 1u);
    EXPECT_EQ(actor.received[0].name, StringID("hit"));

    component.onUnloadResources();
    component.onActorClearComponents();
    loaded = false;
    tpl.onTemplateDelete(false);
    actorTemplate.getResourceContainer()->unloadResources();
    actorTemplate.releaseResourceContainer(false);
    for (int i = 0; i < 3; ++i)
        resources.frame();
    setBlendTreeFactories(previous);
}
