// The atlas graphic component's mesh (rectangles, own triangles, outlines,
// per-point depths, clamped entry, placement and box), an atlas read from
// its cooked container whose bad entry is left out, and the atlas
// animation component's flip-book (stepping, wrapping, waiting for its
// texture) and quad.

#include "MeshComponentFixture.h"

#include "../../support/BigEndianBytes.h"
#include "../../support/MemoryFileManager.h"

#include "core/math/AABB3d.h"
#include "engine/actors/components/AtlasAnimationComponent.h"
#include "engine/actors/components/AtlasGraphicComponent.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/resources/ResourceManager.h"

#include <cmath>
#include <initializer_list>

namespace ZOR
{
namespace
{
using meshcomponentstest::AtlasTexture;

constexpr f32 HalfPi = 1.5707964f;

struct Vertex
{
    f32 x, y, z, u, v;
};

void expectVertices(const vector<VertexPCT>& got, std::initializer_list<Vertex> expected)
{
    ASSERT_EQ(got.size(), expected.size());
    u32 i = 0;
    for (const Vertex& e : expected)
    {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(got[i].m_pos.x, e.x, 1e-5f);
        EXPECT_NEAR(got[i].m_pos.y, e.y, 1e-5f);
        EXPECT_NEAR(got[i].m_pos.z, e.z, 1e-5f);
        EXPECT_FLOAT_EQ(got[i].m_uv.x, e.u);
        EXPECT_FLOAT_EQ(got[i].m_uv.y, e.v);
        EXPECT_EQ(got[i].m_color.getAsU32(), 0xFFFFFFFFu);
        ++i;
    }
}

std::vector<u16> asStd(const vector<u16>& indices)
{
    return std::vector<u16>(indices.begin(), indices.end());
}

class AtlasGraphicTest : public meshcomponentstest::MeshComponentTest
{
protected:
    // A component of the template drawing the entry, loaded and built.
    void load(AtlasGraphicComponent& component, AtlasGraphicComponent_Template& tpl, u32 entry)
    {
        component.setTemplate(&tpl);
        component.setActor(m_actor.get());
        component.setAtlasIndex(entry);
        component.onActorLoaded(Pickable::HotReloadType_None);
        component.onResourceLoaded();
    }

