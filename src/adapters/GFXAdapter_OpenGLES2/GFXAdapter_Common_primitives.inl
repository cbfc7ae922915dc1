// Member definitions of GFXAdapter_Common: the primitive drawing helpers (meshes, quads, patches, splines, fluids,
// trails). Included by GFXAdapter_Common.cpp after GFXAdapter_Common.inl.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"

#include "core/log/Log.h"
#include "core/math/Spline.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FluidToDraw.h"
#include "engine/display/GFXAdapter_shaderBuffer.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/Primitives/QuadFrameBlendPrim.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/Texture.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
// Six vertices (two triangles) of the cell (u0, v0)-(u1, v1) of the quad
// c0..c3 (origin c0, axes c0 to c1 and c0 to c3), white, at depth 0, with the
// cell coordinates as texture coordinates.
inline void setupQuadVertices(VertexPCT* out, const Vec3d* corners, f32 u0, f32 v0, f32 u1, f32 v1, u32 colour)
{
    (void)colour;
    const Vec3d axisU = corners[1] - corners[0];
    const Vec3d axisV = corners[3] - corners[0];
    const f32 cells[6][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u0, v1}, {u1, v0}, {u1, v1}};
    for (u32 i = 0; i < 6; ++i)
    {
        const f32 u = cells[i][0];
        const f32 v = cells[i][1];
        Vec3d p = corners[0] + axisU * u + axisV * v;
        p.z = 0.0f;
        out[i].setData(p, Vec2d(u, v), 0xFFFFFFFFu);
    }
}

namespace GFXAdapterPrimitivesDetail
{
// Position and packed colour: the layout of vertex format 3.
struct VertexPC
{
    f32 x;
    f32 y;
    f32 z;
    u32 color;
};
static_assert(sizeof(VertexPC) == 16, "format 3 vertices are 16 bytes");

constexpr f32 AngleEpsilon = 0.00001f;

inline void setBlendMode(DrawCallContext& dc, u32 mode)
{
    dc.m_stateCache.m_blendMode = static_cast<GFX_BLENDMODE>(mode);
    dc.m_stateCache.m_setGroups |= DrawCallStateCache::Group_Blend;
}

// Translation to pos, after the rotations about x, y and z when any of them
// is not 0.
inline Matrix44 quadWorldMatrix(const Vec3d& pos, f32 ax, f32 ay, f32 az)
{
    Matrix44 world = Matrix44::Identity();
    if (std::fabs(ax) > AngleEpsilon || std::fabs(ay) > AngleEpsilon || std::fabs(az) > AngleEpsilon)
    {
        Matrix44 rx;
        Matrix44 ry;
        Matrix44 rz;
        rx.setRotationX(ax);
        ry.setRotationY(ay);
        rz.setRotationZ(az);
        Matrix44 rxy;
        rxy.mul44(rx, ry);
        world.mul44(rxy, rz);
    }
    world.setTranslation(pos);
    return world;
}

// A colour channel of 0..1 as a byte: 0 below 0, truncated, 255 above.
inline u32 channelByte(f32 v)
{
    const f32 scaled = std::max(0.0f, v * 256.0f);
    return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
}

inline u32 packColor(f32 r, f32 g, f32 b, f32 a)
{
    return channelByte(r) | (channelByte(g) << 8) | (channelByte(b) << 16) | (channelByte(a) << 24);
}

// How many registers of a list from data may be sent: at most 'room', with a
// log line when some are left out.
inline u32 boundListRegisters(const char* what, u32 count, u32 room)
{
    if (count <= room)
        return count;
    ZOR_LOG_ERROR("GFXAdapter: %s has %u registers, only %u fit; the rest is not drawn", what, count, room);
    return room;
}
} // namespace GFXAdapterPrimitivesDetail

template <class Platform>
u8 GFXAdapter_Common<Platform>::renderPCTVertexEntry(u32 entry) const
{
    return m_shaderIds.getGroup(ShaderGroup_RenderPCT).m_vertexEntries[entry];
}

template <class Platform>
u8 GFXAdapter_Common<Platform>::renderPCTPixelEntry(u32 entry) const
{
    return m_shaderIds.getGroup(ShaderGroup_RenderPCT).m_pixelEntries[entry];
}

template <class Platform>
u64 GFXAdapter_Common<Platform>::renderPCTDefine(u32 define) const
{
    return m_shaderIds.getGroup(ShaderGroup_RenderPCT).m_defines[define];
}

template <class Platform>
void GFXAdapter_Common<Platform>::restorePassState(DrawCallContext& dc)
{
    const RenderPassContext* pass =
        dc.m_primitiveContext != nullptr ? dc.m_primitiveContext->m_renderPassContext : nullptr;
    DrawCallStateCache defaultState;
    if (pass != nullptr)
        defaultState = pass->m_state;
    restoreDrawCallState(dc.m_stateCache, defaultState, false);
}

