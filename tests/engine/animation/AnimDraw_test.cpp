#include "engine/animation/AnimMeshScene.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/RenderInTexture.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/RenderPass.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include "AnimPatchFixture.h"
#include "BlockWatch.h"
#include "PlainGFXAdapter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;
using test::AnimPatchFixture;
using ZOR::Test::BlockWatch;

namespace
{
// The square (0, 0)-(2, 2): points 0 and 1 at the top, 2 and 3 at the
// bottom; normals point out of the square across the curves.
void placeSquare(AnimPatchFixture& f, f32 alpha = 1.0f)
{
    f.place({{Vec2d(0.0f, 2.0f), Vec2d(0.0f, 1.0f), alpha},
             {Vec2d(0.0f, 0.0f), Vec2d(0.0f, -1.0f), alpha},
             {Vec2d(2.0f, 2.0f), Vec2d(0.0f, 1.0f), alpha},
             {Vec2d(2.0f, 0.0f), Vec2d(0.0f, -1.0f), alpha}});
}

// One square patch of material, batched.
void batchOneSquare(AnimPatchFixture& f, GFX_MATERIAL& material)
{
    placeSquare(f);
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    f.setList({{patch, &material, 0.0f}});
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
}

Vec2d controlPoint(const AnimSingleDrawData& batch, u32 patch, u32 k)
{
    const f32* f = batch.m_controls + patch * 32 + k * 4;
    return Vec2d(f[0], f[1]);
}
} // namespace

// Batches hold 16 patches of one material: the 17th starts another batch
// of the same material and group, a change of material starts one at once.
TEST(AnimDraw, BatchesHoldSixteenPatchesOfOneMaterial)
{
    AnimPatchFixture f;
    placeSquare(f);
    GFX_MATERIAL a;
    GFX_MATERIAL b;
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    std::vector<AnimPatchZTexture> list(17, AnimPatchZTexture{patch, &a, 0.0f});
    list.push_back(AnimPatchZTexture{patch, &b, 0.0f});
    f.m_scene.m_patches.patches.clear();
    for (const AnimPatchZTexture& e : list)
        f.m_scene.m_patches.patches.push_back(e);

    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    const auto& batches = f.m_scene.m_draw.m_batches;
    ASSERT_EQ(batches.size(), 3u);
    const u32 counts[3] = {16, 1, 1};
    const GFX_MATERIAL* materials[3] = {&a, &a, &b};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(batches[i].m_patchCount, counts[i]) << i;
        EXPECT_EQ(batches[i].m_pointCount, 8 * counts[i]) << i;
        EXPECT_EQ(batches[i].m_floatCount, 32 * counts[i]) << i;
        EXPECT_EQ(batches[i].m_alphaCount, 4 * counts[i]) << i;
        EXPECT_EQ(batches[i].m_material, materials[i]) << i;
        EXPECT_EQ(batches[i].m_pass, 0u) << i;
    }
    EXPECT_TRUE(f.m_scene.m_draw.m_groupDepths.empty());
}