    // The buffers hold what the build made, and every index names a vertex.
    void expectBuffersHoldTheMesh(const AtlasGraphicComponent& component)
    {
        ASSERT_TRUE(component.hasMesh());
        const ZOR_Mesh& mesh = component.getMesh();
        ASSERT_EQ(mesh.m_elements.size(), 1u);
        EXPECT_EQ(mesh.m_elements[0].m_indexBuffer, component.getIndexBuffer());
        EXPECT_EQ(mesh.m_elements[0].m_count, component.getIndices().size());
        ASSERT_NE(mesh.m_vertexBuffer, nullptr);
        EXPECT_EQ(mesh.m_vertexBuffer->m_vertexFormat, static_cast<i32>(VertexFormat_PCT));
        const std::vector<u8> bytes = bytesOf(mesh.m_vertexBuffer);
        ASSERT_EQ(bytes.size(), component.getVertices().size() * sizeof(VertexPCT));
        EXPECT_EQ(std::memcmp(bytes.data(), component.getVertices().data(), bytes.size()), 0);
        const std::vector<u16> indices = indicesOf(component.getIndexBuffer());
        EXPECT_EQ(indices, asStd(component.getIndices()));
        for (u16 index : indices)
            EXPECT_LT(index, component.getVertices().size());
    }
};

TEST_F(AtlasGraphicTest, EntriesBecomeRectanglesTrianglesAndOutlines)
{
    UVAtlas atlas;
    // 0: a rectangle; 1: three points without shape; 2: a quad with its own
    // triangles and a depth per point; 3: a rectangle whose parameters do not
    // match its points (no depth).
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.25f, 0.5f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 1.0f));
    for (const Vec2d& p : {Vec2d(0.0f, 0.0f), Vec2d(0.75f, 0.0f), Vec2d(0.0f, 0.375f)})
        atlas.m_uvData[1].m_uvs.push_back(p);
    for (const Vec2d& p : {Vec2d(0.0f, 0.0f), Vec2d(0.5f, 0.0f), Vec2d(0.5f, 0.5f), Vec2d(0.0f, 0.5f)})
        atlas.m_uvData[2].m_uvs.push_back(p);
    UVparameters& quadShape = atlas.m_uvParams[2];
    for (f32 depth : {1.0f, 2.0f, 3.0f, 6.0f})
        quadShape.m_params.push_back(UVparameters::Parameters{0.0f, depth});
    quadShape.m_triangles.push_back(UVparameters::Triangle{{0, 2, 1}});
    quadShape.m_triangles.push_back(UVparameters::Triangle{{0, 3, 2}});
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.5f, 0.25f));
    atlas.m_uvParams[3].m_params.push_back(UVparameters::Parameters{0.0f, 9.0f});
    AtlasTexture texture(&atlas);
    AtlasGraphicComponent_Template tpl;
    tpl.m_atlasScale = Vec2d(8.0f, 8.0f);
    tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);

    {
        SCOPED_TRACE("rectangle");
        AtlasGraphicComponent component;
        load(component, tpl, 0);
        expectVertices(
            component.getVertices(),
            {{-1, -2, 0, 0.25f, 0.5f}, {-1, 2, 0, 0.25f, 1.0f}, {1, -2, 0, 0.5f, 0.5f}, {1, 2, 0, 0.5f, 1.0f}});
        EXPECT_EQ(asStd(component.getIndices()), (std::vector<u16>{0, 1, 2, 3, 2, 1}));
        EXPECT_EQ(component.getLocalBox(), AABB(Vec2d(-1, -2), Vec2d(1, 2)));
        expectBuffersHoldTheMesh(component);
    }
    {
        SCOPED_TRACE("three points: one triangle around the centroid");
        AtlasGraphicComponent component;
        load(component, tpl, 1);
        // Scaled points (0, 0), (6, 0), (0, 3); centroid (2, 1).
        expectVertices(component.getVertices(),
                       {{-2, -1, 0, 0.0f, 0.0f}, {4, -1, 0, 0.75f, 0.0f}, {-2, 2, 0, 0.0f, 0.375f}});
        std::vector<u16> corners = asStd(component.getIndices());
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, (std::vector<u16>{0, 1, 2}));
        EXPECT_EQ(component.getLocalBox(), AABB(Vec2d(-2, -1), Vec2d(4, 2)));
        expectBuffersHoldTheMesh(component);
    }
    {
        SCOPED_TRACE("own triangles, a depth per point");
        AtlasGraphicComponent component;
        load(component, tpl, 2);
        // Centroid (2, 2, 3).
        expectVertices(
            component.getVertices(),
            {{-2, -2, -2, 0.0f, 0.0f}, {2, -2, -1, 0.5f, 0.0f}, {2, 2, 0, 0.5f, 0.5f}, {-2, 2, 3, 0.0f, 0.5f}});
        EXPECT_EQ(asStd(component.getIndices()), (std::vector<u16>{0, 2, 1, 0, 3, 2}));
        EXPECT_FLOAT_EQ(component.getLocalMinDepth(), -2.0f);
        EXPECT_FLOAT_EQ(component.getLocalMaxDepth(), 3.0f);
        expectBuffersHoldTheMesh(component);
    }
    {
        SCOPED_TRACE("parameters of another count give no depth");
        AtlasGraphicComponent component;
        load(component, tpl, 3);
        expectVertices(component.getVertices(),
                       {{-2, -1, 0, 0, 0}, {-2, 1, 0, 0, 0.25f}, {2, -1, 0, 0.5f, 0}, {2, 1, 0, 0.5f, 0.25f}});
        EXPECT_FLOAT_EQ(component.getLocalMinDepth(), 0.0f);
        EXPECT_FLOAT_EQ(component.getLocalMaxDepth(), 0.0f);
    }
    {
        SCOPED_TRACE("an index past the atlas draws the last entry and keeps it");
        AtlasGraphicComponent component;
        load(component, tpl, 5);
        EXPECT_EQ(component.getAtlasIndex(), 3u);
        EXPECT_EQ(component.getVertices().size(), 4u);
        EXPECT_FLOAT_EQ(component.getVertices()[3].m_uv.y, 0.25f);
    }
}

