#include "engine/animation/AnimMeshScene.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/RenderInTexture.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/RenderPass.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
f32 distance(const Vec2d& a, const Vec2d& b)
{
    const Vec2d d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Width over height of the material's first texture; 1 without one.
f32 textureRatio(const GFX_MATERIAL* material)
{
    if (material == nullptr)
        return 1.0f;
    const Texture* texture = material->getTexture(TEXSET_ID_DIFFUSE);
    if (texture == nullptr || texture->getHeight() == 0)
        return 1.0f;
    return static_cast<f32>(texture->getWidth()) / static_cast<f32>(texture->getHeight());
}
} // namespace

void AnimSingleDrawData::fillShaderBuffer(GFXAdapter_shaderBuffer& out) const
{
    out.m_firstFloatCount = m_floatCount;
    out.m_secondFloatCount = m_alphaCount;
    out.m_firstRegisterCount = m_pointCount;
    out.m_secondRegisterCount = m_patchCount;
    std::copy(m_controls, m_controls + std::min(m_floatCount, ListFloats), out.m_first);
    std::copy(m_alphas, m_alphas + std::min(m_alphaCount, ListFloats), out.m_second);
}

void AnimDraw::computePatchControlPoints_Internal(Vec2d* out, const AnimPatchPointDyn* const* p,
                                                  const AnimPatchPoint* const* t, u32 flip, u32, bool)
{
    f32 h = distance(p[0]->m_pos, p[1]->m_pos) * 0.5f;
    f32 g = distance(p[2]->m_pos, p[3]->m_pos) * 0.5f;
    if (flip != 0)
    {
        h = -h;
        g = -g;
    }
    out[0] = p[0]->m_pos;
    out[1] = p[0]->m_pos + Vec2d(-p[0]->m_normal.y, p[0]->m_normal.x) * h;
    out[2] = p[1]->m_pos + Vec2d(p[1]->m_normal.y, -p[1]->m_normal.x) * h;
    out[3] = p[1]->m_pos;
    out[4] = p[2]->m_pos;
    out[5] = p[2]->m_pos + Vec2d(p[2]->m_normal.y, -p[2]->m_normal.x) * g;
    out[6] = p[3]->m_pos + Vec2d(-p[3]->m_normal.y, p[3]->m_normal.x) * g;
    out[7] = p[3]->m_pos;

    const f32 uh = distance(t[0]->m_uv, t[1]->m_uv) * 0.5f;
    const f32 ud = distance(t[2]->m_uv, t[3]->m_uv) * 0.5f;
    out[8] = t[0]->m_uv;
    out[9] = t[0]->m_uv + Vec2d(t[0]->m_uvNormal.y, -t[0]->m_uvNormal.x) * uh;
    out[10] = t[1]->m_uv + Vec2d(-t[1]->m_uvNormal.y, t[1]->m_uvNormal.x) * uh;
    out[11] = t[1]->m_uv;
    out[12] = t[2]->m_uv;
    out[13] = t[2]->m_uv + Vec2d(-t[2]->m_uvNormal.y, t[2]->m_uvNormal.x) * ud;
    out[14] = t[3]->m_uv + Vec2d(t[3]->m_uvNormal.y, -t[3]->m_uvNormal.x) * ud;
    out[15] = t[3]->m_uv;
}

