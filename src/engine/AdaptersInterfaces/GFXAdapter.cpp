#include "engine/AdaptersInterfaces/GFXAdapter.h"

#include "core/log/Log.h"
#include "core/math/Vec2d.h"
#include "engine/display/Camera.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include <cmath>

namespace ZOR
{
GFXAdapter::GFXAdapter()
{
    _instance = this;
}

GFXAdapter::~GFXAdapter()
{
    removePatchGridInternalBuffers();
    removeSpriteIndexBuffer();
    m_vertexBufferManager.deleteDynamicRingVB();
}

void GFXAdapter::clear(u32, f32, f32, f32, f32) {}

bool GFXAdapter::loadTexture(Texture*, const Path&)
{
    return false;
}

void GFXAdapter::cleanupTexture(Texture*) {}

void GFXAdapter::initShaderConstant()
{
    m_shaderIds.init(m_shaderManager, m_useLightingBuffers, m_lightDisabledDefines);
}

void GFXAdapter::postInitDriver()
{
    createPatchGridInternalBuffers();
}

void GFXAdapter::cleanBufferEndOfFrame()
{
    m_vertexBufferManager.cleanEndOfFrame();
}

void GFXAdapter::createVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::releaseVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::LockVertexBuffer(ZOR_VertexBuffer*, void** out, u32, u32, u32)
{
    *out = nullptr;
}

void GFXAdapter::UnlockVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::removePendingVertexBufferCreation(ZOR_VertexBuffer*) {}

void GFXAdapter::createIndexBuffer(ZOR_IndexBuffer*) {}

void GFXAdapter::releaseIndexBuffer(ZOR_IndexBuffer*) {}

void GFXAdapter::LockIndexBuffer(ZOR_IndexBuffer*, void** out)
{
    *out = nullptr;
}

void GFXAdapter::UnlockIndexBuffer(ZOR_IndexBuffer*) {}

ZOR_VertexBuffer* GFXAdapter::createVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic, dbEnumType type)
{
    return m_vertexBufferManager.createVertexBuffer(count, format, stride, dynamic, type);
}

ZOR_IndexBuffer* GFXAdapter::createIndexBuffer(u32 count, bool dynamic)
{
    return m_vertexBufferManager.createIndexBuffer(count, dynamic);
}

void GFXAdapter::removeVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeVertexBuffer(buffer);
}

void GFXAdapter::removeIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeIndexBuffer(buffer);
}

void GFXAdapter::removeVertexBufferDelay(ZOR_VertexBuffer* buffer, i32 frames)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeVertexBufferDelay(buffer, frames);
}

void GFXAdapter::removeIndexBufferDelay(ZOR_IndexBuffer* buffer, i32 frames)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeIndexBufferDelay(buffer, frames);
}

const u32 GFXAdapter::PatchGridSizes[GFXAdapter::PatchGridCount][2] = {
    {1, 1}, {2, 2}, {4, 4}, {8, 2}, {2, 8}, {4, 128}, {128, 4}, {128, 1}, {1, 128}, {128, 2}, {2, 128}};

void GFXAdapter::createPatchGridInternalBuffers()
{
    removePatchGridInternalBuffers();
    for (u32 i = 0; i < PatchGridCount; ++i)
    {
        m_patchGridIndexBuffers[i] = createPatchGridInternalIB(PatchGridSizes[i][0], PatchGridSizes[i][1]);
        m_patchGridVertexBuffers[i] = createPatchGridInternalVB(PatchGridSizes[i][0], PatchGridSizes[i][1]);
    }
}

void GFXAdapter::removePatchGridInternalBuffers()
{
    for (u32 i = 0; i < PatchGridCount; ++i)
    {
        if (m_patchGridIndexBuffers[i] != nullptr)
            removeIndexBuffer(m_patchGridIndexBuffers[i]);
        if (m_patchGridVertexBuffers[i] != nullptr)
            removeVertexBuffer(m_patchGridVertexBuffers[i]);
        m_patchGridIndexBuffers[i] = nullptr;
        m_patchGridVertexBuffers[i] = nullptr;
    }
}

ZOR_IndexBuffer* GFXAdapter::createPatchGridInternalIB(u32 w, u32 h)
{
    const u32 patches = getPatchGridIndexPatches(w, h);
    ZOR_IndexBuffer* buffer = createIndexBuffer(w * h * patches * 6, false);
    if (buffer == nullptr)
        return nullptr;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return buffer;
    u16* out = static_cast<u16*>(mapped);
    for (u32 p = 0; p < patches; ++p)
    {
        const u32 base = p * (w + 1) * (h + 1);
        for (u32 j = 0; j < h; ++j)
        {
            for (u32 k = 0; k < w; ++k)
            {
                const u32 v = base + j * (w + 1) + k;
                *out++ = static_cast<u16>(v);
                *out++ = static_cast<u16>(v + 1);
                *out++ = static_cast<u16>(v + w + 2);
                *out++ = static_cast<u16>(v);
                *out++ = static_cast<u16>(v + w + 2);
                *out++ = static_cast<u16>(v + w + 1);
            }
        }
    }
    buffer->Unlock();
    return buffer;
}