// An index without entry draws the lowest entry, never with a shape filed
// under that index: its triangles name points of another outline.
TEST_F(AtlasGraphicTest, AnIndexWithoutEntryDrawsTheLowestEntryWithoutTheShapeOfThatIndex)
{
    UVAtlas atlas;
    for (const Vec2d& p : {Vec2d(0.0f, 0.0f), Vec2d(0.75f, 0.0f), Vec2d(0.0f, 0.375f)})
        atlas.m_uvData[0].m_uvs.push_back(p);
    atlas.m_uvData[2].m_uvs.push_back(Vec2d(0.0f, 0.5f));
    atlas.m_uvData[2].m_uvs.push_back(Vec2d(0.5f, 1.0f));
    atlas.m_uvParams[1].m_triangles.push_back(UVparameters::Triangle{{0, 1, 5}});
    AtlasTexture texture(&atlas);
    AtlasGraphicComponent_Template tpl;
    tpl.m_atlasScale = Vec2d(8.0f, 8.0f);
    tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    AtlasGraphicComponent component;
    load(component, tpl, 1);
    EXPECT_EQ(component.getAtlasIndex(), 1u);
    expectVertices(component.getVertices(),
                   {{-2, -1, 0, 0.0f, 0.0f}, {4, -1, 0, 0.75f, 0.0f}, {-2, 2, 0, 0.0f, 0.375f}});
    std::vector<u16> corners = asStd(component.getIndices());
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<u16>{0, 1, 2}));
    expectBuffersHoldTheMesh(component);
}

// Nothing to draw from: no texture in the slot, a slot past the eighth, a
// texture without atlas. No buffer is made and nothing is queued.
TEST_F(AtlasGraphicTest, NoTextureOrNoAtlasBuildsNothing)
{
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    AtlasTexture withAtlas(&atlas);
    AtlasTexture withoutAtlas(nullptr);
    struct Case
    {
        const char* what;
        Texture* texture;
        u32 slot;
    };
    const Case cases[] = {
        {"empty slot", &withAtlas, 3},
        {"slot past the eighth", &withAtlas, 8},
        {"texture without atlas", &withoutAtlas, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AtlasGraphicComponent_Template tpl;
        tpl.m_atlasTextureSlot = c.slot;
        tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, c.texture);
        AtlasGraphicComponent component;
        m_adapter.clearRecords();
        load(component, tpl, 0);
        EXPECT_FALSE(component.hasMesh());
        EXPECT_EQ(m_adapter.count(GFXAdapter_Recording::Call_CreateVertexBuffer), 0u);
        component.Update(0.1f);
        component.batchPrimitives(m_views);
        EXPECT_EQ(mainList().getCount(), 0u);
    }
}

// The mesh is placed by the actor's scale (and the depth scale), angle and
// position plus the offset, never mirrored; the actor's 3D box grows by the
// placed local box; the mesh is queued at the actor's depth plus the depth
// offsets with the component's primitive parameters.
TEST_F(AtlasGraphicTest, MeshFollowsTheActorAndGrowsItsBox)
{
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.25f));
    atlas.m_uvParams[0].m_params.push_back(UVparameters::Parameters{0.0f, -1.0f});
    atlas.m_uvParams[0].m_params.push_back(UVparameters::Parameters{0.0f, 3.0f});
    AtlasTexture texture(&atlas);
    AtlasGraphicComponent_Template tpl;
    tpl.m_atlasScale = Vec2d(8.0f, 8.0f); // local box (-2, -1) to (2, 1), depths -1 to 3
    tpl.m_depthOffset = 0.25f;
    tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    AtlasGraphicComponent component;
    component.setMeshOffset(Vec3d(1.0f, 2.0f, 0.5f));
    component.setDepthScale(2.0f);
    load(component, tpl, 0);
    ASSERT_TRUE(component.hasMesh());

    m_actor->setPos(Vec3d(10.0f, 20.0f, 3.0f));
    m_actor->setScale(Vec2d(2.0f, -3.0f));
    m_actor->setAngle(HalfPi);
    m_actor->setIsFlipped(true);
    m_actor->setAABB3d(AABB3d(Vec3d(10.0f, 20.0f, 3.0f)));
    GFXPrimitiveParam param;
    param.m_colorFactor = Color(1.0f, 0.5f, 0.25f, 0.75f);
    component.setGFXPrimitiveParam(param);

    component.Update(0.1f);
    // Scaled (-4, -3) to (4, 3), turned a quarter (-3, -4) to (3, 4), moved
    // by (11, 22); depths 3.5 + 2 x (-1 .. 3).
    const AABB3d& box = m_actor->getAABB3d();
    EXPECT_NEAR(box.m_min.x, 8.0f, 1e-4f);
    EXPECT_NEAR(box.m_max.x, 14.0f, 1e-4f);
    EXPECT_NEAR(box.m_min.y, 18.0f, 1e-4f);
    EXPECT_NEAR(box.m_max.y, 26.0f, 1e-4f);
    EXPECT_NEAR(box.m_min.z, 1.5f, 1e-4f);
    EXPECT_NEAR(box.m_max.z, 9.5f, 1e-4f);

    component.batchPrimitives(m_views);
    ASSERT_EQ(mainList().getCount(), 1u);
    EXPECT_EQ(mainList()[0].m_element, &component.getMesh());
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, 3.25f);
    const Matrix44& world = component.getMesh().m_2DTransform;
    // Rows: x axis (0, 2) (a quarter turn of (2, 0)), y axis (3, 0), z axis
    // (0, 0, 2), translation (11, 22, 3.5); the flip changes nothing.
    const f32 expected[4][4] = {{0, 2, 0, 0}, {3, 0, 0, 0}, {0, 0, 2, 0}, {11, 22, 3.5f, 1}};
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(world.m[r][c], expected[r][c], 1e-5f) << "row " << r << " column " << c;
    EXPECT_EQ(component.getMesh().getCommonParam().m_colorFactor, param.m_colorFactor);
}

