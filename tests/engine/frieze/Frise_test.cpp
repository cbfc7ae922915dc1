// The frieze object: its scene form and cooked build records, the placement
// of its collision and visual polylines when it moves, its physics, region
// and event handling, and the seed of its build.

#include "../../core/file/FileTestSupport.h"
#include "EngineObjects.h"
#include "LogLineCapture.h"
#include "TestData.h"

#include "TestFrise.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/hooks/GameMaterialHooks.h"
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::string;

Bytes readData(const char* relative)
{
    std::ifstream in(Test::testDataFolder() + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes writeFrise(Frise& frise, u32 flags = ESerialize_Data_Save)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    frise.Serialize(&writer, flags);
    return Bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool readFrise(Frise& frise, const Bytes& bytes, u32 flags = ESerialize_Data_Load)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()));
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    frise.Serialize(&reader, flags);
    return !reader.hasFailed();
}

// A frieze whose configuration a test sets directly.
PolyPointList pointList(std::initializer_list<Vec2d> points)
{
    PolyPointList list;
    for (const Vec2d& p : points)
        list.addPoint(p);
    return list;
}

void expectNear(const Vec2d& a, const Vec2d& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

// Region registrations the frieze hooks report.
struct RegionLog
{
    std::vector<std::pair<u32, u32>> added; // polyline handle, region id
    std::vector<u32> removed;
};
RegionLog* g_regions = nullptr;

class FriseTest : public ::testing::Test
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    FriseTest()
    {
        m_engine = std::make_unique<EngineObjects>();
        m_world = std::make_unique<PhysWorld>();
        FriseHooks hooks;
        hooks.addRegion = [](const ObjectRef& polyline, const StringID& id, const DepthRange&)
        { g_regions->added.emplace_back(polyline.getValue(), id.getId()); };
        hooks.removeRegion = [](const ObjectRef& polyline) { g_regions->removed.push_back(polyline.getValue()); };
        setFriseHooks(hooks);
        g_regions = &m_regions;
    }
    ~FriseTest() override
    {
        g_regions = nullptr;
        m_world.reset();
        m_engine.reset();
    }

    // Gives the frieze one collision polyline per point list, each with a
    // static body (a moving shape when the frieze moves); the frieze frees
    // them with its collision.
    void addCollision(Frise& frise, std::initializer_list<PolyPointList> lists)
    {
        Frise::CollisionData* data = new Frise::CollisionData();
        for (const PolyPointList& local : lists)
        {
            data->m_localPointLists.push_back(local);
            PolyLine* polyline = new PolyLine();
            for (u32 i = 0; i < local.getPosCount(); ++i)
                polyline->addPoint(local.getPosAt(i));
            polyline->executeRecomputeData();
            polyline->setOwnerFrieze(&frise);
            PhysShapePolyline* shape =
                frise.isMoving() ? new PhysShapeMovingPolyline(polyline) : new PhysShapePolyline();
            shape->setPolyline(polyline);
            m_shapes.push_back(shape);
            PhysBodyInitCommonInfo info;
            info.m_isStatic = true;
            info.m_collisionFilter = 2;
            info.m_owner = polyline->getRef();
            polyline->setPhysBody(m_world->allocBody(shape, info));
            polyline->setPhysShape(shape);
            data->m_polylines.push_back(polyline);
        }
        frise.m_collisionData = data;
        // As a build ends: the bodies' boxes from their polylines.
        frise.initializeMovingPolylinesAfterRecomputeData();
    }

    u32 bodiesAtDepth(f32 z) const
    {
        const PhysIsland* island = m_world->getIsland(DepthRange(z));
        u32 count = 0;
        for (const PhysCollidable* body = island != nullptr ? island->getFirstBody() : nullptr; body != nullptr;
             body = body->m_next)
            ++count;
        return count;
    }

    std::unique_ptr<EngineObjects> m_engine;
    std::unique_ptr<PhysWorld> m_world;
    // Owned by their friezes.
    std::vector<PhysShapePolyline*> m_shapes;
    RegionLog m_regions;
};
} // namespace

// ---------------------------------------------------------------- scene form and cooked records

TEST_F(FriseTest, IndependentCookedFixtureReadsAndWritesBackByteForByte)
{
    const Bytes input = readData("scenes/frieze_cooked.bin");
    ASSERT_FALSE(input.empty());
    Frise frise;
    ASSERT_TRUE(readFrise(frise, input));
    EXPECT_TRUE(frise.isCooked());
    EXPECT_EQ(frise.getSeed(), 0x1234u);
    EXPECT_EQ(frise.getTemplatePath(), Path("world/friezes/ground.fcg"));
    EXPECT_EQ(frise.m_cookedTransform.m_pos, Vec2d(1.0f, -2.0f));
    EXPECT_FLOAT_EQ(frise.m_zMin, -0.25f);
    EXPECT_FLOAT_EQ(frise.m_zMax, 0.5f);

    const Frise::CollisionData* collision = frise.getCollisionData();
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->m_polylines.size(), 1u);
    EXPECT_EQ(collision->m_localPointLists[0].getPosAt(1), Vec2d(4.0f, 0.5f));
    EXPECT_EQ(collision->m_polylines[0]->getPosAt(1), Vec2d(5.0f, -1.5f));
    EXPECT_EQ(collision->m_polylines[0]->getOwnerFrieze(), &frise);

    // The static mesh's boxes: world first, then local.
    ASSERT_NE(frise.getMeshStaticData(), nullptr);
    EXPECT_EQ(frise.getMeshStaticData()->m_worldAabb.m_min, Vec2d(1.0f, -2.0f));
    EXPECT_EQ(frise.getMeshStaticData()->m_localAabb.m_max, Vec2d(4.0f, 1.0f));
    EXPECT_EQ(frise.getMeshAnimData(), nullptr);
    EXPECT_EQ(frise.getMeshOverlayData(), nullptr);
    EXPECT_EQ(frise.getMeshFluidData(), nullptr);

    // The build data: animated lists first, then the static ones.
    const Frise::MeshBuildData* build = frise.getMeshBuildData();
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->m_animIndexLists.size(), 1u);
    EXPECT_EQ(build->m_animIndexLists[0].m_textureConfigIndex, 2u);
    EXPECT_EQ(build->m_animVertices.size(), 1u);
    ASSERT_EQ(build->m_staticIndexLists.size(), 1u);
    EXPECT_EQ(build->m_staticIndexLists[0].m_indices.size(), 3u);
    EXPECT_EQ(build->m_staticIndexLists[0].m_textureConfigIndex, 1u);
    ASSERT_EQ(build->m_staticVertices.size(), 3u);
    EXPECT_EQ(build->m_staticVertices[2].m_pos, Vec3d(4.0f, 1.0f, 0.0f));
    EXPECT_EQ(build->m_staticVertices[2].m_uv, Vec2d(1.0f, 0.0f));

    EXPECT_EQ(writeFrise(frise), input);
}