ZOR_VertexBuffer* GFXAdapter::createPatchGridInternalVB(u32 w, u32 h)
{
    ZOR_VertexBuffer* buffer =
        createVertexBuffer((w + 1) * (h + 1) * PatchGridVertexPatches, VertexFormat_PT, 20, false, VB_T_PATCHGRID);
    if (buffer == nullptr)
        return nullptr;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return buffer;
    f32* out = static_cast<f32*>(mapped);
    const f32 stepU = 1.0f / static_cast<f32>(w);
    const f32 stepV = 1.0f / static_cast<f32>(h);
    for (u32 i = 0; i < PatchGridVertexPatches; ++i)
    {
        f32 v = 0.0f;
        for (u32 j = 0; j <= h; ++j)
        {
            f32 u = 0.0f;
            for (u32 k = 0; k <= w; ++k)
            {
                *out++ = u;
                *out++ = v;
                *out++ = static_cast<f32>(i);
                *out++ = u;
                *out++ = v;
                u += stepU;
            }
            v += stepV;
        }
    }
    buffer->Unlock();
    return buffer;
}

namespace
{
u32 findPatchGrid(u32& w, u32& h)
{
    for (u32 i = 0; i < GFXAdapter::PatchGridCount; ++i)
    {
        if (GFXAdapter::PatchGridSizes[i][0] == w && GFXAdapter::PatchGridSizes[i][1] == h)
            return i;
    }
    w = 1;
    h = 1;
    return 0;
}
} // namespace

ZOR_IndexBuffer* GFXAdapter::getPatchGridIndexBuffer(u32& w, u32& h)
{
    return m_patchGridIndexBuffers[findPatchGrid(w, h)];
}

ZOR_VertexBuffer* GFXAdapter::getPatchGridVertexBuffer(u32& w, u32& h)
{
    return m_patchGridVertexBuffers[findPatchGrid(w, h)];
}

u32 GFXAdapter::clampPatchGridDrawCount(u32 patches)
{
    if (patches <= PatchGridVertexPatches)
        return patches;
    ZOR_LOG_WARNING("patch draw of %u patches cut to the %u a patch-grid buffer holds", patches,
                    PatchGridVertexPatches);
    return PatchGridVertexPatches;
}

ZOR_IndexBuffer* GFXAdapter::needSpriteIndexBuffer(u32)
{
    if (m_spriteIndexBuffer != nullptr)
        return m_spriteIndexBuffer;
    m_spriteIndexBuffer = createIndexBuffer(SpriteIndexCount, false);
    if (m_spriteIndexBuffer == nullptr)
        return nullptr;
    m_spriteIndexBuffer->m_nIndices = SpriteIndexCount;
    FillSpriteIndexBuffer(m_spriteIndexBuffer, SpriteMaxQuads);
    return m_spriteIndexBuffer;
}

void GFXAdapter::FillSpriteIndexBuffer(ZOR_IndexBuffer* buffer, u32 quads)
{
    // Never more quads than the buffer's indices hold.
    const u32 fit = buffer->m_nIndices / 6;
    if (quads > fit)
        quads = fit;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return;
    u16* out = static_cast<u16*>(mapped);
    for (u32 q = 0; q < quads; ++q)
    {
        const u32 b = 4 * q;
        out[6 * q + 0] = static_cast<u16>(b);
        out[6 * q + 1] = static_cast<u16>(b + 1);
        out[6 * q + 2] = static_cast<u16>(b + 2);
        out[6 * q + 3] = static_cast<u16>(b + 2);
        out[6 * q + 4] = static_cast<u16>(b + 3);
        out[6 * q + 5] = static_cast<u16>(b);
    }
    buffer->Unlock();
}

u32 GFXAdapter::clampSpriteDrawCount(u32 quads)
{
    if (quads <= SpriteMaxQuads)
        return quads;
    ZOR_LOG_WARNING("sprite draw of %u quads cut to the %u the sprite index buffer describes", quads, SpriteMaxQuads);
    return SpriteMaxQuads;
}

void GFXAdapter::removeSpriteIndexBuffer()
{
    removeIndexBuffer(m_spriteIndexBuffer);
    m_spriteIndexBuffer = nullptr;
}

bool GFXAdapter::loadShader(ZOR_shader*)
{
    return false;
}

void GFXAdapter::releaseShader(ZOR_shader*) {}

void* GFXAdapter::loadBinVShader(const u8*, u64)
{
    return nullptr;
}