// Unloading the resources releases both buffers at once and stops the
// drawing; the next load builds again.
TEST_F(AtlasGraphicTest, UnloadReleasesTheMeshAndReloadBuildsIt)
{
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    AtlasTexture texture(&atlas);
    AtlasGraphicComponent_Template tpl;
    tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    AtlasGraphicComponent component;
    load(component, tpl, 0);
    ASSERT_TRUE(component.hasMesh());

    m_adapter.clearRecords();
    component.onUnloadResources();
    EXPECT_FALSE(component.hasMesh());
    EXPECT_EQ(component.getMesh().m_vertexBuffer, nullptr);
    EXPECT_EQ(m_adapter.count(GFXAdapter_Recording::Call_ReleaseIndexBuffer), 1u);
    EXPECT_EQ(m_adapter.count(GFXAdapter_Recording::Call_ReleaseVertexBuffer), 1u);
    component.batchPrimitives(m_views);
    EXPECT_EQ(mainList().getCount(), 0u);

    component.onResourceLoaded();
    expectBuffersHoldTheMesh(component);
    EXPECT_EQ(component.getMesh().m_elements.size(), 1u);
    component.batchPrimitives(m_views);
    EXPECT_EQ(mainList().getCount(), 1u);
}

// An atlas entry whose shape has a triangle naming a point the entry lacks
// would index past the mesh's vertices. The atlas comes from the cooked
// container, written here by hand; its reader leaves the bad entry out (with
// a log line), so the component draws the atlas's lowest entry in its place.
TEST_F(AtlasGraphicTest, EntryWhoseTrianglesNameMissingPointsIsLeftOut)
{
    const Path texturePath("textures/sheet.tga");
    BigEndianBytes atlasRecord;
    atlasRecord.u32be(16).u32be(3);
    atlasRecord.u32be(0).u32be(2).f32be(0.0f).f32be(0.0f).f32be(0.5f).f32be(0.5f);
    atlasRecord.u32be(1).u32be(3).f32be(0.5f).f32be(0.0f).f32be(1.0f).f32be(0.0f).f32be(1.0f).f32be(0.5f);
    atlasRecord.u32be(2).u32be(2).f32be(0.0f).f32be(0.5f).f32be(0.5f).f32be(1.0f);
    // One shape, entry 1's: value 0, no name, no parameters, one triangle
    // naming its points 0, 1 and 7.
    atlasRecord.u32be(1);
    atlasRecord.u32be(1).u32be(0).u32be(0).u32be(0).u32be(1).u32be(0).u32be(1).u32be(7);
    BigEndianBytes container;
    container.u32be(0).u32be(1).u32be(texturePath.getStringID().getId());
    container.data += atlasRecord.data;

    InMemoryFileManager files;
    files.put(Path("atlascontainer"), container.data);
    UVAtlasManager atlases;
    atlases.loadDefault();
    ASSERT_EQ(atlases.getAtlasCount(), 1u);
    EXPECT_TRUE(logged("names point 7"));
    {
        ResourceManager resources;
        const ResourceID textureId = resources.newResourceFromFile(Resource::ResourceType_Texture, texturePath);
        ASSERT_TRUE(textureId.isValid());
        const Texture* texture = static_cast<const Texture*>(textureId.getResource());
        ASSERT_NE(texture->getUVAtlas(), nullptr);
        {
            // The atlas keeps entries 0 and 2: the index is clamped by that
            // count, and the index without entry draws the lowest entry.
            AtlasGraphicComponent_Template tpl;
            tpl.m_atlasMaterial.getTextureSet().setTextureResID(TEXSET_ID_DIFFUSE, textureId);
            struct Case
            {
                u32 index;
                u32 stored;
            };
            for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{7, 1}})
            {
                SCOPED_TRACE(testing::Message() << "index " << c.index);
                AtlasGraphicComponent component;
                load(component, tpl, c.index);
                EXPECT_EQ(component.getAtlasIndex(), c.stored);
                // Entry 0: (0, 0) to (0.5, 0.5).
                ASSERT_EQ(component.getVertices().size(), 4u);
                EXPECT_FLOAT_EQ(component.getVertices()[0].m_uv.y, 0.0f);
                EXPECT_FLOAT_EQ(component.getVertices()[3].m_uv.y, 0.5f);
                expectBuffersHoldTheMesh(component);
                component.batchPrimitives(m_views);
                EXPECT_EQ(mainList().getCount(), 1u);
                nextFrame();
            }
        }
        resources.releaseResource(textureId);
    }
}