// A 4-point patch is drawn p1 -> p3 then p0 -> p2; a 2-point patch as two
// curves between its points in opposite directions. Handles lie half the
// curve's length along the points' normals turned a quarter.
TEST(AnimDraw, ControlPointsFollowThePointOrderAndNormals)
{
    AnimPatchFixture f;
    placeSquare(f);
    GFX_MATERIAL material;
    AnimPatch* four = f.addPatch({0, 1, 2, 3});
    AnimPatch* two = f.addPatch({0, 2});
    f.setList({{four, &material, 0.0f}, {two, &material, 0.0f}});
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 1u);
    const AnimSingleDrawData& batch = f.m_scene.m_draw.m_batches[0];
    ASSERT_EQ(batch.m_patchCount, 2u);

    // Four points: the bottom edge (p1 -> p3), then the top edge (p0 -> p2).
    const Vec2d fourExpected[8] = {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {1, 2}, {2, 2}};
    for (u32 k = 0; k < 8; ++k)
        EXPECT_EQ(controlPoint(batch, 0, k), fourExpected[k]) << "four-point control " << k;
    // Two points: p0 -> p2, then back p2 -> p0 (the handles follow each
    // point's own normal).
    EXPECT_EQ(controlPoint(batch, 1, 0), Vec2d(0.0f, 2.0f));
    EXPECT_EQ(controlPoint(batch, 1, 3), Vec2d(2.0f, 2.0f));
    EXPECT_EQ(controlPoint(batch, 1, 4), Vec2d(2.0f, 2.0f));
    EXPECT_EQ(controlPoint(batch, 1, 7), Vec2d(0.0f, 2.0f));
    // Texture coordinates of the four-point patch: the u, v of p1 and p3.
    const f32* first = batch.m_controls;
    EXPECT_EQ(first[2], 1.0f);
    EXPECT_EQ(first[3], 0.0f);
    EXPECT_EQ(first[12 + 2], 1.0f);
    EXPECT_EQ(first[12 + 3], 1.0f);
    // A point on the other side of the mirror turns the handles over.
    f.m_buffer[1].m_sideFlag = 1;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    EXPECT_EQ(controlPoint(f.m_scene.m_draw.m_batches[0], 0, 1), Vec2d(-1.0f, 0.0f));
}

// With per-point alpha a patch whose four alphas are 0 is not drawn; other
// formats draw every patch fully opaque.
TEST(AnimDraw, TransparentPatchesAreSkippedWithPointAlpha)
{
    struct Case
    {
        u32 format;
        f32 alpha;
        u32 patches;
        f32 written;
    };
    const Case cases[] = {{7, 0.0f, 0, 0.0f}, {7, 0.5f, 1, 0.5f}, {0x4005, 0.0f, 1, 1.0f}};
    for (const Case& c : cases)
    {
        AnimPatchFixture f;
        placeSquare(f, c.alpha);
        GFX_MATERIAL material;
        f.setList({{f.addPatch({0, 1, 2, 3}), &material, 0.0f}});
        f.m_scene.m_info.m_vertexFormat = c.format;
        f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
        ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 1u);
        const AnimSingleDrawData& batch = f.m_scene.m_draw.m_batches[0];
        EXPECT_EQ(batch.m_patchCount, c.patches) << c.format << " " << c.alpha;
        if (c.patches == 1)
        {
            for (u32 k = 0; k < 4; ++k)
                EXPECT_EQ(batch.m_alphas[k], c.written) << c.format << " " << c.alpha;
        }
    }
}

// Two layers make two ranges, each its own pass; a depth spread makes a
// group per depth with its depth recorded.
TEST(AnimDraw, LayersAndDepthGroupsGiveThePasses)
{
    AnimPatchFixture f;
    placeSquare(f);
    GFX_MATERIAL material;
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    f.setList({{patch, &material, -1.0f}, {patch, &material, -1.0f}, {patch, &material, 2.0f}});

    f.m_scene.m_info.m_splitIndex = 2;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    const auto& layers = f.m_scene.m_draw.m_batches;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].m_patchCount, 2u);
    EXPECT_EQ(layers[0].m_pass, 0u);
    EXPECT_EQ(layers[1].m_patchCount, 1u);
    EXPECT_EQ(layers[1].m_pass, 1u);

    f.m_scene.m_info.m_splitIndex = -1;
    f.m_scene.m_info.m_zSpread = 0.5f;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    const auto& groups = f.m_scene.m_draw.m_batches;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_pass, 0u);
    EXPECT_EQ(groups[1].m_pass, 1u);
    ASSERT_EQ(f.m_scene.m_draw.m_groupDepths.size(), 2u);
    EXPECT_EQ(f.m_scene.m_draw.m_groupDepths[0], -0.5f);
    EXPECT_EQ(f.m_scene.m_draw.m_groupDepths[1], 1.0f);
}