TEST_F(FriseTest, ReadingAnAbsentRecordDropsTheOneHeld)
{
    Frise empty;
    const Bytes bytes = writeFrise(empty);
    Frise frise;
    frise.m_meshOverlayData = new Frise::MeshOverlayData();
    frise.m_meshBuildData = new Frise::MeshBuildData();
    frise.m_collisionData = new Frise::CollisionData();
    frise.m_collisionData->m_polylines.push_back(new PolyLine());
    ASSERT_TRUE(readFrise(frise, bytes));
    EXPECT_EQ(frise.getMeshOverlayData(), nullptr);
    EXPECT_EQ(frise.getMeshBuildData(), nullptr);
    EXPECT_EQ(frise.getCollisionData(), nullptr);
}

TEST_F(FriseTest, NewWaterDataIsEmptyWithTheUnitInfluenceFactor)
{
    const Frise::MeshFluidData data;
    EXPECT_EQ(data.m_fluid.getFrieze(), nullptr);
    EXPECT_TRUE(data.m_fluid.m_edgeFluids.empty());
    EXPECT_TRUE(data.m_fluid.m_edgeFluidLevels.empty());
    EXPECT_TRUE(data.m_fluid.m_layers.empty());
    EXPECT_FALSE(data.m_fluid.m_hasCollision);
    EXPECT_EQ(data.m_fluid.m_weightFactor, 1.0f);
    const AABB zero(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(data.m_localAabb, zero);
    EXPECT_EQ(data.m_worldAabb, zero);
}

TEST_F(FriseTest, CookedIndexListsNamingNothingAreDroppedWithOneLogLine)
{
    struct Case
    {
        const char* what;
        u32 textureIndex;
        u16 lastIndex;
        bool kept;
    };
    // The configuration has two texture configurations; the mesh three
    // vertices.
    const Case cases[] = {
        {"valid", 1, 2, true},
        {"texture past the configurations", 2, 2, false},
        {"huge texture index", 0xFFFFFFFFu, 0, false},
        {"vertex past the mesh", 0, 3, false},
        {"largest index", 0, 0xFFFF, false},
    };
    for (const Case& test : cases)
    {
        Frise::MeshBuildData data;
        data.m_staticVertices.resize(3);
        data.m_animVertices.resize(3);
        Frise::IndexList list;
        list.m_indices.push_back(0);
        list.m_indices.push_back(1);
        list.m_indices.push_back(test.lastIndex);
        list.m_textureConfigIndex = test.textureIndex;
        data.m_staticIndexLists.push_back(list);
        data.m_animIndexLists.push_back(list);
        data.m_overlayIndexList = list;
        data.m_overlayVertices.resize(3);
        ZOR::Test::LogLineCapture log;
        const u32 dropped = data.validateIndexLists(2);
        EXPECT_EQ(data.m_staticIndexLists.size(), test.kept ? 1u : 0u) << test.what;
        EXPECT_EQ(data.m_animIndexLists.size(), test.kept ? 1u : 0u) << test.what;
        EXPECT_EQ(data.m_overlayIndexList.m_indices.size(), test.kept ? 3u : 0u) << test.what;
        EXPECT_EQ(dropped, test.kept ? 0u : 3u) << test.what;
        EXPECT_EQ(log.lineList().size(), test.kept ? 0u : 1u) << test.what;
    }
}

TEST_F(FriseTest, CookedFriezeDropsIndexListsOutsideItsConfigurationOnLoad)
{
    // The fixture's animated list names texture configuration 2 of a
    // configuration with two: dropped before the meshes are made from it.
    FriseConfig config;
    config.m_textures.resize(2);
    TestFrise frise;
    ASSERT_TRUE(readFrise(frise, readData("scenes/frieze_cooked.bin")));
    frise.setTemplatePath(Path());
    frise.setConfig(&config);
    ZOR::Test::LogLineCapture log;
    frise.onLoaded(Pickable::HotReloadType_None);
    frise.setConfig(nullptr);
    EXPECT_TRUE(log.contains("1 cooked index lists"));
    // The restore may have turned the build data into meshes and freed it.
    if (const Frise::MeshBuildData* build = frise.getMeshBuildData())
    {
        EXPECT_TRUE(build->m_animIndexLists.empty());
        EXPECT_EQ(build->m_staticIndexLists.size(), 1u);
    }
}

TEST_F(FriseTest, CookedCollisionPolylinesMustMatchTheirPointLists)
{
    struct Case
    {
        const char* what;
        u32 localLists;
        u32 polylinePoints;
        u32 kept;
    };
    const Case cases[] = {
        {"matching", 1, 2, 1},
        {"point counts differ", 1, 3, 0},
        {"no local list", 0, 2, 0},
    };
    for (const Case& test : cases)
    {
        Frise source;
        Frise::CollisionData* data = new Frise::CollisionData();
        for (u32 i = 0; i < test.localLists; ++i)
            data->m_localPointLists.push_back(pointList({Vec2d(0, 0), Vec2d(1, 0)}));
        PolyLine* polyline = new PolyLine();
        for (u32 i = 0; i < test.polylinePoints; ++i)
            polyline->addPoint(Vec2d(static_cast<f32>(i), 0.0f));
        data->m_polylines.push_back(polyline);
        source.m_collisionData = data;
        const Bytes bytes = writeFrise(source);

        Frise frise;
        ZOR::Test::LogLineCapture log;
        ASSERT_TRUE(readFrise(frise, bytes)) << test.what;
        ASSERT_NE(frise.getCollisionData(), nullptr) << test.what;
        EXPECT_EQ(frise.getCollisionData()->m_polylines.size(), test.kept) << test.what;
        EXPECT_EQ(frise.getCollisionData()->m_localPointLists.size(), test.kept) << test.what;
        EXPECT_EQ(log.lineList().size(), test.kept != 0 ? 0u : 1u) << test.what;
    }
}

TEST_F(FriseTest, CheckpointsCarryTheFadeAndCollisionSwitchOnly)
{
    Frise frise;
    frise.m_pointList = pointList({Vec2d(0, 0), Vec2d(1, 0)});
    frise.m_collisionDisabled = true;
    frise.m_fadeTo = Color(0.5f, 0.25f, 1.0f, 0.75f);
    frise.m_seed = 9;
    const Bytes saved = writeFrise(frise, ESerialize_Checkpoint_Save);
    Frise other;
    ASSERT_TRUE(readFrise(other, saved, ESerialize_Checkpoint_Load));
    EXPECT_TRUE(other.m_collisionDisabled);
    EXPECT_FLOAT_EQ(other.m_fadeTo.m_g, 0.25f);
    EXPECT_EQ(other.getSeed(), 9u);
    EXPECT_EQ(other.getPointList().getPosCount(), 0u);
}

// ---------------------------------------------------------------- placement

TEST_F(FriseTest, MovingRotatingScalingAndFlippingRePlaceCollisionAndVisualPolylines)
{
    const PolyPointList local = pointList({Vec2d(0, 0), Vec2d(2, 0), Vec2d(2, 1)});
    struct Case
    {
        const char* what;
        void (*apply)(Frise&);
    };
    const Case cases[] = {
        {"move", [](Frise& f) { f.setPos(Vec3d(3.0f, -1.0f, 0.0f)); }},
        {"rotate", [](Frise& f) { f.setAngle(1.5707964f); }},
        {"scale", [](Frise& f) { f.setScale(Vec2d(2.0f, 0.5f)); }},
        {"flip", [](Frise& f) { f.setIsFlipped(true); }},
        {"move then rotate and flip",
         [](Frise& f)
         {
             f.setPos(Vec3d(-5.0f, 2.0f, 0.0f));
             f.setAngle(0.5f);
             f.setIsFlipped(true);
         }},
    };
    for (const Case& test : cases)
    {
        Frise frise;
        addCollision(frise, {local});
        frise.m_visualPoints = local;
        frise.updateTransformationFromLocalToWorld();
        test.apply(frise);

        const Transform2d transform = frise.getCurrentTransform();
        const bool flipped = frise.isFlipped();
        const PolyLine& collision = *frise.getCollisionData()->m_polylines[0];
        const PolyLine& visual = frise.getVisualPolyline();
        ASSERT_EQ(collision.getPosCount(), 3u) << test.what;
        ASSERT_EQ(visual.getPosCount(), 3u) << test.what;
        for (u32 k = 0; k < 3; ++k)
        {
            // A flipped frieze writes its points in reverse order.
            const Vec2d expected = transform.transformPos(local.getPosAt(flipped ? 2 - k : k));
            expectNear(collision.getPosAt(k), expected, test.what);
            expectNear(visual.getPosAt(k), expected, test.what);
        }
        // The edge data follows the points.
        const Vec2d edge = collision.getPosAt(1) - collision.getPosAt(0);
        EXPECT_NEAR(collision.getEdgeAt(0).m_length, edge.norm(), 1e-4f) << test.what;
    }
}

TEST_F(FriseTest, TranslationMovesTheMeshBoxesAndMatrixByTheDelta)
{
    Frise frise;
    frise.m_meshStaticData = new Frise::MeshStaticData();
    frise.m_meshStaticData->m_localAabb = AABB(Vec2d(0, 0), Vec2d(2, 1));
    frise.setAngle(1.5707964f);
    frise.setPos(Vec3d(10.0f, 0.0f, 0.0f));
    const AABB& world = frise.getMeshStaticData()->m_worldAabb;
    expectNear(world.m_min, Vec2d(9.0f, 0.0f), "rotated box min");
    expectNear(world.m_max, Vec2d(10.0f, 2.0f), "rotated box max");
    const Matrix44& matrix = frise.getMeshStaticData()->m_mesh.m_2DTransform;
    EXPECT_FLOAT_EQ(matrix.m[3][0], 10.0f);
    EXPECT_NEAR(matrix.m[0][1], 1.0f, 1e-6f);
}

TEST_F(FriseTest, CookedDataIsRePlacedOnlyWhenTheTransformChanged)
{
    struct Case
    {
        const char* what;
        Vec3d pos;
        f32 angle;
        bool rePlaced;
    };
    const Case cases[] = {
        {"same place", Vec3d(1.0f, -2.0f, 0.0f), 0.0f, false},
        {"within the tolerance", Vec3d(1.000001f, -2.0f, 0.0f), 0.000001f, false},
        {"moved", Vec3d(1.5f, -2.0f, 0.0f), 0.0f, true},
        {"turned", Vec3d(1.0f, -2.0f, 0.0f), 0.01f, true},
        {"other depth", Vec3d(1.0f, -2.0f, 0.5f), 0.0f, true},
    };
    for (const Case& test : cases)
    {
        Frise frise;
        ASSERT_TRUE(readFrise(frise, readData("scenes/frieze_cooked.bin"))) << test.what;
        frise.setPos(test.pos);
        frise.setAngle(test.angle);
        // Mark the loaded world data so that a re-placement shows.
        PolyLine* polyline = frise.getCollisionData()->m_polylines[0];
        polyline->setPosAt(Vec2d(100.0f, 100.0f), 0);
        frise.checkUpdateTransformForDataCooked();
        const bool moved = polyline->getPosAt(0) != Vec2d(100.0f, 100.0f);
        EXPECT_EQ(moved, test.rePlaced) << test.what;
        if (test.rePlaced)
            expectNear(polyline->getPosAt(0), frise.getCurrentTransform().transformPos(Vec2d(0.0f, 0.5f)), test.what);
    }
}

TEST_F(FriseTest, TransformScaleAndRotationOfDegenerateAxesCompareEqual)
{
    Transform2d a;
    a.m_rot = matrix2d(Vec2d(0.000001f, 0.0f), Vec2d(0.0f, 1.0f));
    Transform2d b;
    b.m_rot = matrix2d(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 3.0f));
    EXPECT_EQ(Frise::getTransformScale(a), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(Frise::getTransformScale(b), Vec2d(0.0f, 0.0f));
    Transform2d turned;
    turned.setFrom(Vec2d(0, 0), Vec2d(0.0f, 1.0f), Vec2d(2.0f, 3.0f), false);
    EXPECT_NEAR(Frise::getTransformRotation(turned), 1.5707964f, 1e-6f);
    expectNear(Frise::getTransformScale(turned), Vec2d(2.0f, 3.0f), "scale");
}

// ---------------------------------------------------------------- physics, regions, events

TEST_F(FriseTest, PhysicsRegistersOnceAndFollowsCollisionEvents)
{
    Frise frise;
    frise.setRecomputePending(false);
    addCollision(frise, {pointList({Vec2d(0, 0), Vec2d(1, 0)}), pointList({Vec2d(2, 0), Vec2d(3, 0)})});
    frise.registerPhysic();
    frise.registerPhysic();
    EXPECT_EQ(bodiesAtDepth(0.0f), 2u);
    frise.unregisterPhysic();
    frise.unregisterPhysic();
    EXPECT_EQ(bodiesAtDepth(0.0f), 0u);

    // Inactive: the collision comes back only when the frieze becomes active.
    EventDisableCollision disable;
    disable.setDisable(true);
    frise.onEvent(&disable);
    EXPECT_TRUE(frise.isCollisionDisabled());
    EventDisableCollision enable;
    enable.setDisable(false);
    frise.onEvent(&enable);
    EXPECT_FALSE(frise.isCollisionDisabled());
    EXPECT_EQ(bodiesAtDepth(0.0f), 0u);
    frise.onBecomeActive();
    EXPECT_EQ(bodiesAtDepth(0.0f), 2u);

    // Active: disabling takes the bodies out at once, enabling puts them back.
    frise.onEvent(&disable);
    EXPECT_EQ(bodiesAtDepth(0.0f), 0u);
    frise.onEvent(&enable);
    EXPECT_EQ(bodiesAtDepth(0.0f), 2u);

    // A pause disables the frieze.
    EventPause pause;
    pause.setPause(true);
    frise.onEvent(&pause);
    EXPECT_FALSE(frise.isEnabled());
    EXPECT_EQ(bodiesAtDepth(0.0f), 0u);
    pause.setPause(false);
    frise.onEvent(&pause);
    EXPECT_TRUE(frise.isEnabled());
    EXPECT_EQ(bodiesAtDepth(0.0f), 2u);

    // A new depth moves the bodies to that depth's island.
    frise.setDepth(3.0f);
    EXPECT_EQ(bodiesAtDepth(0.0f), 0u);
    EXPECT_EQ(bodiesAtDepth(3.0f), 2u);
    EXPECT_FLOAT_EQ(frise.getCollisionData()->m_polylines[1]->getDepth(), 3.0f);
    frise.onBecomeInactive();
    EXPECT_EQ(bodiesAtDepth(3.0f), 0u);
}

TEST_F(FriseTest, TouchingEndsAreConnectedAndMovingApartUndoesIt)
{
    Frise a;
    Frise b;
    for (Frise* frise : {&a, &b})
        frise->setRecomputePending(false);
    addCollision(a, {pointList({Vec2d(0, 0), Vec2d(4, 0)})});
    addCollision(b, {pointList({Vec2d(4, 0), Vec2d(8, 1)}), pointList({Vec2d(4.5f, 0), Vec2d(9, 0)})});
    PolyLine* left = a.getCollisionData()->m_polylines[0];
    PolyLine* right = b.getCollisionData()->m_polylines[0];
    PolyLine* apart = b.getCollisionData()->m_polylines[1];
    a.onBecomeActive();
    b.onBecomeActive();
    // The polyline starting where the other ends follows it; the one half a
    // unit away follows nothing.
    EXPECT_EQ(right->getConnection().m_previous, left);
    EXPECT_EQ(left->getConnection().m_next, right);
    EXPECT_EQ(apart->getConnection().m_previous, nullptr);

    b.setPos(Vec3d(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(right->getConnection().m_previous, nullptr);
    EXPECT_EQ(left->getConnection().m_next, nullptr);
    b.setPos(Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(right->getConnection().m_previous, left);
    EXPECT_EQ(left->getConnection().m_next, right);
    // Turning the first frieze about its origin moves its end away.
    a.setAngle(0.5f);
    EXPECT_EQ(left->getConnection().m_next, nullptr);
    b.onBecomeInactive();
    a.onBecomeInactive();
}

TEST_F(FriseTest, VisualPolylineIsARegionOnlyForAConfigurationWithARegionId)
{
    FriseConfig withRegion;
    withRegion.m_regionId = StringID("Swim");
    const FriseConfig withoutRegion;
    {
        TestFrise frise;
        frise.setConfig(&withoutRegion);
        frise.onBecomeActive();
        frise.enable();
        EXPECT_FALSE(frise.isRegionRegistered());
        frise.setConfig(nullptr);
    }
    EXPECT_TRUE(m_regions.added.empty());

    TestFrise frise;
    frise.setConfig(&withRegion);
    frise.onBecomeActive();
    frise.onBecomeActive();
    ASSERT_EQ(m_regions.added.size(), 1u);
    EXPECT_EQ(m_regions.added[0].first, frise.getVisualPolyline().getRef().getValue());
    EXPECT_EQ(m_regions.added[0].second, StringID("Swim").getId());
    frise.disable();
    EXPECT_EQ(m_regions.removed.size(), 1u);
    EXPECT_FALSE(frise.isRegionRegistered());
    // Enabling an inactive frieze registers nothing.
    frise.onBecomeInactive();
    frise.enable();
    EXPECT_EQ(m_regions.added.size(), 1u);
    frise.setConfig(nullptr);
}

TEST_F(FriseTest, TwoMovesInOneFrameAreSweptFromTheShapeBeforeTheFirst)
{
    WorldUpdateElement element;
    Frise frise;
    frise.setIsMoving(true);
    frise.setWorldUpdateElement(&element);
    addCollision(frise, {pointList({Vec2d(0, 0), Vec2d(1, 0)})});
    frise.initializeMovingPolylinesAfterRecomputeData();
    const auto& shape = static_cast<const PhysShapeMovingPolyline&>(*m_shapes[0]);
    Singletons::get().m_frameNumber = 10;
    frise.m_movingFrame = 9;

    frise.setPos(Vec3d(1.0f, 0.0f, 0.0f));
    frise.setPos(Vec3d(2.0f, 0.0f, 0.0f));
    // The previous shape is still the one from before the first move.
    EXPECT_EQ(shape.getPreviousState().getPosAt(0), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(frise.getCollisionData()->m_polylines[0]->getPosAt(0), Vec2d(2.0f, 0.0f));
    EXPECT_EQ(frise.m_movingFrame, 10u);
    EXPECT_TRUE(element.hasFlag(WorldUpdateElement::Flag_UpdateRequested));

    // The next frame takes the copy.
    Singletons::get().m_frameNumber = 11;
    frise.syncMovingCollisions();
    EXPECT_EQ(shape.getPreviousState().getPosAt(0), Vec2d(2.0f, 0.0f));
    frise.setWorldUpdateElement(nullptr);
}

TEST_F(FriseTest, ListenersGetEventsBeforeTheFrieze)
{
    struct Listener : Actor
    {
        bool sawEnabledCollision = false;
        const Frise* frise = nullptr;
        void onEvent(Event* event) override
        {
            if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
                sawEnabledCollision = !frise->isCollisionDisabled();
        }
    };
    Frise frise;
    Listener listener;
    listener.frise = &frise;
    frise.addEventListener(listener.getRef());
    frise.addEventListener(listener.getRef());
    EXPECT_EQ(frise.m_eventListeners.size(), 1u);
    EventDisableCollision disable;
    disable.setDisable(true);
    frise.onEvent(&disable);
    EXPECT_TRUE(listener.sawEnabledCollision);
    EXPECT_TRUE(frise.isCollisionDisabled());
    frise.removeEventListener(listener.getRef());
    EXPECT_TRUE(frise.m_eventListeners.empty());

    // Removing one of several moves the last listener into its place.
    Listener a, b, c;
    for (Listener* each : {&a, &b, &c})
        frise.addEventListener(each->getRef());
    frise.removeEventListener(a.getRef());
    ASSERT_EQ(frise.m_eventListeners.size(), 2u);
    EXPECT_EQ(frise.m_eventListeners[0], ActorRef(c.getRef()));
    EXPECT_EQ(frise.m_eventListeners[1], ActorRef(b.getRef()));
}

TEST_F(FriseTest, AnimationPhaseStaysInItsTurn)
{
    struct Case
    {
        f32 start;
        f32 step;
        f32 expected;
    };
    const Case cases[] = {{0.2f, -0.5f, 6.2831855f - 0.3f}, {6.0f, 0.5f, 6.5f - 6.2831855f}, {1.0f, 0.5f, 1.5f}};
    for (const Case& test : cases)
    {
        FriseConfig config;
        config.m_vtxAnim.m_globalRotSpeed = test.step;
        TestFrise frise;
        frise.setConfig(&config);
        frise.setRecomputePending(false);
        frise.m_meshOverlayData = new Frise::MeshOverlayData();
        frise.m_animPhase = test.start;
        frise.update(0.5f);
        EXPECT_NEAR(frise.m_animPhase, test.expected, 1e-5f) << test.start << " + " << test.step;
        EXPECT_FLOAT_EQ(frise.m_elapsedTime, 0.5f);
        frise.setConfig(nullptr);
    }
}

// ---------------------------------------------------------------- seed

// A 3D frieze's sampled collision goes through the same clean-up as every
// other build: ends within 0.1 of each other close it into a loop.
TEST_F(FriseTest, ThreeDCollisionWhoseEndsMeetBecomesALoop)
{
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Frieze3D;
    config.m_collision.m_build = true;
    TestFrise frise;
    frise.setConfig(&config);
    frise.m_pointList = pointList({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4), Vec2d(0, 0.05f)});
    frise.forceRecomputeData(true);
    const Frise::CollisionData* collision = frise.getCollisionData();
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->m_localPointLists.size(), 1u);
    EXPECT_TRUE(collision->m_localPointLists[0].isLooping());
    frise.setConfig(nullptr);
}

TEST_F(FriseTest, AFriezeWithoutSeedTakesTheLow32BitsOfItsAddress)
{
    // A configuration without textures: the build draws its seed and makes
    // nothing.
    const FriseConfig config;
    for (int i = 0; i < 2; ++i)
    {
        auto frise = std::make_unique<TestFrise>();
        frise->setConfig(&config);
        frise->forceRecomputeData(false);
        EXPECT_EQ(frise->getSeed(), static_cast<u32>(reinterpret_cast<uintptr_t>(frise.get())));
        frise->setConfig(nullptr);
    }

    // A seed already chosen (loaded) stays, and each build restarts the
    // generator from it.
    TestFrise loaded;
    loaded.setConfig(&config);
    loaded.m_seed = 77;
    loaded.forceRecomputeData(false);
    EXPECT_EQ(loaded.getSeed(), 77u);
    const u32 a = loaded.nextRandom();
    loaded.forceRecomputeData(false);
    EXPECT_EQ(loaded.nextRandom(), a);
    loaded.setConfig(nullptr);

    // Builds without a configuration, or of a 3D frieze, choose no seed.
    FriseConfig curve;
    curve.m_buildMethod = FriseConfig::BuildMethod_Frieze3D;
    const FriseConfig* const configs[] = {nullptr, &curve};
    for (const FriseConfig* other : configs)
    {
        TestFrise unseeded;
        unseeded.setConfig(other);
        unseeded.m_pointList = pointList({Vec2d(0, 0), Vec2d(4, 0)});
        unseeded.forceRecomputeData(false);
        EXPECT_EQ(unseeded.getSeed(), 0u) << (other != nullptr ? "3D" : "no configuration");
        unseeded.setConfig(nullptr);
    }
}

// ---------------------------------------------------------------- water events

TEST_F(FriseTest, WaterFriezesHandTheWaterEventsToTheirWaterData)
{
    static u32 s_hookCalls = 0;
    ZOR::Test::setEngineHookEntry(&FriseHooks::fluidEvent,
                                  [](Event*, DataFluid&)
                                  {
                                      ++s_hookCalls;
                                      return false;
                                  });
    struct Case
    {
        u32 buildMethod;
        bool hasWater;
        bool handsOn;
    };
    const Case cases[] = {
        {FriseConfig::BuildMethod_Fluid, true, true},
        {FriseConfig::BuildMethod_String, true, true},
        {FriseConfig::BuildMethod_Generic, true, false},
        {FriseConfig::BuildMethod_Fluid, false, false},
    };
    for (const Case& c : cases)
    {
        s_hookCalls = 0;
        FriseConfig config;
        config.m_buildMethod = c.buildMethod;
        TestFrise frise;
        frise.setConfig(&config);
        if (c.hasWater)
        {
            frise.m_meshFluidData = new Frise::MeshFluidData();
            frise.m_meshFluidData->m_fluid.setFrieze(&frise);
        }
        const ObjectRef first(0x100u);
        const ObjectRef second(0x200u);
        EventOnLinkedToWaveGenerator link;
        link.setLinked(true);
        for (const ObjectRef& generator : {first, first, second})
        {
            link.setWaveGenerator(generator);
            frise.onEvent(&link);
        }
        link.setLinked(false);
        link.setWaveGenerator(first);
        frise.onEvent(&link);
        EXPECT_EQ(s_hookCalls, c.handsOn ? 4u : 0u) << c.buildMethod;
        if (!c.hasWater)
            continue;
        const auto& generators = frise.m_meshFluidData->m_fluid.getWaveGenerators();
        if (c.handsOn)
        {
            ASSERT_EQ(generators.size(), 1u) << c.buildMethod;
            EXPECT_EQ(generators[0], second);
        }
        else
            EXPECT_TRUE(generators.empty()) << c.buildMethod;
    }
}

namespace
{
// The game materials of a test: each named one is the resource container
// of the same index, and the frieze's hook gives that container back.
struct FriseGameMaterials
{
    static constexpr u32 Count = 6;
    const char* paths[Count] = {"ground.gmt", "start.gmt", "stop.gmt", "front.gmt", "back.gmt", "texture.gmt"};
    ResourceContainer containers[Count];
};
FriseGameMaterials* g_friseGameMaterials = nullptr;
} // namespace

TEST_F(FriseTest, FinalizingTakesInTheResourcesOfEveryGameMaterialOfTheConfiguration)
{
    ResourceManager manager;
    FriseGameMaterials materials;
    g_friseGameMaterials = &materials;
    for (ResourceContainer& container : materials.containers)
        manager.registerResourceContainer(&container, "");
    const ZOR::Test::EngineHooksScope scope;
    ZOR::Test::setEngineHookEntry(&GameMaterialHooks::request,
                                  [](const Path& path) -> const void*
                                  {
                                      for (u32 i = 0; i < FriseGameMaterials::Count; ++i)
                                      {
                                          if (path == Path(g_friseGameMaterials->paths[i]))
                                              return &g_friseGameMaterials->containers[i];
                                      }
                                      return nullptr;
                                  });
    ZOR::Test::setEngineHookEntry(&GameMaterialHooks::release, [](const void*) {});
    ZOR::Test::setEngineHookEntry(
        &FriseHooks::gameMaterialResources, [](const GameMaterial_Template* material)
        { return static_cast<ResourceContainer*>(const_cast<void*>(static_cast<const void*>(material))); });

    FriseConfig config;
    config.m_gameMaterial = Path(materials.paths[0]);
    config.m_gameMaterialStartExtremity = Path(materials.paths[1]);
    config.m_gameMaterialStopExtremity = Path(materials.paths[2]);
    ASSERT_EQ(config.m_fluid.m_layers.size(), 1u);
    config.m_fluid.m_layers[0].m_gameMaterial = Path(materials.paths[3]);
    config.m_fluid.m_layers[0].m_gameMaterialBack = Path(materials.paths[4]);
    // The second texture configuration takes the configuration's material.
    config.m_textures.resize(2);
    config.m_textures[0].m_gameMaterial = Path(materials.paths[5]);
    ASSERT_TRUE(config.onTemplateLoaded(false));

    TestFrise frise;
    frise.setConfig(&config);
    frise.onFinalizeLoad(false);
    for (u32 i = 0; i < FriseGameMaterials::Count; ++i)
        EXPECT_TRUE(frise.getResourceContainer().hasChild(&materials.containers[i])) << materials.paths[i];
    // Each once (the second texture's is the ground's), besides the
    // configuration's own container.
    EXPECT_EQ(frise.getResourceContainer().getChildCount(), FriseGameMaterials::Count + 1);

    frise.getResourceContainer().removeChildren();
    frise.setConfig(nullptr);
    config.onTemplateDelete(false);
    for (ResourceContainer& container : materials.containers)
        manager.unregisterResourceContainer(&container);
    g_friseGameMaterials = nullptr;
}

TEST_F(FriseTest, LoadingResetsTheScaleOfKeptWaterLayers)
{
    // A world hot reload keeps the built water; its layers start unscaled.
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    TestFrise frise;
    frise.setConfig(&config);
    frise.m_meshFluidData = new Frise::MeshFluidData();
    DataFluid& fluid = frise.m_meshFluidData->m_fluid;
    fluid.m_layers.resize(2);
    for (FluidFriseLayer& layer : fluid.m_layers)
        layer.m_heightScale = 0.25f;
    frise.onLoaded(Pickable::HotReloadType_World);
    ASSERT_NE(frise.m_meshFluidData, nullptr);
    for (const FluidFriseLayer& layer : frise.m_meshFluidData->m_fluid.m_layers)
        EXPECT_EQ(layer.m_heightScale, 1.0f);
    frise.setConfig(nullptr);
}

TEST_F(FriseTest, BuiltWaterEdgesAreDrawnWithTheTextureMaterialAndTheShaderOverride)
{
    class WaterTexture : public Texture
    {
    public:
        WaterTexture() : Texture(Path("water.tga")) {}
    } image;
    GFXMaterialShader_Template shader;
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    FriseTextureConfig texture;
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("water.tga");
    texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &image);
    config.m_textures.push_back(texture);
    for (const bool overridden : {false, true})
    {
        SCOPED_TRACE(overridden);
        TestFrise frise;
        frise.setConfig(&config);
        frise.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frise.m_pointList.addPoint(Vec2d(4.0f, 0.0f));
        frise.m_pointList.addPoint(Vec2d(8.0f, 1.0f));
        frise.m_materialOverride = overridden ? &shader : nullptr;
        frise.forceRecomputeData(false);
        ASSERT_NE(frise.m_meshFluidData, nullptr);
        const auto& edges = frise.m_meshFluidData->m_fluid.m_edgeFluids;
        ASSERT_EQ(edges.size(), 2u);
        for (const EdgeFluid& edge : edges)
        {
            EXPECT_EQ(edge.m_material.getTexture(TEXSET_ID_DIFFUSE), &image);
            EXPECT_EQ(edge.m_material.getShaderTemplate(),
                      overridden ? &shader : GFX_MATERIAL(config.m_textures[0].m_gfxMaterial).getShaderTemplate());
        }
        frise.m_materialOverride = nullptr;
        frise.setConfig(nullptr);
    }
}

TEST_F(FriseTest, MethodsStartingOnAWholeTexturePartKeepTheReducedStartOffset)
{
    // The pipe lays a texture part a quarter texture long: a start offset of
    // 2.5 parts starts its bands on part 2 (U 0.5), and the frieze keeps 2.
    // The generic method takes the offset as it is and leaves it alone.
    struct Case
    {
        u32 buildMethod;
        f32 offset;
        f32 kept;
    };
    const Case cases[] = {
        {FriseConfig::BuildMethod_Pipe, 2.5f, 2.0f},
        {FriseConfig::BuildMethod_Pipe, 9.5f, 1.0f},
        {FriseConfig::BuildMethod_Generic, 2.5f, 2.5f},
    };
    for (const Case& c : cases)
    {
        FriseConfig config;
        config.m_buildMethod = c.buildMethod;
        FriseTextureConfig texture;
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("band.tga");
        config.m_textures.push_back(texture);
        TestFrise frise;
        frise.setConfig(&config);
        frise.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frise.m_pointList.addPoint(Vec2d(6.0f, 0.0f));
        frise.m_uvXStart = c.offset;
        frise.forceRecomputeData(false);
        EXPECT_EQ(frise.m_uvXStart, c.kept) << c.buildMethod << " " << c.offset;
        frise.setConfig(nullptr);
    }
}

TEST_F(FriseTest, WaterDataListsEachActorInTheWaterOnce)
{
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_fluid.m_enterFactor = 7.0f;
    TestFrise frise;
    frise.setConfig(&config);
    DataFluid fluid;
    Actor swimmer;
    swimmer.setPos(Vec3d(3.0f, -1.0f, 0.0f));
    Actor other;

    // Without its frieze the water takes nobody.
    fluid.addActor(swimmer.getRef(), 2.0f, 0.5f, 1.5f, 80.0f, true, false);
    EXPECT_TRUE(fluid.getActors().empty());

    fluid.setFrieze(&frise);
    fluid.addActor(swimmer.getRef(), 2.0f, 0.5f, 1.5f, 80.0f, true, false);
    fluid.addActor(swimmer.getRef(), 9.0f, 9.0f, 9.0f, 9.0f, false, true);
    fluid.addActor(ObjectRef(0x7777u), 2.0f, 0.5f, 1.5f, 80.0f, true, false); // resolves to nothing
    fluid.addActor(other.getRef(), 0.0f, 1.0f, 1.0f, 0.0f, false, false);
    ASSERT_EQ(fluid.getActors().size(), 2u);
    const ActorInfo& info = fluid.getActors()[0];
    EXPECT_EQ(info.m_actor, swimmer.getRef());
    EXPECT_EQ(info.m_lastPosition, Vec2d(3.0f, -1.0f));
    EXPECT_EQ(info.m_size, 0.5f);
    EXPECT_EQ(info.m_strength, 1.5f);
    EXPECT_EQ(info.m_weight, 80.0f);
    EXPECT_TRUE(info.m_queryPosition);
    EXPECT_EQ(info.m_proximity, 7.0f);

    // Leaving: the last entry takes the place of the one removed.
    fluid.removeActor(ObjectRef(0x7777u), 1.0f, false);
    fluid.removeActor(swimmer.getRef(), 1.0f, false);
    ASSERT_EQ(fluid.getActors().size(), 1u);
    EXPECT_EQ(fluid.getActors()[0].m_actor, other.getRef());
    fluid.clear();
    EXPECT_TRUE(fluid.getActors().empty());
}

TEST_F(FriseTest, BuildBoxesCoverThePointsAndTheDepthOffsetsAndTheRegionFollowsTheLoop)
{
    // No texture: nothing is drawn, the boxes come from the points alone.
    FriseConfig config;
    config.m_regionId = StringID("Cave");
    config.m_gameMaterial = Path("world/ground.gmt");
    config.m_zVtxUp = 0.5f;
    config.m_zVtxDown = -0.2f;
    TestFrise frise;
    frise.setConfig(&config);
    frise.m_pointList = pointList({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4), Vec2d(0, 4)});
    frise.m_pointList.forceLoop(true);
    frise.setPos(Vec3d(10.0f, 0.0f, 3.0f));
    frise.setScale(Vec2d(2.0f, 1.0f));
    frise.forceRecomputeData(false);

    expectNear(frise.getAABB().m_min, Vec2d(10.0f, 0.0f), "2D box min");
    expectNear(frise.getAABB().m_max, Vec2d(18.0f, 4.0f), "2D box max");
    // Depth from the frieze's depth, the offsets scaled by the mean scale 1.5.
    EXPECT_NEAR(frise.getAABB3d().m_min.z, 2.7f, 1e-5f);
    EXPECT_NEAR(frise.getAABB3d().m_max.z, 3.75f, 1e-5f);
    EXPECT_NEAR(frise.getAABB3d().m_max.x, 18.0f, 1e-5f);

    const StringID material = config.m_gameMaterial.getStringID();
    EXPECT_EQ(frise.m_pointList.m_points[1].m_gameMaterial, material);
    const PolyLine& visual = frise.getVisualPolyline();
    ASSERT_EQ(visual.getPosCount(), 4u);
    EXPECT_TRUE(visual.isLooping());
    EXPECT_FLOAT_EQ(visual.getDepth(), 3.0f);
    for (u32 k = 0; k < visual.getPosCount(); ++k)
        EXPECT_EQ(visual.getEdgeAt(k).m_gameMaterial, material) << k;

    // Without a region there is no visual polyline: the points alone.
    config.m_regionId = StringID();
    frise.forceRecomputeData(false);
    EXPECT_EQ(frise.getVisualPolyline().getPosCount(), 0u);
    expectNear(frise.getAABB().m_min, Vec2d(10.0f, 0.0f), "2D box min, no region");
    expectNear(frise.getAABB().m_max, Vec2d(18.0f, 4.0f), "2D box max, no region");
    frise.setConfig(nullptr);
}

TEST_F(FriseTest, VertexAnimationWithoutPhaseStepRestartsThePhaseAtEachBuild)
{
    struct Case
    {
        f32 speed;
        f32 phaseStep;
        f32 expected;
    };
    // Vertex animation on (speed and the default amplitudes not 0) and no
    // phase step: phase 0. A phase step, or no vertex animation: kept.
    const Case cases[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 2.0f}, {0.0f, 0.0f, 2.0f}};
    for (const Case& test : cases)
    {
        FriseConfig config;
        config.m_vtxAnim.m_globalSpeed = test.speed;
        config.m_vtxAnim.m_globalRotSpeed = test.phaseStep;
        TestFrise frise;
        frise.setConfig(&config);
        frise.m_pointList = pointList({Vec2d(0, 0), Vec2d(4, 0)});
        frise.m_animPhase = 2.0f;
        frise.forceRecomputeData(false);
        EXPECT_FLOAT_EQ(frise.m_animPhase, test.expected) << test.speed << " " << test.phaseStep;
        frise.setConfig(nullptr);
    }
}