class AtlasAnimationTest : public meshcomponentstest::MeshComponentTest
{
protected:
    AtlasAnimationTest()
    {
        // Four entries: the quadrants of the texture.
        for (i32 entry = 0; entry < 4; ++entry)
        {
            const f32 u = (entry % 2) * 0.5f;
            const f32 v = (entry / 2) * 0.5f;
            m_atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u, v));
            m_atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u + 0.5f, v + 0.5f));
        }
    }

    void load(AtlasAnimationComponent& component, AtlasAnimationComponent_Template& tpl, Texture& texture)
    {
        tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        component.setTemplate(&tpl);
        component.setActor(m_actor.get());
        component.onActorLoaded(Pickable::HotReloadType_None);
    }

    // The first UV of the quad the component queues this frame.
    Vec2d drawnUV(AtlasAnimationComponent& component)
    {
        component.batchPrimitives(m_views);
        EXPECT_EQ(mainList().getCount(), 1u);
        const ZOR_Mesh& mesh = component.getAtlasObject().getMesh();
        const std::vector<u8> bytes = bytesOf(mesh.m_vertexBuffer);
        VertexPCT first;
        std::memcpy(&first, bytes.data(), sizeof first);
        nextFrame();
        return first.m_uv;
    }

    UVAtlas m_atlas;
};

// frameSpeed counts entries per update: 1 steps each update, 0.5 every
// second update, 3 three entries at a time wrapping at the count. The first
// update only learns the count.
TEST_F(AtlasAnimationTest, FlipBookStepsByFrameSpeedAndWraps)
{
    struct Case
    {
        f32 speed;
        std::vector<u32> frames; // after each update from the second on
    };
    const Case cases[] = {
        {1.0f, {1, 2, 3, 0, 1}},
        {0.5f, {0, 1, 1, 2, 2, 3, 3, 0}},
        {3.0f, {3, 2, 1, 0, 3}},
    };
    AtlasTexture texture(&m_atlas);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        AtlasAnimationComponent_Template tpl;
        tpl.m_frameSpeed = c.speed;
        AtlasAnimationComponent component;
        load(component, tpl, texture);
        EXPECT_EQ(component.getFrameCount(), 0u);
        component.Update(0.25f);
        EXPECT_EQ(component.getFrameCount(), 4u);
        EXPECT_EQ(component.getFrameIndex(), 0u);
        std::vector<u32> frames;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            component.Update(0.25f);
            frames.push_back(component.getFrameIndex());
        }
        EXPECT_EQ(frames, c.frames);
        // A zero step changes nothing.
        component.Update(0.0f);
        EXPECT_EQ(component.getFrameIndex(), c.frames.back());
    }
}