void* GFXAdapter::loadBinPShader(const u8*, u64)
{
    return nullptr;
}

void GFXAdapter::releaseBinShader(void*, bool) {}

String8 GFXAdapter::getShaderCompiledPath()
{
    return m_shaderManager.getShaderPath();
}

void GFXAdapter::invokeExternalShaderCompiler(const String8&, const Path&) {}

void GFXAdapter::setCamera(Camera* camera)
{
    m_camera = camera;
    View* view = View::m_currentView;
    if (view == nullptr)
        return;
    view->computeViewportIfScreenChanged();
    GFX_RECT rect;
    rect.left = static_cast<i32>(view->getViewportX());
    rect.top = static_cast<i32>(view->getViewportY());
    rect.right = static_cast<i32>(view->getViewportX() + view->getViewportWidth());
    rect.bottom = static_cast<i32>(view->getViewportY() + view->getViewportHeight());
    setupViewport(&rect);
    if (view->needsMatrixUpdate())
        view->computeInternalMatrix();
    m_worldViewProj.setWorld(Matrix44::Identity());
    m_worldViewProj.setView(view->getViewMatrix());
    m_worldViewProj.setProj(view->getProjMatrix());
    m_worldViewProj.mulProj(view->getClampCorrection());
    extractFrustumPlanes(m_worldViewProj.getWorldViewProj(), camera);
}

void GFXAdapter::extractFrustumPlanes(const Matrix44& m, Camera* camera)
{
    if (camera == nullptr)
        return;
    // Column j of m as (a, b, c, w).
    struct Source
    {
        f32 v[4];
    };
    auto column = [&m](u32 j) { return Source{{m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}}; };
    const Source c0 = column(0);
    const Source c1 = column(1);
    const Source c2 = column(2);
    const Source c3 = column(3);
    auto add = [](const Source& a, const Source& b, f32 sign) {
        return Source{{a.v[0] + sign * b.v[0], a.v[1] + sign * b.v[1], a.v[2] + sign * b.v[2], a.v[3] + sign * b.v[3]}};
    };
    auto toPlane = [](const Source& s, f32 g)
    {
        const f32 length = std::sqrt(s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2]);
        if (length == 0.0f)
            return Plane(Vec3d::Zero(), 0.0f);
        return Plane(Vec3d(g * s.v[0] / length, g * s.v[1] / length, g * s.v[2] / length), -g * s.v[3] / length);
    };

    FrustumDesc frustum;
    frustum.m_planes[FrustumDesc::Plane_Left] = toPlane(add(c3, c0, 1.0f), -1.0f);
    frustum.m_planes[FrustumDesc::Plane_Right] = toPlane(add(c0, c3, -1.0f), 1.0f);
    frustum.m_planes[FrustumDesc::Plane_Top] = toPlane(add(c1, c3, -1.0f), 1.0f);
    frustum.m_planes[FrustumDesc::Plane_Bottom] = toPlane(add(c3, c1, 1.0f), -1.0f);
    frustum.m_planes[FrustumDesc::Plane_Near] = toPlane(c2, -1.0f);
    // The near plane passes through the camera.
    Plane& nearPlane = frustum.m_planes[FrustumDesc::Plane_Near];
    nearPlane.m_dist = nearPlane.m_normal.dot(camera->getPosition());
    camera->setViewFrustum(frustum);

    FrustumDesc update = frustum;
    update.widenSides(camera->getUpdateMargin());
    camera->setUpdateFrustum(update);
    FrustumDesc loading = frustum;
    loading.widenSides(camera->getLoadingMargin());
    camera->setLoadingFrustum(loading);
}

void GFXAdapter::setOrthoView(f32 left, f32 right, f32 bottom, f32 top)
{
    m_worldViewProj.setWorld(Matrix44::Identity());
    m_worldViewProj.setView(Matrix44::Identity());
    m_worldViewProj.setProjOrtho(left, right, bottom, top, 1.0f, -1.0f);
}

void GFXAdapter::coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool fractions)
{
    out = Vec2d(0.0f, 0.0f);
    if (m_camera == nullptr)
        return;
    GFX_Viewport viewport;
    viewport.m_x = m_currentViewportRect.left;
    viewport.m_y = m_currentViewportRect.top;
    viewport.m_width = m_currentViewportRect.right - m_currentViewportRect.left;
    viewport.m_height = m_currentViewportRect.bottom - m_currentViewportRect.top;
    const Vec3d pixels = fractions ? Vec3d(screen.x * static_cast<f32>(m_screenWidth),
                                           screen.y * static_cast<f32>(m_screenHeight), depth)
                                   : Vec3d(screen.x, screen.y, depth);
    const Matrix44& inverse = m_worldViewProj.getViewProjInv();
    Vec3d nearPoint;
    Vec3d farPoint;
    vec3dUnProject(&nearPoint, &pixels, &viewport, &inverse);
    const Vec3d farPixels(pixels.x, pixels.y, 1.0f);
    vec3dUnProject(&farPoint, &farPixels, &viewport, &inverse);
    // The ray through the point, scaled to one unit of descent along -z.
    const Vec3d ray = farPoint - nearPoint;
    if (ray.z == 0.0f)
        return;
    out = Vec2d(ray.x / -ray.z, ray.y / -ray.z);
}

