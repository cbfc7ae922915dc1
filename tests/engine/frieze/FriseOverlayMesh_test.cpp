// The overlay build method through the frieze: sprites scattered from the
// texture's UV atlas become the overlay mesh (its list, boxes and direction),
// the displacement table follows the vertex animation, and too little
// geometry makes no mesh.

#include "PlainGFXAdapter.h"
#include "TestFrise.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/scene/WorldUpdateElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
// A texture carrying the given atlas.
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("overlay.tga")) { m_uvAtlas = atlas; }
};

struct OverlaySetup
{
    UVAtlas atlas;
    AtlasTexture texture{&atlas};
    FriseConfig config;

    OverlaySetup()
    {
        // Two rectangles, the second given by four corners.
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
        atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.25f));
        for (const Vec2d& uv : {Vec2d(0.5f, 0.5f), Vec2d(1.0f, 0.5f), Vec2d(1.0f, 1.0f), Vec2d(0.5f, 1.0f)})
            atlas.m_uvData[1].m_uvs.push_back(uv);
        config.m_buildMethod = 9;
        config.m_height = 1.0f;
        config.m_overlayScale = 2.0f;
        config.m_vtxAnim.m_globalSpeed = 1.0f;
        config.m_vtxAnim.m_amplitudeX = 0.5f;
        config.m_vtxAnim.m_amplitudeY = -0.75f;
        config.m_vtxAnim.m_angle = 0.3f;
        // Texture 0 has no texture and is skipped; texture 1 draws.
        config.m_textures.resize(2);
        FriseTextureConfig& drawn = config.m_textures[1];
        drawn.m_color = ColorInteger(0xFF204060u);
        drawn.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("overlay.tga");
        drawn.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    }

    void build(TestFrise& frieze)
    {
        frieze.setConfig(&config);
        frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(7.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(7.0f, 6.0f));
        frieze.forceRecomputeData(true);
    }
};