// While the texture is not loaded the atlas object cannot tell the entry
// count: the component asks again at each update and stands still, then
// steps through the real entries once it is known, never past the last.
TEST_F(AtlasAnimationTest, EntryCountIsAskedAgainUntilTheTextureLoads)
{
    AtlasTexture texture(&m_atlas, false);
    AtlasAnimationComponent_Template tpl;
    AtlasAnimationComponent component;
    load(component, tpl, texture);
    for (u32 i = 0; i < 3; ++i)
    {
        component.Update(0.25f);
        EXPECT_EQ(component.getFrameCount(), 0u);
        EXPECT_EQ(component.getFrameIndex(), 0u);
    }
    texture.setLoaded(true);
    component.Update(0.25f);
    EXPECT_EQ(component.getFrameCount(), 4u);
    const f32 firstU[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    const f32 firstV[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    for (u32 step = 1; step <= 9; ++step)
    {
        component.Update(0.25f);
        const u32 frame = component.getFrameIndex();
        ASSERT_LT(frame, 4u);
        EXPECT_EQ(frame, step % 4);
        const Vec2d uv = drawnUV(component);
        EXPECT_FLOAT_EQ(uv.x, firstU[frame]);
        EXPECT_FLOAT_EQ(uv.y, firstV[frame]);
    }
}

// The quad: the template's size scaled by the actor, moved by the template's
// offset, turned by the actor's angle plus the angle offset, mirrored when
// the actor is flipped; the actor's box grows by it; the quad is queued at
// the actor's depth plus the depth offset with the colour factor's alpha
// multiplied by the component's alpha.
TEST_F(AtlasAnimationTest, QuadFollowsTheActorAndItsAlpha)
{
    AtlasTexture texture(&m_atlas);
    AtlasAnimationComponent_Template tpl;
    tpl.m_quadWidth = 4.0f;
    tpl.m_quadHeight = 2.0f;
    tpl.m_offset = Vec2d(1.0f, 0.5f);
    tpl.m_angleOffset = Angle(HalfPi);
    tpl.m_depthOffset = 0.5f;
    m_actor->setPos(Vec3d(10.0f, 20.0f, 2.0f));
    m_actor->setScale(Vec2d(2.0f, 2.0f));
    m_actor->setIsFlipped(true);
    m_actor->setAABB(AABB(Vec2d(10.0f, 20.0f)));
    AtlasAnimationComponent component;
    load(component, tpl, texture);

    // Local corners around (2, 1), half sizes (4, 2): top left (-2, 3),
    // bottom left (-2, -1), bottom right (6, -1), top right (6, 3); flipped
    // (x negated) then turned a quarter ((x, y) -> (-y, x)), moved by (10, 20).
    const Vec2d expected[4] = {Vec2d(7, 22), Vec2d(11, 22), Vec2d(11, 14), Vec2d(7, 14)};
    for (u32 corner = 0; corner < 4; ++corner)
    {
        EXPECT_NEAR(component.getCorner(corner).x, expected[corner].x, 1e-4f) << "corner " << corner;
        EXPECT_NEAR(component.getCorner(corner).y, expected[corner].y, 1e-4f) << "corner " << corner;
    }
    const AABB& box = m_actor->getAABB();
    EXPECT_NEAR(box.m_min.x, 7.0f, 1e-4f);
    EXPECT_NEAR(box.m_max.x, 11.0f, 1e-4f);
    EXPECT_NEAR(box.m_min.y, 14.0f, 1e-4f);
    EXPECT_NEAR(box.m_max.y, 22.0f, 1e-4f);

    GFXPrimitiveParam param;
    param.m_colorFactor = Color(1.0f, 1.0f, 1.0f, 0.5f);
    component.setGFXPrimitiveParam(param);
    component.setAlpha(0.5f);
    component.Update(0.25f);
    component.batchPrimitives(m_views);
    ASSERT_EQ(mainList().getCount(), 1u);
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, 2.5f);
    const ZOR_Mesh& mesh = component.getAtlasObject().getMesh();
    EXPECT_FLOAT_EQ(mesh.getCommonParam().m_colorFactor.m_a, 0.25f);
    // Top left first, at the entry's first corner.
    const std::vector<u8> bytes = bytesOf(mesh.m_vertexBuffer);
    VertexPCT first;
    std::memcpy(&first, bytes.data(), sizeof first);
    EXPECT_NEAR(first.m_pos.x, 7.0f, 1e-4f);
    EXPECT_NEAR(first.m_pos.y, 22.0f, 1e-4f);
    EXPECT_FLOAT_EQ(first.m_uv.x, 0.0f);
    EXPECT_FLOAT_EQ(first.m_uv.y, 0.0f);
}
} // namespace
} // namespace ZOR