void GFXAdapter::setupViewport(const GFX_RECT* rect)
{
    if (rect != nullptr)
        m_currentViewportRect = *rect;
}

void GFXAdapter::vec3dProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m)
{
    const f32 x = in->x * m->m[0][0] + in->y * m->m[1][0] + in->z * m->m[2][0] + m->m[3][0];
    const f32 y = in->x * m->m[0][1] + in->y * m->m[1][1] + in->z * m->m[2][1] + m->m[3][1];
    const f32 z = in->x * m->m[0][2] + in->y * m->m[1][2] + in->z * m->m[2][2] + m->m[3][2];
    const f32 w = in->x * m->m[0][3] + in->y * m->m[1][3] + in->z * m->m[2][3] + m->m[3][3];
    const f32 k = w != 0.0f ? 1.0f / w : 0.0f;
    out->x = static_cast<f32>(viewport->m_x) + (k * x + 1.0f) * static_cast<f32>(viewport->m_width) * 0.5f;
    out->y = static_cast<f32>(viewport->m_y) + (1.0f - k * y) * static_cast<f32>(viewport->m_height) * 0.5f;
    out->z = viewport->m_minZ + k * z * (viewport->m_maxZ - viewport->m_minZ);
}

void GFXAdapter::vec3dUnProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m)
{
    f32 nx = 0.0f;
    f32 ny = 0.0f;
    if (viewport->m_width != 0 && viewport->m_height != 0)
    {
        nx = (in->x - static_cast<f32>(viewport->m_x)) * 2.0f / static_cast<f32>(viewport->m_width) - 1.0f;
        ny = 1.0f - (in->y - static_cast<f32>(viewport->m_y)) * 2.0f / static_cast<f32>(viewport->m_height);
    }
    const f32 range = viewport->m_maxZ - viewport->m_minZ;
    const f32 nz = range != 0.0f ? (in->z - viewport->m_minZ) / range : 0.0f;
    const f32 x = nx * m->m[0][0] + ny * m->m[1][0] + nz * m->m[2][0] + m->m[3][0];
    const f32 y = nx * m->m[0][1] + ny * m->m[1][1] + nz * m->m[2][1] + m->m[3][1];
    const f32 z = nx * m->m[0][2] + ny * m->m[1][2] + nz * m->m[2][2] + m->m[3][2];
    const f32 w = nx * m->m[0][3] + ny * m->m[1][3] + nz * m->m[2][3] + m->m[3][3];
    if (w == 0.0f)
    {
        *out = Vec3d(0.0f, 0.0f, 0.0f);
        return;
    }
    *out = Vec3d(x / w, y / w, z / w);
}

void GFXAdapter::beginDisplay(f32 dt)
{
    m_frameTime = dt;
    // The views' render parameters may set a clear colour during the frame.
    m_currentClearColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void GFXAdapter::endDisplay()
{
    for (View* view : View::m_views)
    {
        if (view->isActive() && view->getCamera() != nullptr)
            m_zlistManager.reset(view->getZListViewID());
    }
}

void GFXAdapter::preRenderViews(View&) {}
void GFXAdapter::beginViewportRendering(View&) {}
void GFXAdapter::endViewportRendering(View&) {}
void GFXAdapter::drawPrimitives(View&) {}
void GFXAdapter::drawAfterFX(View&) {}
void GFXAdapter::draw2DPrimitives(View&) {}

void GFXAdapter::setResolution(u32 width, u32 height, bool force)
{
    const bool changed = width != m_resolutionWidth || height != m_resolutionHeight;
    m_resolutionWidth = width;
    m_resolutionHeight = height;
    if (changed || force)
        resetDevice();
    m_viewport2D[0] = 0.0f;
    m_viewport2D[1] = 0.0f;
    m_viewport2D[2] = static_cast<f32>(width);
    m_viewport2D[3] = static_cast<f32>(height);
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenAABB = AABB(Vec2d(0.0f, 0.0f), Vec2d(static_cast<f32>(width), static_cast<f32>(height)));
    m_resolutionChanged = true;
}

void GFXAdapter::setClearColor(const Color& colour)
{
    m_currentClearColor = Color(colour.m_r, colour.m_g, colour.m_b, 0.0f);
}
} // namespace ZOR