// The frame's box is the box the adapter sets the primitive up with: the fog
// boxes touching it are the ones that tint the patches.
TEST(AnimDraw, TheFrameBoxChoosesTheFogBoxes)
{
    AnimPatchFixture f;
    GFX_MATERIAL material;
    batchOneSquare(f, material);

    ZOR::Test::PlainGFXAdapter adapter;
    FogParam fog;
    fog.m_box = AABB(Vec2d(10.0f, 0.0f), Vec2d(20.0f, 5.0f));
    adapter.getFogManager().addFogBox(fog);
    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_REGULAR;
    const struct
    {
        AABB frame;
        bool fogged;
    } cases[] = {
        {AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 2.0f)), false},
        {AABB(Vec2d(9.0f, 1.0f), Vec2d(11.0f, 3.0f)), true},
        {AABB(Vec2d(-4.0f, 6.0f), Vec2d(-1.0f, 8.0f)), false},
        {AABB(Vec2d(19.0f, 4.0f), Vec2d(25.0f, 9.0f)), true},
    };
    for (const auto& c : cases)
    {
        f.m_scene.m_info.m_aabb = c.frame;
        f.m_scene.m_draw.Draw(&f.m_scene, pass, &adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(adapter.getFogManager().getVisibleBoxCount() != 0, c.fogged) << c.frame.m_min.x;
        EXPECT_EQ(f.m_scene.getCommonParam().m_fogVolume, c.frame);
    }
}

namespace
{
// Takes every material and keeps the draw-call state of each patch draw.
class StateRecordingAdapter : public ZOR::Test::PlainGFXAdapter
{
public:
    bool setGfxMaterial(DrawCallContext&, const GFX_MATERIAL&) override { return true; }
    void prepareShaderPatch(PrimitiveContext&, Matrix44* transform, f32, u32&, u32&) override
    {
        m_transforms.push_back(transform != nullptr ? *transform : Matrix44::Zero());
    }
    void shaderPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer, const GFX_MATERIAL&, u32,
                               u32) override
    {
        m_states.push_back(dc.m_stateCache);
        m_buffers.push_back(*buffer);
    }
    std::vector<DrawCallStateCache> m_states;
    std::vector<GFXAdapter_shaderBuffer> m_buffers;
    std::vector<Matrix44> m_transforms;
};
} // namespace