template <class Platform>
void GFXAdapter_Common<Platform>::bindPatchGrid(u32& w, u32& h)
{
    ZOR_IndexBuffer* indices = getPatchGridIndexBuffer(w, h);
    ZOR_VertexBuffer* vertices = getPatchGridVertexBuffer(w, h);
    if (indices != nullptr)
        setIndexBuffer(indices);
    if (vertices != nullptr)
        setVertexBuffer(vertices);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawMesh(const PrimitiveContext& pc, ZOR_Mesh& mesh)
{
    setMatrixTransform(mesh.m_2DTransform);
    resetShaderSelection();
    ZOR_VertexBuffer* buffer = mesh.m_vertexBuffer;
    if (buffer == nullptr)
        return;
    setVertexBuffer(buffer);
    const bool textured = (static_cast<u32>(buffer->m_vertexFormat) & VertexFormat_T) != 0;
    // The skinned shader reads its bones from the registers the extra block
    // would take, and reads no extra block.
    constexpr u32 BlendWeightsAndIndices = 0x30000u;
    const bool skinned = (static_cast<u32>(buffer->m_vertexFormat) & BlendWeightsAndIndices) == BlendWeightsAndIndices;
    const bool sendExtra = mesh.hasExtraRegisters() && !skinned;
    if (mesh.hasExtraRegisters() && skinned && !m_skinnedExtraRegistersLogged)
    {
        m_skinnedExtraRegistersLogged = true;
        ZOR_LOG_ERROR("GFXAdapter: a skinned mesh (vertex format 0x%x) carries extra vertex registers; they are not "
                      "sent, its bones keep registers %u on",
                      static_cast<u32>(buffer->m_vertexFormat), BoneFirstRegister);
    }
    const u8 maskedGroup = m_shaderIds.getGroup(ShaderGroup_MaskMaterials).m_key;
    // Indexed elements count their indices from their first vertex (a run
    // of a batched mesh starts further in the buffer); the others from the
    // buffer's start.
    u32 boundFirstVertex = 0;
    const auto bindFrom = [&](u32 firstVertex)
    {
        if (firstVertex == boundFirstVertex)
            return;
        static_cast<Platform*>(this)->setVertexBuffer(buffer, firstVertex);
        boundFirstVertex = firstVertex;
    };
    for (const ZOR_MeshElement& element : mesh.m_elements)
    {
        if (element.m_materialIndex >= mesh.m_materials.size())
        {
            ZOR_LOG_ERROR("GFXAdapter: mesh element uses material %u of %u", element.m_materialIndex,
                          mesh.m_materials.size());
            continue;
        }
        const GFX_MATERIAL& material = mesh.m_materials[element.m_materialIndex];
        if (textured && material.getTexture(TEXSET_ID_DIFFUSE) == nullptr)
            continue;
        DrawCallContext dc(&pc);
        if (!setGfxMaterial(dc, material))
            continue;
        const u32 kind = material.getMaterialType();
        m_shaderGroup = (kind == GFX_MATERIAL::MatType_Mask || kind == GFX_MATERIAL::MatType_MaskedTexture)
                            ? maskedGroup
                            : m_defaultShaderGroup;
        if (sendExtra)
            setVertexShaderConstantF(MeshExtraFirstRegister, mesh.getExtraRegisters(), MeshExtraRegisterCount);
        if (element.m_indexBuffer != nullptr && element.m_palettes != nullptr)
        {
            // One draw per run of triangles, each with its palette's bones.
            bindFrom(0);
            setIndexBuffer(element.m_indexBuffer);
            for (u32 p = 0; p < element.m_paletteCount; ++p)
            {
                const ZOR_MeshBonePalette& palette = element.m_palettes[p];
                setShaderBonePalette(palette.m_bones.data(), palette.m_bones.size());
                static_cast<Platform*>(this)->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, palette.m_count,
                                                                      element.m_startIndex + palette.m_startIndex);
            }
        }
        else if (element.m_indexBuffer != nullptr)
        {
            bindFrom(element.m_startVertex);
            setIndexBuffer(element.m_indexBuffer);
            static_cast<Platform*>(this)->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, element.m_count,
                                                                  element.m_startIndex);
        }
        else
        {
            bindFrom(0);
            DrawVertexBuffer(dc, GFX_TRIANGLE_LIST, element.m_startVertex, element.m_vertexCount);
        }
    }
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawScreenQuad(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z,
                                                 u32 color, bool noTexture)
{
    setDefaultGFXPrimitiveParam();
    drawScreenQuadC(dc, px, py, width, height, z, color, 0.0f, noTexture);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawScreenQuadC(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z,
                                                  u32 color, f32 offset, bool noTexture)
{
    using GFXAdapterPrimitivesDetail::VertexPC;
    setMatrixTransform(Matrix44::Identity());
    const f32 x0 = px - offset;
    const f32 x1 = px + width - offset;
    const f32 y0 = py + offset;
    const f32 y1 = py + height + offset;
    if (noTexture)
    {
        const VertexPC quad[4] = {{x0, y1, z, color}, {x0, y0, z, color}, {x1, y1, z, color}, {x1, y0, z, color}};
        setVertexFormat(VertexFormat_PC);
        DrawPrimitive(dc, GFX_TRIANGLE_STRIP, quad, 4);
        return;
    }
    VertexPCT quad[4];
    quad[0].setData(Vec3d(x0, y1, z), Vec2d(0.0f, 1.0f), color);
    quad[1].setData(Vec3d(x0, y0, z), Vec2d(0.0f, 0.0f), color);
    quad[2].setData(Vec3d(x1, y1, z), Vec2d(1.0f, 1.0f), color);
    quad[3].setData(Vec3d(x1, y0, z), Vec2d(1.0f, 0.0f), color);
    setVertexFormat(VertexFormat_PCT);
    DrawPrimitive(dc, GFX_TRIANGLE_STRIP, quad, 4);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawQuad2D(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z,
                                             f32 angle, const Vec2d& pivot, u32 color, const Texture* texture,
                                             const Vec2d* uvStart, const Vec2d* uvEnd)
{
    using GFXAdapterPrimitivesDetail::VertexPC;
    setMatrixTransform(Matrix44::Identity());
    GFXAdapterPrimitivesDetail::setBlendMode(dc, GFX_BLEND_ALPHA);
    resetShaderSelection();
    setGfxMatDefault(dc);
    const Vec2d uv0 = uvStart != nullptr ? *uvStart : Vec2d(0.0f, 0.0f);
    const Vec2d uv1 = uvEnd != nullptr ? *uvEnd : Vec2d(1.0f, 1.0f);

    f32 corners[4][2] = {{px, py}, {px, py + height}, {px + width, py}, {px + width, py + height}};
    if (angle != 0.0f)
    {
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        for (auto& corner : corners)
        {
            const f32 dx = corner[0] - pivot.x;
            const f32 dy = corner[1] - pivot.y;
            corner[0] = pivot.x + c * dx + s * dy;
            corner[1] = pivot.y - s * dx + c * dy;
        }
    }
    // The 2D space keeps its aspect: on a screen relatively taller than it,
    // y is flipped against the height the 2D width gives.
    const f32 screenW = static_cast<f32>(m_screenWidth);
    const f32 screenH = static_cast<f32>(m_screenHeight);
    const f32 w2D = m_viewport2D[2];
    const f32 h2D = m_viewport2D[3];
    f32 flipHeight = screenH;
    if (screenH * w2D > screenW * h2D && w2D != 0.0f)
        flipHeight = screenW * h2D / w2D;
    for (auto& corner : corners)
        corner[1] = flipHeight - corner[1];

    if (texture == nullptr)
    {
        VertexPC quad[4];
        for (u32 i = 0; i < 4; ++i)
            quad[i] = {corners[i][0], corners[i][1], z, color};
        setVertexFormat(VertexFormat_PC);
        DrawPrimitive(dc, GFX_TRIANGLE_STRIP, quad, 4);
        return;
    }
    const Vec2d uvs[4] = {Vec2d(uv0.x, uv0.y), Vec2d(uv0.x, uv1.y), Vec2d(uv1.x, uv0.y), Vec2d(uv1.x, uv1.y)};
    VertexPCT quad[4];
    for (u32 i = 0; i < 4; ++i)
        quad[i].setData(Vec3d(corners[i][0], corners[i][1], z), uvs[i], color);
    SetTexture(0, texture, true);
    setVertexFormat(VertexFormat_PCT);
    DrawPrimitive(dc, GFX_TRIANGLE_STRIP, quad, 4);
}

template <class Platform>
void GFXAdapter_Common<Platform>::draw3DQuad(DrawCallContext& dc, Quad3DPrim* quad)
{
    using GFXAdapterPrimitivesDetail::VertexPC;
    if (quad == nullptr)
        return;
    setMatrixTransform(
        GFXAdapterPrimitivesDetail::quadWorldMatrix(quad->m_pos, quad->m_angleX, quad->m_angleY, quad->m_angle));
    resetShaderSelection();
    const f32 hw = quad->m_size.x * 0.5f;
    const f32 hh = quad->m_size.y * 0.5f;
    const f32 corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    const u32 color = quad->m_color;
    if (quad->m_material != nullptr)
    {
        const Vec2d uvStart = quad->getUVStart();
        const Vec2d uvEnd = quad->getUVEnd();
        const f32 u0 = uvStart.x;
        const f32 v0 = uvStart.y;
        const f32 u1 = uvEnd.x;
        const f32 v1 = uvEnd.y;
        const Vec2d uvs[4] = {Vec2d(u0, v1), Vec2d(u1, v1), Vec2d(u0, v0), Vec2d(u1, v0)};
        VertexPCT vertices[4];
        for (u32 i = 0; i < 4; ++i)
            vertices[i].setData(Vec3d(corners[i][0], corners[i][1], 0.0f), uvs[i], color);
        setVertexFormat(VertexFormat_PCT);
        DrawPrimitive(dc, GFX_TRIANGLE_STRIP, vertices, 4);
        return;
    }
    VertexPC vertices[4];
    for (u32 i = 0; i < 4; ++i)
        vertices[i] = {corners[i][0], corners[i][1], 0.0f, color};
    GFXAdapterPrimitivesDetail::setBlendMode(dc, quad->m_blendMode);
    setVertexFormat(VertexFormat_PC);
    DrawPrimitive(dc, GFX_TRIANGLE_STRIP, vertices, 4);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawFrameBlendQuad(DrawCallContext& dc, QuadFrameBlendPrim* quad)
{
    using GFXAdapterPrimitivesDetail::VertexPC;
    if (quad == nullptr)
        return;
    setMatrixTransform(
        GFXAdapterPrimitivesDetail::quadWorldMatrix(quad->m_pos, quad->m_angleX, quad->m_angleY, quad->m_angle));
    resetShaderSelection();
    const f32 iw = quad->m_size.x * 0.5f;
    const f32 ih = quad->m_size.y * 0.5f;
    const f32 ow = quad->m_outerSize.x * 0.5f;
    const f32 oh = quad->m_outerSize.y * 0.5f;
    // Corner signs (x, y) and whether the vertex is on the outer rectangle.
    struct StripVertex
    {
        f32 sx;
        f32 sy;
        bool outer;
    };
    static constexpr StripVertex strip[14] = {{-1, -1, false}, {1, -1, false}, {-1, 1, false}, {1, 1, false},
                                              {-1, 1, true},   {1, 1, true},   {1, 1, true},   {1, 1, false},
                                              {1, -1, true},   {1, -1, false}, {-1, -1, true}, {-1, -1, false},
                                              {-1, 1, true},   {-1, 1, false}};
    const f32 u0 = quad->m_uvStart[0].x;
    const f32 v0 = quad->m_uvStart[0].y;
    const f32 u1 = quad->m_uvEnd[0].x;
    const f32 v1 = quad->m_uvEnd[0].y;
    if (quad->m_material != nullptr)
    {
        VertexPCT vertices[14];
        for (u32 i = 0; i < 14; ++i)
        {
            const StripVertex& s = strip[i];
            const f32 u = s.sx < 0.0f ? u0 : u1;
            const f32 v = s.sy > 0.0f ? v0 : v1;
            if (s.outer)
                vertices[i].setData(Vec3d(s.sx * ow, s.sy * oh, 0.0f), Vec2d(u, v), quad->m_outerColor);
            else
            {
                const f32 ru = ow != 0.0f ? iw * u / ow : 0.0f;
                const f32 rv = oh != 0.0f ? ih * v / oh : 0.0f;
                vertices[i].setData(Vec3d(s.sx * iw, s.sy * ih, 0.0f), Vec2d(ru, rv), quad->m_color);
            }
        }
        setVertexFormat(VertexFormat_PCT);
        DrawPrimitive(dc, GFX_TRIANGLE_STRIP, vertices, 14);
        return;
    }
    VertexPC vertices[14];
    for (u32 i = 0; i < 14; ++i)
    {
        const StripVertex& s = strip[i];
        vertices[i] = s.outer ? VertexPC{s.sx * ow, s.sy * oh, 0.0f, quad->m_outerColor}
                              : VertexPC{s.sx * iw, s.sy * ih, 0.0f, quad->m_color};
    }
    GFXAdapterPrimitivesDetail::setBlendMode(dc, quad->m_blendMode);
    setVertexFormat(VertexFormat_PC);
    DrawPrimitive(dc, GFX_TRIANGLE_STRIP, vertices, 14);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawTriangle(DrawCallContext& dc, const Vec2d& a, const Vec2d& b, const Vec2d& c,
                                               f32 r, f32 g, f32 bl, f32 alpha, f32 z)
{
    using GFXAdapterPrimitivesDetail::VertexPC;
    setDefaultGFXPrimitiveParam();
    const u32 color = GFXAdapterPrimitivesDetail::packColor(r, g, bl, alpha);
    const VertexPC vertices[3] = {{a.x, a.y, z, color}, {b.x, b.y, z, color}, {c.x, c.y, z, color}};
    resetShaderSelection();
    setGfxMatDefault(dc);
    setMatrixTransform(Matrix44::Identity());
    setVertexFormat(VertexFormat_PC);
    DrawPrimitive(dc, GFX_TRIANGLE_LIST, vertices, 3);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawTriangle(DrawCallContext& dc, const VertexPCT& a, const VertexPCT& b,
                                               const VertexPCT& c, const Texture* texture)
{
    setDefaultGFXPrimitiveParam();
    const VertexPCT vertices[3] = {a, b, c};
    setMatrixTransform(Matrix44::Identity());
    setVertexFormat(VertexFormat_PCT);
    GFXAdapterPrimitivesDetail::setBlendMode(dc, GFX_BLEND_ALPHA);
    SetTexture(0, texture, true);
    DrawPrimitive(dc, GFX_TRIANGLE_LIST, vertices, 3);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawViewFrame(View& view)
{
    Texture* texture = view.getFrameTexture();
    if (texture == nullptr)
        return;
    const i32* params = view.getFrameParams();
    const f32 marginLeft = static_cast<f32>(params[0]) * 0.01f;
    const f32 marginTop = static_cast<f32>(params[1]) * 0.01f;
    const f32 marginRight = static_cast<f32>(params[2]) * 0.01f;
    const f32 marginBottom = static_cast<f32>(params[3]) * 0.01f;
    const f32 borderLeft = static_cast<f32>(params[4]) * 0.01f;
    const f32 borderTop = static_cast<f32>(params[5]) * 0.01f;
    const f32 borderRight = static_cast<f32>(params[6]) * 0.01f;
    const f32 borderBottom = static_cast<f32>(params[7]) * 0.01f;

    const Vec3d a = view.getCorner(0);
    const Vec3d b = view.getCorner(1);
    const Vec3d c = view.getCorner(2);
    const Vec3d d = view.getCorner(3);
    Vec3d u = b - a;
    Vec3d v = c - b;
    const f32 l1 = u.normalize();
    const f32 l2 = v.normalize();
    Vec3d outer[4];
    outer[0] = a - u * (l1 * marginLeft) - v * (l2 * marginTop);
    outer[1] = b + u * (l1 * marginRight) - v * (l2 * marginTop);
    outer[2] = c + u * (l1 * marginRight) + v * (l2 * marginBottom);
    outer[3] = d - u * (l1 * marginLeft) + v * (l2 * marginBottom);

    const u32 width = view.getViewportWidth();
    const u32 height = view.getViewportHeight();
    GFX_RECT rect;
    rect.left = 0;
    rect.top = 0;
    rect.right = static_cast<i32>(width);
    rect.bottom = static_cast<i32>(height);
    setupViewport(&rect);
    m_viewport2D[2] = static_cast<f32>(width);
    m_viewport2D[3] = static_cast<f32>(height);
    init2DRender();
    const GFX_ZLIST_PASS_TYPE previousPass = getCurrentPass();
    setCurrentPass(GFX_ZLIST_PASS_2D);
    resetShaderSelection();

    RenderPassContext pass;
    pass.m_pass = GFX_ZLIST_PASS_2D;
    PrimitiveContext primitive(&pass, &m_defaultPrimitiveParam);
    DrawCallContext dc(&primitive);
    setGfxMatDefault(dc);
    dc.m_stateCache.m_depthTestEnable = false;
    dc.m_stateCache.m_depthWriteEnable = false;
    dc.m_stateCache.m_setGroups |= DrawCallStateCache::Group_Depth;
    SetTexture(0, texture, true);
    setVertexFormat(VertexFormat_PCT);

    const f32 viewHeight = static_cast<f32>(height);
    if (borderLeft + borderRight >= 0.9f || borderTop + borderBottom >= 0.9f)
    {
        VertexPCT quad[4];
        quad[0].setData(outer[3], Vec2d(0.0f, 1.0f), 0xFFFFFFFFu);
        quad[1].setData(outer[0], Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
        quad[2].setData(outer[2], Vec2d(1.0f, 1.0f), 0xFFFFFFFFu);
        quad[3].setData(outer[1], Vec2d(1.0f, 0.0f), 0xFFFFFFFFu);
        for (VertexPCT& vertex : quad)
        {
            vertex.m_pos.z = 0.0f;
            vertex.m_pos.y = viewHeight - vertex.m_pos.y;
        }
        DrawPrimitive(dc, GFX_TRIANGLE_STRIP, quad, 4);
    }
    else
    {
        const f32 l = borderLeft;
        const f32 t = borderTop;
        const f32 r = 1.0f - borderRight;
        const f32 bt = 1.0f - borderBottom;
        const f32 cells[8][4] = {{0, 0, l, t}, {r, 0, 1, t},  {0, bt, l, 1}, {r, bt, 1, 1},
                                 {l, 0, r, t}, {l, bt, r, 1}, {0, t, l, bt}, {r, t, 1, bt}};
        // Origin A', axes A' to B' and A' to D'.
        VertexPCT vertices[48];
        for (u32 i = 0; i < 8; ++i)
            setupQuadVertices(vertices + i * 6, outer, cells[i][0], cells[i][1], cells[i][2], cells[i][3], 0xFFFFFFFFu);
        for (VertexPCT& vertex : vertices)
            vertex.m_pos.y = viewHeight - vertex.m_pos.y;
        DrawPrimitive(dc, GFX_TRIANGLE_LIST, vertices, 48);
    }
    end2DRender();
    setCurrentPass(previousPass);
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareShaderPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv,
                                                     u32& vDiv)
{
    prepareShaderPatchTech(pc, transform, depth, hDiv, vDiv, renderPCTVertexEntry(RenderPCT_VS_default_PCT_Patch));
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareShaderBezierPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth,
                                                           u32& hDiv, u32& vDiv)
{
    prepareShaderPatchTech(pc, transform, depth, hDiv, vDiv,
                           renderPCTVertexEntry(RenderPCT_VS_default_PCT_BezierPatch));
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareShaderPatchTech(PrimitiveContext& pc, Matrix44* transform, f32 depth,
                                                         u32& hDiv, u32& vDiv, u8 vertexEntry)
{
    (void)pc;
    setMatrixTransform(transform != nullptr ? *transform : Matrix44::Identity());
    bindPatchGrid(hDiv, vDiv);
    m_shaderGroup = m_defaultShaderGroup;
    setVertexShaderEntry(vertexEntry, 0);
    setPixelShaderEntry(renderPCTPixelEntry(RenderPCT_PS_default), renderPCTDefine(RenderPCT_TEXTURE));
    for (f32& value : m_patchDepth)
        value = depth;
}

template <class Platform>
void GFXAdapter_Common<Platform>::shaderPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer,
                                                        const GFX_MATERIAL& material, u32 hDiv, u32 vDiv)
{
    if (buffer == nullptr || buffer->m_firstRegisterCount == 0 || !isCurrentPassMaterial(material))
        return;
    using GFXAdapterPrimitivesDetail::boundListRegisters;
    const u32 first = boundListRegisters("patch control points", buffer->m_firstRegisterCount,
                                         std::min(PrimitiveFirstListMax, GFXAdapter_shaderBuffer::ListRegisters));
    const u32 second = boundListRegisters("patch alphas", buffer->m_secondRegisterCount,
                                          std::min(PrimitiveSecondListMax, GFXAdapter_shaderBuffer::ListRegisters));
    const u32 patches = clampPatchGridDrawCount(first / 8);
    if (patches == 0)
        return;
    const f32 params[2][4] = {{m_patchDepth[0], m_patchDepth[1], m_patchDepth[2], m_patchDepth[3]},
                              {1.0f, 1.0f, 0.0f, 0.0f}};
    setVertexShaderConstantF(PrimitiveParamRegister, &params[0][0], 2);
    // The patch program holds m_patchesPerDraw patches (what the context's
    // vertex uniforms allow): a larger buffer is drawn in several draws, each
    // with its patches' registers from the lists' first register.
    const u32 step = std::max(m_patchesPerDraw, 1u);
    for (u32 start = 0; start < patches; start += step)
    {
        const u32 count = std::min(step, patches - start);
        setVertexShaderConstantF(PrimitiveFirstListRegister, buffer->m_first + start * 8 * 4, count * 8);
        const u32 alphas = second > start ? std::min(count, second - start) : 0;
        if (alphas != 0)
            setVertexShaderConstantF(PrimitiveSecondListRegister, buffer->m_second + start * 4, alphas);
        static_cast<Platform*>(this)->setCurrentVertexCount(count * (hDiv + 1) * (vDiv + 1));
        static_cast<Platform*>(this)->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, hDiv * vDiv * count * 6, 0);
    }
}

template <class Platform>
void GFXAdapter_Common<Platform>::shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer,
                                                              const GFX_MATERIAL& material, u32 hDiv, u32 vDiv,
                                                              bool closed, u32* perPatchDivisions)
{
    if (buffer == nullptr || buffer->m_firstRegisterCount == 0 || !isCurrentPassMaterial(material))
        return;
    using GFXAdapterPrimitivesDetail::boundListRegisters;
    const u32 first = boundListRegisters("Bezier patch geometry", buffer->m_firstRegisterCount,
                                         std::min(PrimitiveFirstListMax, GFXAdapter_shaderBuffer::ListRegisters));
    const u32 second = boundListRegisters("Bezier patch colours", buffer->m_secondRegisterCount,
                                          std::min(PrimitiveSecondListMax, GFXAdapter_shaderBuffer::ListRegisters));
    // Five geometry and two colour registers per patch: only patches whose
    // data was sent whole are drawn.
    const u32 asked = buffer->m_secondRegisterCount / 2;
    u32 patches = std::min(second / 2, first / 5);
    if (patches < asked)
        ZOR_LOG_ERROR("GFXAdapter: Bezier patch buffer of %u patches drawn with %u", asked, patches);
    if (perPatchDivisions == nullptr)
        patches = clampPatchGridDrawCount(patches);
    if (patches == 0)
        return;
    setVertexShaderConstantF(PrimitiveParamRegister, m_patchDepth, 1);
    const f32 closedValue = closed ? 1.0f : 0.0f;
    Platform* platform = static_cast<Platform*>(this);
    // The Bezier program holds m_bezierPatchesPerDraw patches (what the
    // context's vertex uniforms allow): the patches from `start` go to the
    // lists' first registers, as many as it holds.
    const u32 step = std::max(m_bezierPatchesPerDraw, 1u);
    const auto sendFrom = [&](u32 start)
    {
        const u32 count = std::min(step, patches - start);
        setVertexShaderConstantF(PrimitiveFirstListRegister, buffer->m_first + start * 5 * 4, count * 5);
        setVertexShaderConstantF(PrimitiveSecondListRegister, buffer->m_second + start * 2 * 4, count * 2);
        return count;
    };
    if (perPatchDivisions == nullptr)
    {
        const f32 param[4] = {1.0f, closedValue, 0.0f, 0.0f};
        setVertexShaderConstantF(PrimitiveParamRegister + 1, param, 1);
        for (u32 start = 0; start < patches; start += step)
        {
            const u32 count = sendFrom(start);
            platform->setCurrentVertexCount((hDiv + 1) * (vDiv + 1) * count);
            platform->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, hDiv * vDiv * count * 6, 0);
        }
        return;
    }
    // One draw per patch, each on the first grid patch with its own number of
    // rows (register 23 scales the rows to the whole patch and names it). The
    // first start decides for all; each later one only re-sends what changed.
    for (u32 i = 0; i < patches; ++i)
    {
        if (i % step == 0)
            sendFrom(i);
        const u32 divisions = std::min(std::max(perPatchDivisions[i], 1u), vDiv);
        const f32 param[4] = {static_cast<f32>(vDiv) / static_cast<f32>(divisions), closedValue,
                              static_cast<f32>(i % step), 0.0f};
        setVertexShaderConstantF(PrimitiveParamRegister + 1, param, 1);
        platform->setCurrentVertexCount((hDiv + 1) * (divisions + 1));
        if (!platform->beginDrawCall(dc))
        {
            if (i == 0)
                return;
            break;
        }
        platform->SetDrawIndexedVertexBufferCommand(GFX_TRIANGLE_LIST, hDiv * 6 * divisions, 0);
    }
    restorePassState(dc);
}

template <class Platform>
u32 GFXAdapter_Common<Platform>::buildSplineBatches(const Spline& spline, vector<f32>& out, vector<u32>& batchSizes)
{
    out.clear();
    batchSizes.clear();
    const u32 count = spline.GetNumPoints();
    if (count < 2)
        return 0;
    // The sequence drawn: the first and the last point doubled, so that the
    // ribbon reaches both ends. Each batch is drawn between its second and
    // its last-but-one point; the next batch starts three points before the
    // end of the previous one, so every segment is drawn once.
    const u32 sequenceLength = count + 2;
    auto pointOf = [&](u32 s) -> const Spline::SplinePoint&
    {
        const u32 index = s == 0 ? 0 : (s >= count + 1 ? count - 1 : s - 1);
        return spline.GetPointAt(index);
    };
    u32 start = 0;
    for (;;)
    {
        const u32 end = std::min(start + SplineBatchPoints, sequenceLength);
        for (u32 s = start; s < end; ++s)
        {
            const Spline::SplinePoint& point = pointOf(s);
            // The point's parameter, stored as -1 - parameter for a point
            // flagged as a step.
            const f32 parameter = point.m_time;
            const bool flagged = point.m_interpolation == Spline::interp_constant;
            out.push_back(point.m_point.x);
            out.push_back(point.m_point.y);
            out.push_back(point.m_point.z);
            out.push_back(flagged ? -1.0f - parameter : parameter);
        }
        batchSizes.push_back(end - start);
        if (end == sequenceLength)
            break;
        start = end - 3;
    }
    return batchSizes.size();
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawSpline(PrimitiveContext& pc, Matrix44* transform, Texture* texture,
                                             const Spline* spline, f32 width)
{
    if (spline == nullptr || spline->GetNumPoints() < 2)
        return;
    DrawCallContext dc(&pc);
    resetShaderSelection();
    if (!setGfxMatDefault(dc))
        return;
    SetTexture(0, texture, false);
    setMatrixTransform(transform != nullptr ? *transform : Matrix44::Identity());
    u32 gridW = 128;
    u32 gridH = 4;
    bindPatchGrid(gridW, gridH);

    vector<f32> registers;
    vector<u32> batchSizes;
    const u32 batches = buildSplineBatches(*spline, registers, batchSizes);
    const u8 entry = renderPCTVertexEntry(RenderPCT_VS_spline_PCT);
    u32 offset = 0;
    for (u32 b = 0; b < batches; ++b)
    {
        const u32 size = batchSizes[b];
        setVertexShaderEntry(entry, 0);
        setGlobalColor(getCurrentGlobalColor());
        setVertexShaderConstantF(PrimitiveFirstListRegister, registers.data() + offset * 4, size);
        const f32 param[4] = {static_cast<f32>(size), width, 0.0f, 0.0f};
        setVertexShaderConstantF(PrimitiveParamRegister, param, 1);
        static_cast<Platform*>(this)->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, gridW * gridH * 6, 0);
        offset += size;
    }
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawFluid(PrimitiveContext& pc, const FluidToDraw& fluid, u32 variant)
{
    vector<FluidToDraw> one;
    one.push_back(fluid);
    drawFluid(pc, one, variant);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawFluid(PrimitiveContext& pc, const vector<FluidToDraw>& fluids, u32 variant)
{
    if (fluids.size() == 0 || fluids[0].m_material == nullptr)
        return;
    DrawCallContext dc(&pc);
    if (!setGfxMaterial(dc, *fluids[0].m_material))
        return;
    u32 gridW = 4;
    u32 gridH = 128;
    bindPatchGrid(gridW, gridH);
    m_shaderGroup = m_defaultShaderGroup;
    // Variant: the levels' side; faces (non-zero) stand across the depth.
    setVertexShaderEntry(renderPCTVertexEntry(variant != 0 ? RenderPCT_VS_fluid2_PCT : RenderPCT_VS_fluid_PCT), 0);
    setPixelShaderEntry(renderPCTPixelEntry(RenderPCT_PS_default), renderPCTDefine(RenderPCT_TEXTURE));
    setGlobalColor(getCurrentGlobalColor());
    // The draw-call state is applied once for the batch; each record then
    // sends its matrix and registers and draws.
    bool begun = false;
    Platform* platform = static_cast<Platform*>(this);
    for (u32 i = 0; i < fluids.size(); ++i)
    {
        const FluidToDraw& fluid = fluids[i];
        // One grid row per segment: at most the grid's 128 rows and the
        // record's 65 sample groups.
        const u32 samples = std::min(fluid.m_sampleCount, 2 * FluidToDraw::SampleGroupMax - 1);
        if (samples != fluid.m_sampleCount)
            ZOR_LOG_ERROR("GFXAdapter: fluid of %u samples drawn with %u", fluid.m_sampleCount, samples);
        if (samples < 2)
            continue;
        const u32 groups = std::min((samples + 1) / 2, FluidToDraw::SampleGroupMax);
        setMatrixTransform(fluid.m_world);
        if (!begun)
        {
            if (!GFXAdapter_Common::beginDrawCall(dc))
                return;
            begun = true;
        }
        else
        {
            GFXAdapterCommonDetail::writeMatrixColumns(m_worldViewProj.getWorldViewProj(),
                                                       &m_vertexBlock[VReg_WorldViewProj], 4);
            GFXAdapterCommonDetail::writeMatrixColumns(m_worldViewProj.getWorld(), &m_vertexBlock[VReg_World], 4);
            setVertexShaderConstantF(0, m_vertexBlock[0], VertexBlockRegisters);
        }
        // Register 22 holds the grid's 128 rows, 23 the segment count and the
        // skews, 24 and 25 the corner texture coordinates.
        const f32 params[4][4] = {{128.0f, 128.0f, 128.0f, 128.0f},
                                  {static_cast<f32>(samples - 1), fluid.m_startSkew, fluid.m_endSkew, 0.0f},
                                  {fluid.m_uvs[0].x, fluid.m_uvs[0].y, fluid.m_uvs[1].x, fluid.m_uvs[1].y},
                                  {fluid.m_uvs[2].x, fluid.m_uvs[2].y, fluid.m_uvs[3].x, fluid.m_uvs[3].y}};
        setVertexShaderConstantF(PrimitiveParamRegister, &params[0][0], 4);
        setVertexShaderConstantF(PrimitiveFirstListRegister, &fluid.m_sampleGroups[0][0], groups);
        setVertexShaderConstantF(PrimitiveSecondListRegister, &fluid.m_colors[0][0], FluidToDraw::ColorCount);
        if (!platform->flushCurrentProgram())
            break;
        platform->SetDrawIndexedVertexBufferCommand(GFX_TRIANGLE_LIST, (samples - 1) * gridW * 6, 0);
    }
    if (begun)
        restorePassState(dc);
}

template <class Platform>
void GFXAdapter_Common<Platform>::drawTrail3D(PrimitiveContext& pc, const GFX_MATERIAL* material, Color color,
                                              const SafeArray<Vec3d>& points, f32 startAlpha, f32 endAlpha, f32 shading)
{
    if (points.size() < 3 || material == nullptr)
        return;
    DrawCallContext dc(&pc);
    if (!setGfxMaterial(dc, *material))
        return;
    resetShaderSelection();
    setMatrixTransform(Matrix44::Identity());
    u32 gridW = 4;
    u32 gridH = 128;
    bindPatchGrid(gridW, gridH);

    // Points come in pairs, one per cross-section. An odd last point gets
    // itself as its partner; the draw below leaves that last pair out.
    const u32 used = std::min(points.size(), TrailMaxPoints);
    if (points.size() > TrailMaxPoints)
        ZOR_LOG_WARNING("GFXAdapter: trail of %u points drawn with the first %u", points.size(), TrailMaxPoints);
    const u32 pairs = (used + 1) / 2;
    f32 pairRegisters[TrailMaxPoints / 2][4];
    f32 depthRegisters[TrailMaxPoints / 8][4] = {};
    for (u32 k = 0; k < pairs; ++k)
    {
        const Vec3d& p0 = points[2 * k];
        const Vec3d& p1 = 2 * k + 1 < used ? points[2 * k + 1] : p0;
        pairRegisters[k][0] = p0.x;
        pairRegisters[k][1] = p0.y;
        pairRegisters[k][2] = p1.x;
        pairRegisters[k][3] = p1.y;
        depthRegisters[k / 4][k % 4] = p0.z;
    }
    setVertexShaderConstantF(PrimitiveFirstListRegister, &pairRegisters[0][0], pairs);
    setVertexShaderConstantF(PrimitiveSecondListRegister, &depthRegisters[0][0], (pairs + 3) / 4);
    setGlobalColor(color);
    const u32 segments = pairs < 2 ? pairs : pairs - 1;
    const f32 params[2][4] = {{startAlpha, endAlpha, 0.0f, 0.0f},
                              {static_cast<f32>(gridW), static_cast<f32>(segments), shading, 0.0f}};
    setVertexShaderConstantF(PrimitiveParamRegister, &params[0][0], 2);
    setVertexShaderEntry(renderPCTVertexEntry(RenderPCT_VS_trail_PCT), 0);
    setPixelShaderEntry(renderPCTPixelEntry(RenderPCT_PS_default), renderPCTDefine(RenderPCT_TEXTURE));
    // Each segment takes gridH x 6 indices, gridH / gridW rows of the grid
    // counted on across its patches; only whole pairs are drawn.
    static_cast<Platform*>(this)->DrawIndexedVertexBuffer(dc, GFX_TRIANGLE_LIST, ((used / 2) * 6 - 6) * gridH, 0);
}
} // namespace ZOR