TEST(FriseOverlayMeshTest, OverlayMethodScattersSpritesIntoTheOverlayMesh)
{
    OverlaySetup setup;
    TestFrise frieze;
    setup.build(frieze);

    ASSERT_NE(frieze.getMeshOverlayData(), nullptr);
    EXPECT_EQ(frieze.getMeshStaticData(), nullptr);
    EXPECT_EQ(frieze.getMeshAnimData(), nullptr);
    EXPECT_EQ(frieze.getCollisionData(), nullptr);
    ASSERT_NE(frieze.getMeshBuildData(), nullptr);
    const Frise::MeshBuildData& data = *frieze.getMeshBuildData();
    const auto& vertices = data.m_overlayVertices;
    const auto& indices = data.m_overlayIndexList.m_indices;
    EXPECT_EQ(data.m_overlayIndexList.m_textureConfigIndex, 1u);
    ASSERT_GT(vertices.size(), 8u);
    ASSERT_EQ(vertices.size() % 4, 0u);
    EXPECT_EQ(indices.size(), vertices.size() / 4 * 6);

    // Bottom corners stay put, top corners count 1 to 8 and round again; the
    // down colour below, the up colour (its alpha as the colour's) above.
    AABB bounds(Vec2d(vertices[0].m_pos.x, vertices[0].m_pos.y));
    for (u32 i = 0; i < vertices.size(); ++i)
    {
        const bool top = (i & 1u) != 0;
        EXPECT_EQ(vertices[i].m_blendIndex, top ? (i / 4) % 8 + 1 : 0u) << i;
        EXPECT_EQ(vertices[i].m_color.getAsU32(), 0xFF204060u);
        bounds.grow(Vec2d(vertices[i].m_pos.x, vertices[i].m_pos.y));
    }
    // The sprites come from either rectangle, at scale 2.
    u32 tall = 0;
    for (u32 i = 0; i < vertices.size(); i += 4)
    {
        const f32 height = (vertices[i + 1].m_pos - vertices[i].m_pos).norm();
        EXPECT_TRUE(std::fabs(height - 0.5f) < 1e-4f || std::fabs(height - 1.0f) < 1e-4f) << height;
        tall += std::fabs(height - 1.0f) < 1e-4f ? 1u : 0u;
    }
    EXPECT_GT(tall, 0u);

    // The local box is the sprites' bounds grown by the larger amplitude;
    // the direction is the animation angle's.
    const Frise::MeshOverlayData& overlay = *frieze.getMeshOverlayData();
    EXPECT_NEAR(overlay.m_localAabb.m_min.x, bounds.m_min.x - 0.75f, 1e-5f);
    EXPECT_NEAR(overlay.m_localAabb.m_min.y, bounds.m_min.y - 0.75f, 1e-5f);
    EXPECT_NEAR(overlay.m_localAabb.m_max.x, bounds.m_max.x + 0.75f, 1e-5f);
    EXPECT_NEAR(overlay.m_localAabb.m_max.y, bounds.m_max.y + 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(overlay.m_uvDirection[0], std::cos(0.3f));
    EXPECT_FLOAT_EQ(overlay.m_uvDirection[1], std::sin(0.3f));

    // The same frieze built again lays the same sprites.
    TestFrise again;
    setup.build(again);
    ASSERT_NE(again.getMeshBuildData(), nullptr);
    const auto& second = again.getMeshBuildData()->m_overlayVertices;
    ASSERT_EQ(second.size(), vertices.size());
    for (u32 i = 0; i < vertices.size(); ++i)
    {
        EXPECT_EQ(second[i].m_pos, vertices[i].m_pos);
        EXPECT_EQ(second[i].m_uv, vertices[i].m_uv);
    }

    // Rectangles are numbered 0 .. entry count - 1 and read by index: with
    // the second entry stored at index 5, rectangle 1 reads the first entry,
    // so every sprite is the first entry's, 0.5 high.
    setup.atlas.m_uvData[5] = setup.atlas.m_uvData[1];
    setup.atlas.m_uvData.erase(1);
    TestFrise sparse;
    setup.build(sparse);
    ASSERT_NE(sparse.getMeshBuildData(), nullptr);
    const auto& fromFirst = sparse.getMeshBuildData()->m_overlayVertices;
    ASSERT_EQ(fromFirst.size() % 4, 0u);
    ASSERT_GT(fromFirst.size(), 0u);
    for (u32 i = 0; i < fromFirst.size(); i += 4)
    {
        EXPECT_NEAR((fromFirst[i + 1].m_pos - fromFirst[i].m_pos).norm(), 0.5f, 1e-4f) << i;
        EXPECT_EQ(fromFirst[i].m_uv.y, 0.25f) << i;
        EXPECT_EQ(fromFirst[i + 1].m_uv.y, 0.0f) << i;
    }
    frieze.setConfig(nullptr);
    again.setConfig(nullptr);
    sparse.setConfig(nullptr);
}

TEST(FriseOverlayMeshTest, NoOverlayWithoutAnimationOrAtlas)
{
    struct Case
    {
        const char* what;
        void (*change)(OverlaySetup&);
    };
    const Case cases[] = {
        {"animation off", [](OverlaySetup& s) { s.config.m_vtxAnim.m_globalSpeed = 0.0f; }},
        {"no amplitude",
         [](OverlaySetup& s)
         {
             s.config.m_vtxAnim.m_amplitudeX = 0.0f;
             s.config.m_vtxAnim.m_amplitudeY = 0.0f;
         }},
        {"empty atlas", [](OverlaySetup& s) { s.atlas.m_uvData.clear(); }},
        {"no texture path",
         [](OverlaySetup& s) { s.config.m_textures[1].m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path(); }},
    };
    for (const Case& test : cases)
    {
        OverlaySetup setup;
        test.change(setup);
        TestFrise frieze;
        setup.build(frieze);
        EXPECT_EQ(frieze.getMeshOverlayData(), nullptr) << test.what;
        EXPECT_EQ(frieze.getMeshStaticData(), nullptr) << test.what;
        EXPECT_EQ(frieze.getMeshAnimData(), nullptr) << test.what;
        frieze.setConfig(nullptr);
    }
}

TEST(FriseOverlayMeshTest, TooFewVerticesOrIndicesMakeNoMesh)
{
    FriseConfig config;
    config.m_textures.resize(1);
    for (const bool fewVertices : {true, false})
    {
        TestFrise frieze;
        frieze.m_meshBuildData = new Frise::MeshBuildData();
        frieze.m_meshBuildData->m_overlayVertices.resize(fewVertices ? 2 : 4);
        frieze.m_meshBuildData->m_overlayIndexList.m_indices.resize(fewVertices ? 6 : 2);
        frieze.buildMesh_Overlay(config, 0);
        EXPECT_EQ(frieze.getMeshOverlayData(), nullptr);
        EXPECT_TRUE(frieze.m_meshBuildData->m_overlayVertices.empty());
        EXPECT_TRUE(frieze.m_meshBuildData->m_overlayIndexList.m_indices.empty());
    }
}

TEST(FriseOverlayMeshTest, DisplacementTableFollowsTimeSyncAndDirection)
{
    VertexAnim anim;
    anim.m_globalSpeed = 2.0f;
    anim.m_speedX = 1.0f;
    anim.m_speedY = 3.0f;
    anim.m_syncX = 0.5f;
    anim.m_syncY = 0.0f;
    anim.m_sync = 0.25f;
    anim.m_amplitudeX = 2.0f;
    anim.m_amplitudeY = 3.0f;

    TestFrise frieze;
    frieze.m_meshOverlayData = new Frise::MeshOverlayData();
    // A quarter turn: the table's (x, y) becomes (-y, x).
    frieze.m_meshOverlayData->m_uvDirection[0] = 0.0f;
    frieze.m_meshOverlayData->m_uvDirection[1] = 1.0f;
    frieze.m_elapsedTime = 0.5f;
    frieze.m_animGlobalSync = 1.0f;
    frieze.setMeshOverlayDataMatrix(anim);
    const f32* table = frieze.m_meshOverlayData->m_mesh.getExtraRegisters();
    ASSERT_TRUE(frieze.m_meshOverlayData->m_mesh.hasExtraRegisters());
    // t = 0.5 x 2 + 1 = 2. Entry 0: v = 2, x = cos 2 x 2, y = sin 6 x 3.
    // Entry 3: v = 2.75, x = cos(2.75 + 1.5) x 2, y = sin(8.25) x 3.
    const f32 x0 = std::cos(2.0f) * 2.0f;
    const f32 y0 = std::sin(6.0f) * 3.0f;
    const f32 x3 = std::cos(4.25f) * 2.0f;
    const f32 y3 = std::sin(8.25f) * 3.0f;
    EXPECT_NEAR(table[0], -y0, 1e-5f);
    EXPECT_NEAR(table[1], x0, 1e-5f);
    EXPECT_NEAR(table[6], -y3, 1e-5f);
    EXPECT_NEAR(table[7], x3, 1e-5f);

    // Without amplitudes the table is eight zero vectors; an unset global
    // phase is drawn first.
    anim.m_amplitudeX = 0.0f;
    anim.m_amplitudeY = 0.0f;
    frieze.m_animGlobalSync = 0.0f;
    frieze.setMeshOverlayDataMatrix(anim);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(table[i], 0.0f) << i;
    EXPECT_GT(frieze.m_animGlobalSync, 0.0f);
    EXPECT_LT(frieze.m_animGlobalSync, 6.2831855f);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseOverlayMeshTest, UpdateHandsTheAnimatedMeshItsMotionConstants)
{
    FriseConfig config;
    config.m_vtxAnim.m_globalSpeed = 2.0f;
    config.m_vtxAnim.m_globalRotSpeed = 0.25f;
    TestFrise frieze;
    frieze.setConfig(&config);
    frieze.setRecomputePending(false);
    frieze.m_meshAnimData = new Frise::MeshAnimData();
    frieze.m_meshAnimData->m_mesh.addElementAndMaterial();
    frieze.m_animSpeedFactor = 1.5f;
    frieze.m_animShaderParam = 0.75f;
    frieze.m_animGlobalSync = 0.5f;
    frieze.update(0.125f);
    frieze.update(0.125f);
    const GFX_Vector4* vectors = frieze.m_meshAnimData->m_mesh.m_materials[0].getMatParams().m_vectors;
    EXPECT_FLOAT_EQ(vectors[0].m_x, 0.25f); // time
    EXPECT_FLOAT_EQ(vectors[0].m_y, 0.5f);  // global phase
    EXPECT_FLOAT_EQ(vectors[0].m_z, 3.0f);  // speed x factor
    EXPECT_FLOAT_EQ(vectors[0].m_w, 0.5f);  // rotation phase, one step an update
    EXPECT_FLOAT_EQ(vectors[1].m_x, 0.75f);
    EXPECT_EQ(vectors[1].m_y, 0.0f);
    frieze.setConfig(nullptr);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseOverlayMeshTest, BuildingTheAnimatedMeshEndsUpdatesOnRequestOnly)
{
    // A generic strip, swaying or still, of a frieze that was updated on
    // request: the animated mesh makes it update every frame; a pending
    // request stays either way.
    for (const bool animated : {true, false})
    {
        FriseConfig config;
        config.m_height = 1.0f;
        config.m_textures.resize(1);
        config.m_textures[0].m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("band.tga");
        if (animated)
        {
            config.m_vtxAnim.m_globalSpeed = 1.0f;
            config.m_vtxAnim.m_amplitudeX = 0.5f;
        }
        TestFrise frieze;
        WorldUpdateElement element;
        element.setFlag(WorldUpdateElement::Flag_UpdateOnRequest, true);
        element.setFlag(WorldUpdateElement::Flag_UpdateRequested, true);
        frieze.setWorldUpdateElement(&element);
        frieze.setConfig(&config);
        frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(4.0f, 0.0f));
        frieze.forceRecomputeData(true);
        EXPECT_EQ(frieze.m_meshAnimData != nullptr, animated);
        EXPECT_EQ(frieze.m_meshStaticData != nullptr, !animated);
        EXPECT_EQ(element.hasFlag(WorldUpdateElement::Flag_UpdateOnRequest), !animated) << animated;
        EXPECT_TRUE(element.hasFlag(WorldUpdateElement::Flag_UpdateRequested)) << animated;
        frieze.setWorldUpdateElement(nullptr);
        frieze.setConfig(nullptr);
    }
}