void AnimDraw::computeShaderBuffer(AnimMeshScene* scene)
{
    m_batches.clear();
    m_groupDepths.clear();
    if (scene == nullptr)
        return;
    AnimInfo& info = scene->m_info;
    const SafeArray<AnimPatchZTexture>& patches = scene->m_patches.patches;
    const u32 count = patches.size();
    u32 ranges[2][2] = {{0, count}, {0, 0}};
    u32 rangeCount = 1;
    if (info.m_splitIndex != -1)
    {
        const u32 split = static_cast<u32>(info.m_splitIndex) < count ? static_cast<u32>(info.m_splitIndex) : count;
        ranges[0][1] = split;
        ranges[1][0] = split;
        ranges[1][1] = count;
        rangeCount = 2;
    }
    i32 group = -1;
    const bool spread = info.m_zSpread != 0.0f;
    for (u32 r = 0; r < rangeCount; ++r)
    {
        AnimSingleDrawData* batch = nullptr;
        f32 batchDepth = 0.0f;
        f32 ratio = 1.0f;
        for (u32 j = ranges[r][0]; j < ranges[r][1]; ++j)
        {
            const AnimPatchZTexture& entry = patches[j];
            const f32 depth = entry.z * info.m_zSpread;
            if (!spread)
                group = static_cast<i32>(r);
            const bool newBatch = batch == nullptr || entry.material != batch->m_material ||
                                  (spread && std::fabs(depth - batchDepth) > 0.00001f) ||
                                  batch->m_patchCount >= AnimSingleDrawData::MaxPatches;
            if (newBatch)
            {
                const bool full = batch != nullptr && batch->m_patchCount >= AnimSingleDrawData::MaxPatches &&
                                  entry.material == batch->m_material &&
                                  !(spread && std::fabs(depth - batchDepth) > 0.00001f);
                if (spread && !full)
                {
                    m_groupDepths.push_back(depth);
                    ++group;
                }
                batch = m_batches.emplace_back();
                if (batch == nullptr)
                    return;
                batch->m_material = entry.material;
                batch->m_pass = static_cast<u32>(group < 0 ? 0 : group);
                batchDepth = depth;
                ratio = textureRatio(entry.material);
            }
            const AnimPatch* patch = entry.patch;
            if (patch == nullptr || patch->m_bank == nullptr ||
                patch->m_templateIndex >= patch->m_bank->m_templates.size())
                continue;
            const AnimTemplate* tmpl = patch->m_bank->m_templates[patch->m_templateIndex];
            AnimPatchPointDyn* buffer = tmpl != nullptr ? info.getTemplatePatchPointBuffer(tmpl) : nullptr;
            if (buffer == nullptr || tmpl->getPointCount() == 0)
                continue;
            const AnimPatchPoint* t[4] = {};
            if (patch->m_pointCount == 4)
            {
                t[0] = patch->m_points[1];
                t[1] = patch->m_points[3];
                t[2] = patch->m_points[0];
                t[3] = patch->m_points[2];
            }
            else if (patch->m_pointCount == 2)
            {
                t[0] = patch->m_points[0];
                t[1] = patch->m_points[1];
                t[2] = patch->m_points[1];
                t[3] = patch->m_points[0];
            }
            else
            {
                continue;
            }
            const AnimPatchPointDyn* p[4] = {};
            bool ok = true;
            for (u32 k = 0; k < 4; ++k)
            {
                if (t[k] == nullptr || t[k]->m_index >= tmpl->getPointCount())
                {
                    ok = false;
                    break;
                }
                p[k] = &buffer[t[k]->m_index];
            }
            if (!ok)
                continue;
            f32 alphas[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (info.m_vertexFormat == 7)
            {
                for (u32 k = 0; k < 4; ++k)
                    alphas[k] = p[k]->m_alpha;
                if (alphas[0] == 0.0f && alphas[1] == 0.0f && alphas[2] == 0.0f && alphas[3] == 0.0f)
                    continue;
            }
            const u32 flip = info.m_globalData.m_mirror != (p[0]->m_sideFlag != 0) ? 1u : 0u;
            Vec2d curves[16];
            computePatchControlPoints_Internal(curves, p, t, flip, 0, false);
            for (u32 k = 0; k < 8; ++k)
            {
                f32* f = batch->m_controls + batch->m_floatCount + k * 4;
                f[0] = curves[k].x;
                f[1] = curves[k].y;
                f[2] = curves[8 + k].x;
                f[3] = curves[8 + k].y * ratio;
            }
            for (u32 k = 0; k < 4; ++k)
                batch->m_alphas[batch->m_alphaCount + k] = alphas[k];
            batch->m_floatCount += 32;
            batch->m_pointCount += 8;
            batch->m_alphaCount += 4;
            batch->m_patchCount += 1;
        }
    }
}

bool AnimDraw::Draw(AnimMeshScene* scene, const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta)
{
    ZOR_Mesh* mesh = scene != nullptr ? scene->getFirstMesh() : nullptr;
    if (mesh == nullptr || adapter == nullptr)
        return true;
    AnimInfo& info = scene->m_info;
    u32 h = info.m_hSubdivision;
    u32 v = info.m_vSubdivision;
    // The frame's box is the primitive's: the fog boxes that touch it tint
    // the patches.
    scene->getCommonParam().m_fogVolume = info.m_aabb;
    adapter->setGFXPrimitiveParameters(&scene->getCommonParam(), pass);
    // A layer in front of the actor is never clipped.
    f32 passDepth = 0.0f;
    bool mayClip = info.m_passIndex == 0;
    if (info.m_passIndex < m_groupDepths.size())
    {
        passDepth = m_groupDepths[info.m_passIndex];
        mayClip = passDepth <= 0.0f;
    }
    const bool clipped = mayClip && info.m_scissor.isValid() && setScissor(*scene, adapter);
    PrimitiveContext context(&pass, &scene->getCommonParam(), depthDelta, depth, absDepthDelta);
    adapter->prepareShaderPatch(context, &mesh->m_2DTransform, passDepth, h, v);
    DrawCallContext drawCall(&context);
    if (m_renderToTexture)
    {
        // Drawn into a texture: alpha is masked, and the blending group is
        // restored after the draw.
        drawCall.m_stateCache.m_alphaMaskMode = static_cast<GFX_ALPHAMASK>(1);
        drawCall.m_stateCache.m_restoreGroups |= DrawCallStateCache::Group_BlendAlpha;
    }
    const GFX_MATERIAL* previous = nullptr;
    GFXAdapter_shaderBuffer buffer;
    for (const AnimSingleDrawData& batch : m_batches)
    {
        if (batch.m_pass != info.m_passIndex || batch.m_material == nullptr || batch.m_patchCount == 0)
            continue;
        if (batch.m_material != previous)
        {
            if (!adapter->setGfxMaterial(drawCall, *batch.m_material))
                continue;
            previous = batch.m_material;
        }
        batch.fillShaderBuffer(buffer);
        adapter->shaderPatchSendBuffer(drawCall, &buffer, *batch.m_material, h, v);
    }
    if (clipped)
        adapter->setScissorRect(nullptr);
    return true;
}

bool AnimDraw::setScissor(const AnimMeshScene& scene, GFXAdapter* adapter)
{
    const AnimInfo& info = scene.m_info;
    GFX_Viewport viewport;
    adapter->getViewport(viewport);
    const f32 vx = static_cast<f32>(viewport.m_x);
    const f32 vy = static_cast<f32>(viewport.m_y);
    const f32 vw = static_cast<f32>(viewport.m_width);
    const f32 vh = static_cast<f32>(viewport.m_height);
    Vec2d lo;
    Vec2d hi;
    if (info.m_scissorInScreenRatio)
    {
        lo = Vec2d(vx + info.m_scissor.getMin().x * vw, vy + info.m_scissor.getMin().y * vh);
        hi = Vec2d(vx + info.m_scissor.getMax().x * vw, vy + info.m_scissor.getMax().y * vh);
    }
    else
    {
        // The box's corners in the world, projected to the screen (y down).
        const Vec2d& a = info.m_scissor.getMin();
        const Vec2d& b = info.m_scissor.getMax();
        const Vec2d corners[4] = {a, b, Vec2d(a.x, b.y), Vec2d(b.x, a.y)};
        lo = Vec2d(3.4028235e38f, 3.4028235e38f);
        hi = Vec2d(-3.4028235e38f, -3.4028235e38f);
        for (const Vec2d& corner : corners)
        {
            Vec3d screen;
            adapter->compute3DTo2D(scene.getWorldMatrix().transformPoint(Vec3d(corner.x, corner.y, 0.0f)), screen);
            lo = Vec2d(std::min(lo.x, screen.x), std::min(lo.y, screen.y));
            hi = Vec2d(std::max(hi.x, screen.x), std::max(hi.y, screen.y));
        }
    }
    // Clamped to the viewport; a box wholly outside it clips everything.
    const auto clamp = [](f32 value, f32 from, f32 to) { return value < from ? from : value > to ? to : value; };
    GFX_RECT rect;
    rect.left = static_cast<i32>(clamp(lo.x, vx, vx + vw));
    rect.top = static_cast<i32>(clamp(lo.y, vy, vy + vh));
    rect.right = static_cast<i32>(clamp(hi.x, vx, vx + vw));
    rect.bottom = static_cast<i32>(clamp(hi.y, vy, vy + vh));
    adapter->setScissorRect(&rect);
    return true;
}

AnimMeshScene::AnimMeshScene() = default;

AnimMeshScene::~AnimMeshScene()
{
    for (ZOR_Mesh* mesh : m_meshes)
    {
        mesh->emptyIndexedMesh();
        delete mesh;
    }
    m_meshes.clear();
    clearRenderTarget();
}

AnimMeshScene* AnimMeshScene::AllocNewMesh(i32 vertexFormat, ZOR_IndexBuffer* indexBuffer, u32 indexCount)
{
    AnimMeshScene* scene = new (MemoryId::mId_Animation3D) AnimMeshScene();
    if (scene == nullptr)
        return nullptr;
    scene->m_vertexFormat = static_cast<u32>(vertexFormat);
    scene->m_info.m_vertexFormat = static_cast<u32>(vertexFormat);
    if (!scene->AllocAddMesh(indexBuffer, indexCount))
    {
        delete scene;
        return nullptr;
    }
    return scene;
}

bool AnimMeshScene::AllocAddMesh(ZOR_IndexBuffer* indexBuffer, u32 indexCount)
{
    if (m_meshes.size() >= MaxMeshes)
        return false;
    ZOR_Mesh* mesh = new (MemoryId::mId_Mesh3D) ZOR_Mesh();
    if (mesh == nullptr)
        return false;
    mesh->addElementAndMaterial(GFX_MATERIAL());
    if (mesh->m_elements.empty() || !m_meshes.push_back(mesh))
    {
        delete mesh;
        return false;
    }
    ZOR_MeshElement& element = mesh->m_elements[0];
    element.m_indexBuffer = indexBuffer;
    element.m_startIndex = 0;
    element.m_count = indexCount;
    return true;
}

const Matrix44& AnimMeshScene::getWorldMatrix() const
{
    static const Matrix44 identity = Matrix44::Identity();
    const ZOR_Mesh* mesh = getFirstMesh();
    return mesh != nullptr ? mesh->m_2DTransform : identity;
}

void AnimMeshScene::compute2DMesh(const RenderPassContext& pass)
{
    ZOR_Mesh* mesh = getFirstMesh();
    if (mesh == nullptr || pass.m_pass != GFX_ZLIST_PASS_2D)
        return;
    Matrix44 m;
    m.setIdentity();
    m.m[0][0] = mesh->m_2DScale.x;
    m.m[1][1] = mesh->m_2DScale.y;
    if (mesh->m_2DAngle != 0.0f)
    {
        Matrix44 rotation;
        rotation.setRotationZ(mesh->m_2DAngle);
        Matrix44 scaled = m;
        m.mul33(scaled, rotation);
    }
    m.setRow(3, mesh->m_2DPos.x, pass.m_viewport[1] - mesh->m_2DPos.y, 0.0f, 1.0f);
    mesh->m_2DTransform = m;
}

void AnimMeshScene::clearRenderTarget()
{
    delete m_renderTarget;
    m_renderTarget = nullptr;
}

void AnimMeshScene::prerendering(GFXAdapter* adapter, f32, u32)
{
    if (m_renderTarget == nullptr || m_renderTarget->getTarget() == nullptr || adapter == nullptr)
        return;
    RenderTarget* target = m_renderTarget->getTarget();
    // The pass and the viewport of whatever is being drawn come back after.
    const GFX_ZLIST_PASS_TYPE savedPass = adapter->getCurrentPass();
    GFX_Viewport savedViewport;
    adapter->getViewport(savedViewport);

    // Drawn as 2D: the target's viewport is not taken for the view's.
    adapter->setCurrentPass(GFX_ZLIST_PASS_2D);
    adapter->init2DRender();
    adapter->setDefaultGFXPrimitiveParam();
    const u32 width = target->getWidth();
    const u32 height = target->getHeight();
    RenderContext context(target);
    context.setViewport(0, 0, width, height, 0.0f, 1.0f);
    adapter->setRenderContext(context);
    adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 0.0f);
    DrawCallStateCache state;
    adapter->SetDrawCallState(state, DrawCallStateCache::Group_All, true);
    WorldViewProj& transforms = adapter->getWorldViewProj();
    transforms.setWorld(Matrix44::Identity());
    transforms.setViewLookAtRH(Vec3d(0.0f, 0.0f, 10.0f), Vec3d(0.0f, 0.0f, 0.0f), Vec3d(0.0f, 1.0f, 0.0f));
    transforms.setProjOrtho(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height), -100.0f, 100.0f);

    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_2D;
    pass.m_viewport[0] = static_cast<f32>(width);
    pass.m_viewport[1] = static_cast<f32>(height);
    f32 viewDepth = 0.0f;
    if (View::m_currentView != nullptr && View::m_currentView->getCamera() != nullptr)
        viewDepth = View::m_currentView->getCamera()->getPosition().z;
    // The picture holds the whole scene: every layer or depth group in
    // turn, not only the first as a plain draw does.
    u32 passCount = 1;
    for (const AnimSingleDrawData& batch : m_draw.m_batches)
        passCount = std::max(passCount, batch.m_pass + 1);
    m_draw.m_renderToTexture = true;
    for (u32 index = 0; index < passCount; ++index)
    {
        m_info.m_passIndex = index;
        m_draw.Draw(this, pass, adapter, -viewDepth, 0.0f, std::fabs(viewDepth));
    }
    m_info.m_passIndex = 0;
    m_draw.m_renderToTexture = false;

    adapter->resolve(target);
    adapter->end2DRender();
    // The viewport first, still in the 2D pass: restoring it is not setting
    // a new viewport for the pass being drawn.
    GFX_RECT rect;
    rect.left = savedViewport.m_x;
    rect.top = savedViewport.m_y;
    rect.right = savedViewport.m_x + savedViewport.m_width;
    rect.bottom = savedViewport.m_y + savedViewport.m_height;
    adapter->setupViewport(&rect);
    adapter->setCurrentPass(savedPass);
}

void AnimMeshScene::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                               f32 absDepthDelta)
{
    compute2DMesh(pass);
    m_info.m_passIndex = 0;
    m_draw.Draw(this, pass, adapter, depthDelta, depth, absDepthDelta);
}

void AnimMeshScenePass::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                   f32 absDepthDelta)
{
    if (m_scene == nullptr)
        return;
    m_scene->compute2DMesh(pass);
    m_scene->m_info.m_passIndex = m_passIndex;
    m_scene->m_draw.Draw(m_scene, pass, adapter, depthDelta, depth, absDepthDelta);
}
} // namespace ZOR