// Patch draws start from the default draw-call state; drawn into a texture
// they also mask alpha (mode 1) and mark the blending group for restoring.
TEST(AnimDraw, PatchDrawsStartFromTheDefaultDrawCallState)
{
    AnimPatchFixture f;
    GFX_MATERIAL material;
    batchOneSquare(f, material);
    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_REGULAR;

    for (bool toTexture : {false, true})
    {
        StateRecordingAdapter adapter;
        f.m_scene.m_draw.m_renderToTexture = toTexture;
        f.m_scene.m_draw.Draw(&f.m_scene, pass, &adapter, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(adapter.m_states.size(), 1u) << toTexture;
        const DrawCallStateCache& s = adapter.m_states[0];
        EXPECT_EQ(s.m_colorWriteMask, 7u);
        EXPECT_EQ(static_cast<u32>(s.m_blendMode), 2u);
        EXPECT_EQ(static_cast<u32>(s.m_alphaMaskMode), toTexture ? 1u : 0u);
        EXPECT_FALSE(s.m_alphaTestEnable);
        EXPECT_EQ(s.m_alphaRef, 1u);
        EXPECT_TRUE(s.m_depthTestEnable);
        EXPECT_FALSE(s.m_depthWriteEnable);
        EXPECT_EQ(static_cast<u32>(s.m_depthFunc), 0x203u);
        EXPECT_EQ(s.m_depthOffset, 0.0f);
        EXPECT_FALSE(s.m_stencilEnable);
        EXPECT_EQ(static_cast<u32>(s.m_stencilFunc), 0x200u);
        EXPECT_EQ(static_cast<u32>(s.m_stencilPassOp), 1u);
        EXPECT_EQ(static_cast<u32>(s.m_stencilDepthFailOp), 1u);
        EXPECT_EQ(static_cast<u32>(s.m_stencilFailOp), 1u);
        EXPECT_EQ(s.m_stencilRef, 0u);
        EXPECT_EQ(s.m_stencilReadMask, 0u);
        EXPECT_EQ(s.m_stencilWriteMask, 0u);
        EXPECT_EQ(static_cast<u32>(s.m_cullMode), 0u);
        EXPECT_EQ(s.m_setGroups, 0u);
        EXPECT_EQ(s.m_restoreGroups, toTexture ? 0x4u : 0u) << toTexture;
    }
}

// The adapter gets each batch of the pass in its shader-buffer layout: the
// floats and registers written into each list (8 control points and 1 alpha
// register a patch) and the lists themselves; batches of other passes are
// not sent.
TEST(AnimDraw, EachBatchOfThePassReachesTheAdapterAsItsShaderBuffer)
{
    AnimPatchFixture f;
    placeSquare(f, 0.25f);
    GFX_MATERIAL material;
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    f.setList({{patch, &material, -1.0f}, {patch, &material, -1.0f}, {patch, &material, 2.0f}});
    f.m_scene.m_info.m_vertexFormat = 7;
    f.m_scene.m_info.m_splitIndex = 2;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 2u);
    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_REGULAR;

    for (u32 layer : {0u, 1u})
    {
        const u32 patches = layer == 0 ? 2u : 1u;
        StateRecordingAdapter adapter;
        f.m_scene.m_info.m_passIndex = layer;
        f.m_scene.m_draw.Draw(&f.m_scene, pass, &adapter, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(adapter.m_buffers.size(), 1u) << layer;
        const GFXAdapter_shaderBuffer& sent = adapter.m_buffers[0];
        EXPECT_EQ(sent.m_firstFloatCount, 32u * patches) << layer;
        EXPECT_EQ(sent.m_secondFloatCount, 4u * patches) << layer;
        EXPECT_EQ(sent.m_firstRegisterCount, 8u * patches) << layer;
        EXPECT_EQ(sent.m_secondRegisterCount, patches) << layer;
        // The bottom edge p1 -> p3 first: (0, 0) with the uv (1, 0), then the
        // handle (1, 0); the last point of the top edge is (2, 2).
        const f32 controls[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
        for (u32 k = 0; k < 6; ++k)
            EXPECT_EQ(sent.m_first[k], controls[k]) << layer << " float " << k;
        EXPECT_EQ(sent.m_first[32 * patches - 4], 2.0f) << layer;
        EXPECT_EQ(sent.m_first[32 * patches - 3], 2.0f) << layer;
        for (u32 k = 0; k < 4 * patches; ++k)
            EXPECT_EQ(sent.m_second[k], 0.25f) << layer << " alpha " << k;
    }
}

// In the 2D pass the first mesh's world matrix is rebuilt from its 2D
// placement: scale rows, turned by the angle, and the position measured from
// the bottom of the target (y down on screen); other passes keep the matrix.
TEST(AnimDraw, TheTwoDimensionalPassPlacesThePatchesOnTheTarget)
{
    const f32 quarter = 1.5707964f;
    const struct
    {
        GFX_ZLIST_PASS_TYPE pass;
        f32 angle;
        f32 rows[4][4];
    } cases[] = {
        {GFX_ZLIST_PASS_2D, 0.0f, {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 1, 0}, {100, 450, 0, 1}}},
        {GFX_ZLIST_PASS_2D, quarter, {{0, 2, 0, 0}, {-3, 0, 0, 0}, {0, 0, 1, 0}, {100, 450, 0, 1}}},
        {GFX_ZLIST_PASS_REGULAR, 0.0f, {{7, 0, 0, 0}, {0, 7, 0, 0}, {0, 0, 7, 0}, {0, 0, 0, 1}}},
    };
    for (const auto& c : cases)
    {
        AnimMeshScene scene;
        ASSERT_TRUE(scene.AllocAddMesh(nullptr, 0));
        ZOR_Mesh& mesh = *scene.getFirstMesh();
        for (u32 i = 0; i < 3; ++i)
            mesh.m_2DTransform.m[i][i] = 7.0f;
        mesh.set2DPosAndScale(Vec2d(100.0f, 30.0f), Vec2d(2.0f, 3.0f));
        mesh.set2DAngle(c.angle);
        RenderPassContext pass;
        pass.m_pass = c.pass;
        pass.m_viewport[0] = 640.0f;
        pass.m_viewport[1] = 480.0f;
        scene.compute2DMesh(pass);
        for (u32 r = 0; r < 4; ++r)
            for (u32 k = 0; k < 4; ++k)
                EXPECT_NEAR(mesh.m_2DTransform.m[r][k], c.rows[r][k], 1e-5f)
                    << "pass " << c.pass << " angle " << c.angle << " [" << r << "][" << k << "]";
    }
}

// The first mesh places the patches: a scene without a mesh draws nothing,
// and the patch grid is drawn with the first mesh's world matrix, not with
// those of the meshes after it.
TEST(AnimDraw, PatchesArePlacedByTheFirstMesh)
{
    AnimPatchFixture f;
    GFX_MATERIAL material;
    batchOneSquare(f, material);
    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_REGULAR;

    AnimMeshScene bare;
    bare.m_draw.m_batches = f.m_scene.m_draw.m_batches;
    ASSERT_EQ(bare.m_draw.m_batches.size(), 1u);
    StateRecordingAdapter without;
    EXPECT_TRUE(bare.m_draw.Draw(&bare, pass, &without, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(without.m_states.empty());
    EXPECT_TRUE(without.m_transforms.empty());

    f.worldMatrix().setRow(3, 5.0f, -3.0f, 2.0f, 1.0f);
    ASSERT_TRUE(f.m_scene.AllocAddMesh(nullptr, 0));
    f.m_scene.m_meshes[1]->m_2DTransform.setRow(3, 40.0f, 40.0f, 40.0f, 1.0f);
    StateRecordingAdapter with;
    f.m_scene.m_draw.Draw(&f.m_scene, pass, &with, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(with.m_states.size(), 1u);
    ASSERT_EQ(with.m_transforms.size(), 1u);
    EXPECT_EQ(with.m_transforms[0].getTranslation(), Vec3d(5.0f, -3.0f, 2.0f));
}

// A new scene draws with its vertex format and holds one mesh: one element
// on the index buffer (from index 0, the given count) with one material. A
// scene is a block of category 39, a mesh one of category 24. Meshes are
// added up to 64; the 65th is refused and changes nothing.
TEST(AnimMeshScene, ANewSceneHasOneMeshAndAtMostSixtyFour)
{
    ZOR_IndexBuffer indices;
    indices.m_nIndices = 96;
    AnimMeshScene* scene = nullptr;
    u32 sceneCategory = 0;
    u32 meshCategory = 0;
    {
        BlockWatch watch;
        scene = AnimMeshScene::AllocNewMesh(7, &indices, 54);
        sceneCategory = BlockWatch::categoryOf(sizeof(AnimMeshScene));
        meshCategory = BlockWatch::categoryOf(sizeof(ZOR_Mesh));
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sceneCategory, 39u);
    EXPECT_EQ(meshCategory, 24u);
    EXPECT_EQ(scene->m_vertexFormat, 7u);
    EXPECT_EQ(scene->m_info.m_vertexFormat, 7u);
    EXPECT_EQ(scene->m_renderTarget, nullptr);
    ASSERT_EQ(scene->m_meshes.size(), 1u);
    ZOR_Mesh* first = scene->getFirstMesh();
    ASSERT_EQ(first->m_elements.size(), 1u);
    EXPECT_EQ(first->m_materials.size(), 1u);
    EXPECT_EQ(first->m_elements[0].m_indexBuffer, &indices);
    EXPECT_EQ(first->m_elements[0].m_startIndex, 0u);
    EXPECT_EQ(first->m_elements[0].m_count, 54u);
    EXPECT_EQ(first->m_elements[0].m_materialIndex, 0u);

    for (u32 i = 1; i < AnimMeshScene::MaxMeshes; ++i)
        ASSERT_TRUE(scene->AllocAddMesh(nullptr, 6)) << "mesh " << i;
    {
        BlockWatch watch;
        EXPECT_FALSE(scene->AllocAddMesh(&indices, 6));
        EXPECT_FALSE(BlockWatch::asked(sizeof(ZOR_Mesh))) << "a 65th mesh was allocated";
    }
    EXPECT_EQ(scene->m_meshes.size(), 64u);
    EXPECT_EQ(scene->getFirstMesh(), first);
    delete scene;
}

// When the mesh cannot be had, AllocNewMesh gives null and frees the scene
// it made: nothing it allocated is left.
TEST(AnimMeshScene, ASceneWhoseMeshCannotBeHadIsFreed)
{
    ZOR_IndexBuffer indices;
    BlockWatch watch(MemoryId::mId_Mesh3D);
    EXPECT_EQ(AnimMeshScene::AllocNewMesh(0x4005, &indices, 6), nullptr);
    EXPECT_EQ(BlockWatch::categoryOf(sizeof(AnimMeshScene)), 39u) << "no scene was made";
    EXPECT_TRUE(BlockWatch::asked(sizeof(ZOR_Mesh)));
    EXPECT_EQ(BlockWatch::liveCount(), 0u);
}

// clearRenderTarget frees the picture and its target (the material lets go
// of the target first); a second call does nothing. The destructor empties
// every mesh (their vertex buffers are handed back to the adapter) and frees
// the render target.
TEST(AnimMeshScene, TheRenderTargetAndTheMeshesGoWithTheScene)
{
    ZOR::Test::PlainGFXAdapter adapter;
    RenderTargetInfo info;
    info.m_width = 16;
    info.m_height = 8;
    AnimMeshScene* scene = AnimMeshScene::AllocNewMesh(7, nullptr, 0);
    ASSERT_NE(scene, nullptr);
    {
        BlockWatch watch;
        RenderTarget* target = new RenderTarget(info);
        ASSERT_NE(target, nullptr);
        scene->m_renderTarget = new RenderInTexture(target);
        ASSERT_NE(scene->m_renderTarget, nullptr);
        EXPECT_EQ(scene->m_renderTarget->getMaterial().getTexture(TEXSET_ID_DIFFUSE), target);
        EXPECT_EQ(target->getClientCount(), 2);
        const void* picture = scene->m_renderTarget;
        scene->clearRenderTarget();
        EXPECT_EQ(scene->m_renderTarget, nullptr);
        EXPECT_FALSE(BlockWatch::isLive(target));
        EXPECT_FALSE(BlockWatch::isLive(picture));
        EXPECT_EQ(BlockWatch::liveCount(), 0u);
        scene->clearRenderTarget();
        EXPECT_EQ(scene->m_renderTarget, nullptr);
    }

    ASSERT_TRUE(scene->AllocAddMesh(nullptr, 0));
    for (ZOR_Mesh* mesh : scene->m_meshes)
        mesh->createVertexBuffer(4, 7, 24, VB_LOCK_DYNAMIC_PAIR, static_cast<dbEnumType>(6));
    GFXAdapter_VertexBufferManager& buffers = adapter.getVertexBufferManager();
    ASSERT_EQ(buffers.getPendingVertexRemovals(), 0u);
    BlockWatch watch;
    RenderTarget* target = new RenderTarget(info);
    scene->m_renderTarget = new RenderInTexture(target);
    const void* picture = scene->m_renderTarget;
    delete scene;
    EXPECT_EQ(buffers.getPendingVertexRemovals(), 4u) << "two meshes of two buffers each";
    EXPECT_FALSE(BlockWatch::isLive(target));
    EXPECT_FALSE(BlockWatch::isLive(picture));
    buffers.flushDelayedRemovals();
}