TEST(FriseOverlayMeshTest, StaticMeshKeepsTheListsHoldingTrianglesWithTheirTextures)
{
    ZOR::Test::PlainGFXAdapter adapter;
    FriseConfig config;
    config.m_textures.resize(3);
    // Each texture configuration's material told apart by its rotation.
    for (u32 i = 0; i < 3; ++i)
        config.m_textures[i].m_scrollAngle = 0.5f + f32(i);
    // Lists for textures 0 (two triangles), 1 (two indices: no triangle)
    // and 2 (one triangle), over four vertices.
    const std::vector<std::vector<u16>> lists = {{0, 1, 2, 1, 3, 2}, {0, 1}, {1, 3, 2}};
    auto build = [&](TestFrise& frieze, const std::vector<u32>& used)
    {
        frieze.setConfig(&config);
        frieze.m_meshBuildData = new Frise::MeshBuildData();
        for (u32 k = 0; k < 4; ++k)
        {
            VertexPCT vertex;
            vertex.m_pos = Vec3d(f32(k / 2), f32(k % 2), 0.0f);
            vertex.m_uv = Vec2d(f32(k / 2), f32(k % 2));
            frieze.m_meshBuildData->m_staticVertices.push_back(vertex);
        }
        for (u32 i : used)
        {
            Frise::IndexList list;
            for (u16 index : lists[i])
                list.m_indices.push_back(index);
            list.m_textureConfigIndex = i;
            frieze.m_meshBuildData->m_staticIndexLists.push_back(list);
        }
        frieze.buildMesh_Static(config);
    };
    struct Case
    {
        bool invert;
        f32 first;
        u32 firstCount;
        f32 second;
        u32 secondCount;
    };
    for (const Case& c : {Case{false, 0.5f, 6, 2.5f, 3}, Case{true, 2.5f, 3, 0.5f, 6}})
    {
        config.m_invertMeshOrder = c.invert;
        TestFrise frieze;
        build(frieze, {0, 1, 2});
        ASSERT_NE(frieze.m_meshStaticData, nullptr);
        const ZOR_Mesh& mesh = frieze.m_meshStaticData->m_mesh;
        ASSERT_EQ(mesh.m_elements.size(), 2u) << c.invert;
        const GFX_MATERIAL& first = mesh.m_materials[mesh.m_elements[0].m_materialIndex];
        const GFX_MATERIAL& second = mesh.m_materials[mesh.m_elements[1].m_materialIndex];
        EXPECT_EQ(first.getUVAnim(0).m_rotationSpeed, c.first) << c.invert;
        EXPECT_EQ(second.getUVAnim(0).m_rotationSpeed, c.second) << c.invert;
        EXPECT_EQ(mesh.m_elements[0].m_count, c.firstCount) << c.invert;
        EXPECT_EQ(mesh.m_elements[1].m_count, c.secondCount) << c.invert;
        EXPECT_EQ(frieze.m_meshStaticData->m_localAabb.m_max, Vec2d(1.0f, 1.0f));
        frieze.setConfig(nullptr);
    }
    // Only a list without a triangle: no mesh, and the vertices are let go.
    TestFrise degenerate;
    build(degenerate, {1});
    EXPECT_EQ(degenerate.m_meshStaticData, nullptr);
    EXPECT_EQ(degenerate.m_meshBuildData->m_staticVertices.size(), 0u);
    EXPECT_EQ(degenerate.m_meshBuildData->m_staticIndexLists.size(), 0u);
    degenerate.setConfig(nullptr);
}

