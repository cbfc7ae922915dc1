#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimPatchList.h"
#include "engine/display/GFXAdapter_shaderBuffer.h"
#include "engine/display/Primitives/GFXPrimitive.h"

#include <cstddef>

// The drawable of one skeletal animation instance: its frame state, its
// sorted patch list and the batches of patch control points the adapter
// tessellates on the patch grid. Each patch is two cubic curves of four
// control points (x, y, u, v) with the alphas of its four corners; a batch
// holds up to 16 patches of one material and one depth group or layer.
// The scene owns up to 64 meshes; the first one places the patches (its
// world matrix, or its 2D position, scale and angle in the 2D pass).

namespace ZOR
{
class AnimMeshScene;
class GFX_MATERIAL;
class GFXAdapter;
class RenderInTexture;
class RenderPassContext;
class ZOR_IndexBuffer;
class ZOR_Mesh;
struct AnimPatchPoint;
struct AnimPatchPointDyn;

// One batch of up to 16 patches of one material and one depth group or
// layer. Its counts and lists have the adapter's shader-buffer layout: the
// control points fill the first list (one register each, 8 per patch), the
// corner alphas the second (one register per patch).
struct AnimSingleDrawData
{
    static constexpr u32 MaxPatches = 16;
    static constexpr u32 ListFloats = GFXAdapter_shaderBuffer::ListFloats;

    // Floats written into m_controls and into m_alphas.
    u32 m_floatCount = 0;
    u32 m_alphaCount = 0;
    // Control points written (8 per patch), and patches.
    u32 m_pointCount = 0;
    u32 m_patchCount = 0;
    // Per patch 8 control points (x, y, u, v).
    f32 m_controls[ListFloats] = {};
    // Per patch the alphas of its 4 corners.
    f32 m_alphas[ListFloats] = {};
    const GFX_MATERIAL* m_material = nullptr;
    u32 m_pass = 0;

    // The counts and the written part of the lists in the shader-buffer
    // layout the adapter reads.
    void fillShaderBuffer(GFXAdapter_shaderBuffer& out) const;
};
static_assert(offsetof(AnimSingleDrawData, m_controls) == offsetof(GFXAdapter_shaderBuffer, m_first),
              "a batch keeps the shader buffer's layout");
static_assert(offsetof(AnimSingleDrawData, m_alphas) == offsetof(GFXAdapter_shaderBuffer, m_second),
              "a batch keeps the shader buffer's layout");

class AnimDraw
{
public:
    // Builds the batches from the scene's sorted patches and the patch-point
    // buffers of its frame state.
    void computeShaderBuffer(AnimMeshScene* scene);
    // Draws the batches of the scene's current pass, placed by its first
    // mesh (nothing without one) and clipped to the frame's scissor box when
    // it has one (only the layers at or behind the actor); returns true.
    bool Draw(AnimMeshScene* scene, const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
              f32 absDepthDelta);
    // Sets the adapter's scissor rectangle from the scene's scissor box: a
    // fraction of the viewport, or the box's corners placed by the first
    // mesh's world matrix and projected; clamped to the viewport. True when
    // set.
    static bool setScissor(const AnimMeshScene& scene, GFXAdapter* adapter);
    // The two position curves then the two texture curves of a patch, four
    // control points each, from its four computed and template points. The
    // last two values take no part in the curves.
    static void computePatchControlPoints_Internal(Vec2d* out, const AnimPatchPointDyn* const* points,
                                                   const AnimPatchPoint* const* templatePoints, u32 flip, u32, bool);

    u32 m_reserved1 = 0x100;
    u32 m_reserved2 = 0x100;
    Color m_reservedColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    vector<AnimSingleDrawData, MemoryId::mId_Animation> m_batches;
    vector<f32, MemoryId::mId_Animation> m_groupDepths;
    bool m_renderToTexture = false;
};

class AnimMeshScene final : public GFXPrimitive
{
public:
    static constexpr u32 DefaultVertexFormat = 0x4005u;
    static constexpr u32 MaxMeshes = 64;

    AnimMeshScene();
    // Empties and frees every mesh, then the render target.
    ~AnimMeshScene();
    AnimMeshScene(const AnimMeshScene&) = delete;
    AnimMeshScene& operator=(const AnimMeshScene&) = delete;

    // A scene drawing with the vertex format, with one mesh on the index
    // buffer (AllocAddMesh); null, the scene freed, when the mesh cannot be
    // added.
    static AnimMeshScene* AllocNewMesh(i32 vertexFormat, ZOR_IndexBuffer* indexBuffer, u32 indexCount);
    // Appends a mesh with one element (on the index buffer, from index 0,
    // indexCount indices) and one default material; false when the scene
    // holds 64 meshes already or the mesh cannot be allocated.
    bool AllocAddMesh(ZOR_IndexBuffer* indexBuffer, u32 indexCount);
    // The mesh that places the patches; null while the scene has none.
    ZOR_Mesh* getFirstMesh() const { return m_meshes.empty() ? nullptr : m_meshes[0]; }
    // The first mesh's world matrix (identity without a mesh).
    const Matrix44& getWorldMatrix() const;

    // In the 2D pass (5) rebuilds the first mesh's world matrix from its 2D
    // position, scale and angle (y pointing down on screen).
    void compute2DMesh(const RenderPassContext& pass);
    // Pass 0 of the scene.
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;
    // With a render target: the scene drawn into it, every layer, seen
    // from the front on the target's own rectangle. Nothing without one.
    void prerendering(GFXAdapter* adapter, f32 dt, u32 zlistIndex) override;
    // Destroys and frees the render target, if any.
    void clearRenderTarget();

    vector<ZOR_Mesh*, MemoryId::mId_Animation> m_meshes;
    u32 m_vertexFormat = DefaultVertexFormat;
    // Owned; null unless a user gives the scene one.
    RenderInTexture* m_renderTarget = nullptr;
    AnimDraw m_draw;
    AnimPatches m_patches;
    AnimInfo m_info;
};

// One depth group or layer of a scene, drawn as its own primitive.
class AnimMeshScenePass final : public GFXPrimitive
{
public:
    AnimMeshScenePass(AnimMeshScene* scene, u32 passIndex) : m_scene(scene), m_passIndex(passIndex) {}

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    AnimMeshScene* m_scene = nullptr;
    u32 m_passIndex = 0;
};
} // namespace ZOR