TEST(FriseOverlayMeshTest, MeshElementsTakeTheTextureConfigurationsUvMotion)
{
    FriseTextureConfig texture;
    texture.m_scrollUV = Vec2d(0.5f, -0.25f);
    texture.m_scrollAngle = 0.125f;
    texture.m_useUV2 = true;
    texture.m_uv2Scale = Vec2d(2.0f, 3.0f);
    texture.m_scrollAngle2 = 1.0f;
    TestFrise frieze;
    ZOR_Mesh mesh;
    frieze.addMeshElement(mesh, texture, 6);
    FriseTextureConfig still;
    frieze.addMeshElement(mesh, still, 3);
    ASSERT_EQ(mesh.m_elements.size(), 2u);

    const GFX_MATERIAL& moving = mesh.m_materials[mesh.m_elements[0].m_materialIndex];
    const GFX_UVANIM& first = moving.getUVAnim(0);
    EXPECT_EQ(first.m_flags, u32(GFX_UVANIM::UVANIM_F_TRANS | GFX_UVANIM::UVANIM_F_ROTATE));
    EXPECT_EQ(first.m_speedU, 0.5f);
    EXPECT_EQ(first.m_speedV, -0.25f);
    EXPECT_EQ(first.m_rotationSpeed, 0.125f);
    // The second layer: enabled with its scale, rotating, not scrolling.
    const GFX_UVANIM& second = moving.getUVAnim(1);
    EXPECT_EQ(second.m_flags, u32(GFX_UVANIM::UVANIM_F_ROTATE) | 0x4u);
    EXPECT_EQ(second.m_tilingU, 2.0f);
    EXPECT_EQ(second.m_tilingV, 3.0f);
    EXPECT_EQ(second.m_rotationSpeed, 1.0f);

    const GFX_MATERIAL& plain = mesh.m_materials[mesh.m_elements[1].m_materialIndex];
    EXPECT_EQ(plain.getUVAnim(0).m_flags, 0u);
    EXPECT_EQ(plain.getUVAnim(1).m_flags, 0u);
    EXPECT_EQ(mesh.m_elements[1].m_startIndex, 0u);
}
} // namespace
} // namespace ZOR
