#include "engine/display/FontText.h"

#include "core/math/DataBounds.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FontEffect.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/Texture.h"
#include "engine/display/WorldViewProj.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
const vector<VertexPCB2T> NoVertices;

VertexPCB2T vertex(const Vec3d& p, u32 color, f32 u, f32 v, f32 cornerU, f32 cornerV)
{
    return VertexPCB2T{p.x, p.y, p.z, color, 0.0f, u, v, cornerU, cornerV};
}

const Texture* loadedTexture(const FontTemplate* font, u32 page)
{
    const Resource* resource = font->getPageTexture(page).getResource();
    if (resource == nullptr || resource->getType() != Resource::ResourceType_Texture)
        return nullptr;
    const Texture* texture = static_cast<const Texture*>(resource);
    return texture->getPlatformTexture() != nullptr ? texture : nullptr;
}
} // namespace

FontText::FontText(const FontText& other) : GFXPrimitive(other)
{
    copySettings(other);
}

FontText& FontText::operator=(const FontText& other)
{
    if (this != &other)
    {
        GFXPrimitive::operator=(other);
        freeMesh();
        copySettings(other);
    }
    return *this;
}

void FontText::copySettings(const FontText& other)
{
    m_size = other.m_size;
    m_color = other.m_color;
    m_shadowOffset = other.m_shadowOffset;
    m_shadowColor = other.m_shadowColor;
    m_screenSpace = other.m_screenSpace;
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_scroll = other.m_scroll;
    m_angle = other.m_angle;
    m_fontShaderEnabled = other.m_fontShaderEnabled;
    m_fontShaderParamA = other.m_fontShaderParamA;
    m_fontShaderParamB = other.m_fontShaderParamB;
    m_fontShaderColor = other.m_fontShaderColor;
    m_areaSize = other.m_areaSize;
    m_clipBox = other.m_clipBox;
    m_viewMask = other.m_viewMask;
    m_text = other.m_text;
    m_font = other.m_font;
    m_localPivot = other.m_localPivot;
    m_advanceChar = other.m_advanceChar;
    m_advanceCharMin = other.m_advanceCharMin;
    m_advanceCharMax = other.m_advanceCharMax;
    m_charSpacing = other.m_charSpacing;
    m_effectChain = other.m_effectChain;
    // Buffers are never shared: the copy builds its own.
    m_dirty = true;
}

FontText::~FontText()
{
    freeMesh();
}

void FontText::setText(const String8& text)
{
    if (text.getLen() == m_text.getLen() && std::memcmp(text.cStr(), m_text.cStr(), text.getLen()) == 0)
        return;
    m_text = text;
    m_dirty = true;
}

void FontText::appendText(const String8& text)
{
    if (text.isEmpty())
        return;
    m_text += text;
    m_dirty = true;
}

void FontText::setFontTemplate(const FontTemplate* font)
{
    if (font != m_font)
    {
        m_font = font;
        m_dirty = true;
    }
}

void FontText::setLocalPivot(const Vec2d& pivot)
{
    if (pivot.x != m_localPivot.x || pivot.y != m_localPivot.y)
    {
        m_localPivot = pivot;
        m_dirty = true;
    }
}

void FontText::setCharSpacing(f32 spacing)
{
    if (spacing != m_charSpacing)
    {
        m_charSpacing = spacing;
        m_dirty = true;
    }
}

void FontText::setAdvanceCharSize(i8 c)
{
    if (c != m_advanceChar)
    {
        m_advanceChar = c;
        m_dirty = true;
    }
}

void FontText::setAdvanceCharMin(i8 c)
{
    if (c != m_advanceCharMin)
    {
        m_advanceCharMin = c;
        m_dirty = true;
    }
}

void FontText::setAdvanceCharMax(i8 c)
{
    if (c != m_advanceCharMax)
    {
        m_advanceCharMax = c;
        m_dirty = true;
    }
}

void FontText::setSize(f32 size)
{
    if (size != m_size)
    {
        m_size = size;
        m_dirty = true;
    }
}

u32 FontText::getPageBufferCount() const
{
    u32 count = 0;
    for (const PageMesh& mesh : m_meshes)
        count += mesh.vertices.empty() ? 0u : 1u;
    return count;
}

u32 FontText::getPageVertexCount(u32 page) const
{
    return page < m_meshes.size() ? m_meshes[page].vertices.size() : 0u;
}

const vector<VertexPCB2T>& FontText::getPageVertices(u32 page) const
{
    return page < m_meshes.size() ? m_meshes[page].vertices : NoVertices;
}

void FontText::freeMesh()
{
    for (PageMesh& mesh : m_meshes)
    {
        if (mesh.buffer != nullptr && m_bufferAdapter != nullptr)
            m_bufferAdapter->removeVertexBuffer(mesh.buffer);
        mesh.buffer = nullptr;
    }
    m_meshes.clear();
}

bool FontText::hasShadow() const
{
    return std::fabs(m_shadowOffset.x) > 0.00001f || std::fabs(m_shadowOffset.y) > 0.00001f;
}

void FontText::computeMeshByPage(GFXAdapter* adapter)
{
    // Finished effects leave the head of the chain.
    while (m_effectChain != nullptr && (m_effectChain->effect == nullptr || m_effectChain->effect->m_isFinished))
        m_effectChain = m_effectChain->next;
    if (!m_dirty && m_effectChain == nullptr)
        return;
    m_dirty = false;
    freeMesh();
    if (m_font == nullptr || m_text.isEmpty())
        return;

    const FontTemplate& font = *m_font;
    const f32 s = font.getScale(m_size);
    const u32 pageCount = font.m_pages.size();
    const char* text = m_text.cStr();
    const u32 length = m_text.getLen();

    vector<u32> perPage;
    perPage.resize(pageCount, 0u);
    u32 total = 0;
    for (u32 pos = 0; pos < length;)
    {
        const FontTemplate::Char* c =
            font.getCharDesc(static_cast<i32>(FontTemplate::nextCodePoint(text, length, pos)));
        if (c != nullptr && c->page >= 0 && static_cast<u32>(c->page) < pageCount)
        {
            ++perPage[static_cast<u32>(c->page)];
            ++total;
        }
    }
    if (total == 0)
        return;
    m_meshes.resize(pageCount);
    for (u32 p = 0; p < pageCount; ++p)
        m_meshes[p].vertices.reserve(perPage[p] * VerticesPerChar);

    const f32 penStartX = -m_localPivot.x;
    const f32 refY = (m_screenSpace ? m_localPivot.y : -m_localPivot.y) +
                     static_cast<f32>(font.m_info.size + font.m_common.lineHeight) * 0.5f * s;
    f32 fixed = 0.0f;
    if (m_advanceChar != 0)
        if (const FontTemplate::Char* c = font.getCharDesc(m_advanceChar))
            fixed = s * static_cast<f32>(c->xadvance);
    const f32 texW = static_cast<f32>(font.m_common.scaleW);
    const f32 texH = static_cast<f32>(font.m_common.scaleH);
    const f32 outline = static_cast<f32>(font.m_info.outline);

    f32 penX = penStartX;
    for (u32 pos = 0; pos < length;)
    {
        const i32 code = static_cast<i32>(FontTemplate::nextCodePoint(text, length, pos));
        const FontTemplate::Char* c = font.getCharDesc(code);
        if (c == nullptr || c->page < 0 || static_cast<u32>(c->page) >= pageCount)
            continue;
        f32 x0 = penX + s * static_cast<f32>(c->xoffset);
        f32 advance = s * static_cast<f32>(c->xadvance);
        if (fixed != 0.0f && code >= m_advanceCharMin && (m_advanceCharMax == 0 || code <= m_advanceCharMax))
        {
            x0 += std::max((fixed - advance) * 0.5f, 0.0f);
            advance = fixed;
        }
        const f32 top = refY - s * static_cast<f32>(c->yoffset);
        const f32 bottom = top - s * static_cast<f32>(c->height);
        const f32 right = x0 + s * static_cast<f32>(c->width);
        Vec3d tl(x0, top, 0.0f);
        Vec3d tr(right, top, 0.0f);
        Vec3d br(right, bottom, 0.0f);
        Vec3d bl(x0, bottom, 0.0f);
        const f32 u0 = (static_cast<f32>(c->x) + 0.5f) / texW;
        const f32 v0 = (static_cast<f32>(c->y) + 0.5f) / texH;
        const f32 u1 = u0 + static_cast<f32>(c->width) / texW;
        const f32 v1 = v0 + static_cast<f32>(c->height) / texH;
        u32 color = 0xFFFFFFFFu;
        if (m_effectChain != nullptr)
        {
            const f32 seed = refY + penX + s * static_cast<f32>(c->width) + s * static_cast<f32>(c->height);
            u32 bits = 0;
            std::memcpy(&bits, &seed, sizeof bits);
            const f32 r = static_cast<f32>((static_cast<u32>(code) | bits) & 255u) / 255.0f;
            for (const FontEffectChain* link = m_effectChain; link != nullptr; link = link->next)
                if (link->effect != nullptr)
                    link->effect->apply(tl, tr, br, bl, color, r, m_areaSize);
        }
        vector<VertexPCB2T>& out = m_meshes[static_cast<u32>(c->page)].vertices;
        out.push_back(vertex(tl, color, u0, v0, 0.0f, 0.0f));
        out.push_back(vertex(tr, color, u1, v0, 1.0f, 0.0f));
        out.push_back(vertex(br, color, u1, v1, 1.0f, 1.0f));
        out.push_back(vertex(bl, color, u0, v1, 0.0f, 1.0f));
        out.push_back(vertex(tl, color, u0, v0, 0.0f, 0.0f));
        out.push_back(vertex(br, color, u1, v1, 1.0f, 1.0f));
        penX += s * m_charSpacing + advance + s * outline;
    }

    // Static effects are baked: the quads stay until the text changes.
    bool allStatic = true;
    for (const FontEffectChain* link = m_effectChain; link != nullptr; link = link->next)
        allStatic = allStatic && link->effect != nullptr && link->effect->isStatic();
    if (allStatic)
        m_effectChain = nullptr;

    if (adapter == nullptr)
        return;
    m_bufferAdapter = adapter;
    for (PageMesh& mesh : m_meshes)
    {
        if (mesh.vertices.empty())
            continue;
        mesh.buffer = adapter->createVertexBuffer(mesh.vertices.size(), static_cast<i32>(VertexFormat),
                                                  sizeof(VertexPCB2T), true, VB_T_NONE);
        if (mesh.buffer == nullptr)
            continue;
        void* mapped = nullptr;
        mesh.buffer->Lock(&mapped);
        if (mapped != nullptr)
            std::memcpy(mapped, mesh.vertices.data(), mesh.vertices.size() * sizeof(VertexPCB2T));
        mesh.buffer->Unlock();
    }
}

void FontText::computeFinalMatrix(Matrix44& out) const
{
    out.setRotationZ(m_angle);
    out.setRow(0, out.m[0][0] * m_scale.x, out.m[0][1] * m_scale.x, out.m[0][2] * m_scale.x, 0.0f);
    out.setRow(1, out.m[1][0] * m_scale.y, out.m[1][1] * m_scale.y, out.m[1][2] * m_scale.y, 0.0f);
    Vec3d t = m_position + m_scroll;
    if (m_screenSpace)
        t.z = 0.0f;
    out.setTranslation(t);
}

void FontText::setupScissor(GFXAdapter* adapter, const Vec2d& shift)
{
    if (clipBoxEmpty() || adapter == nullptr)
        return;
    GFX_Viewport viewport;
    adapter->getViewport(viewport);
    const f32 z = m_screenSpace ? 0.0f : m_position.z;
    const Vec2d corners[4] = {m_clipBox.m_min, Vec2d(m_clipBox.m_max.x, m_clipBox.m_min.y), m_clipBox.m_max,
                              Vec2d(m_clipBox.m_min.x, m_clipBox.m_max.y)};
    i32 left = 0x7FFFFFFF, top = 0x7FFFFFFF, right = -0x7FFFFFFF, bottom = -0x7FFFFFFF;
    const f32 screenHeight = static_cast<f32>(adapter->getScreenHeight());
    for (const Vec2d& corner : corners)
    {
        Vec3d projected;
        adapter->compute3DTo2D(Vec3d(corner.x, corner.y, z), projected);
        // The clip box and the shift come from data: a corner beyond the
        // integers is held at their end (then clamped to the viewport).
        const i32 x = Math::checkedFloatToInt<i32>(projected.x + shift.x);
        const i32 y =
            Math::checkedFloatToInt<i32>(shift.y + (m_screenSpace ? screenHeight - projected.y : projected.y));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    GFX_RECT rect;
    rect.left = std::max(left, viewport.m_x);
    rect.top = std::max(top, viewport.m_y);
    rect.right = std::min(right, viewport.m_x + viewport.m_width);
    rect.bottom = std::min(bottom, viewport.m_y + viewport.m_height);
    adapter->setScissorRect(&rect);
}

void FontText::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                          f32 absDepthDelta)
{
    if (adapter == nullptr)
        return;
    computeMeshByPage(adapter);
    drawMesh(pass, adapter, depthDelta, depth, absDepthDelta);
}

void FontText::drawMesh(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                        f32 absDepthDelta)
{
    if (m_font == nullptr || m_meshes.empty())
        return;
    const f32 s = m_font->getScale(m_size);
    const f32 k = s * 3.0f * static_cast<f32>(m_font->m_common.lineHeight) / 150.0f;
    PrimitiveContext primitive(&pass, &getCommonParam(), depthDelta, depth, absDepthDelta);
    DrawCallContext drawCall(&primitive);
    drawCall.m_stateCache = pass.m_state;
    drawCall.m_stateCache.m_blendMode = GFX_BLEND_ALPHA;
    drawCall.m_stateCache.m_depthWriteEnable = false;

    Matrix44 final;
    computeFinalMatrix(final);
    if (m_screenSpace)
    {
        Vec3d t = final.getTranslation();
        t.y = pass.m_viewport[1] - t.y;
        final.setTranslation(t);
    }
    GFX_Vector4 params;
    if (m_fontShaderEnabled)
    {
        // A parameter that would divide by zero hands the shader 0, not an
        // infinity that would poison every pixel of the text.
        const f32 b = m_fontShaderParamB;
        params.m_x = m_fontShaderParamA != 0.0f ? 1.0f / m_fontShaderParamA : 0.0f;
        params.m_y = b != 0.0f ? 1.0f / b : 0.0f;
        params.m_z = b != 1.0f ? 1.0f / (1.0f - b) : 0.0f;
    }
    for (u32 page = 0; page < m_meshes.size(); ++page)
    {
        PageMesh& mesh = m_meshes[page];
        if (mesh.buffer == nullptr || mesh.vertices.empty())
            continue;
        const Texture* texture = loadedTexture(m_font, page);
        if (texture == nullptr)
            continue;
        if (!adapter->setGfxMatDefault(drawCall))
            continue;
        adapter->SetTexture(0, texture, true);
        const u32 count = mesh.vertices.size();
        if (hasShadow())
        {
            setupScissor(adapter, m_shadowOffset);
            Matrix44 shift = Matrix44::Identity();
            shift.setTranslation(Vec3d(k * m_shadowOffset.x, -k * m_shadowOffset.y, 0.0f));
            Matrix44 shadowMatrix;
            shadowMatrix.mul44(shift, final);
            adapter->setMatrixTransform(shadowMatrix);
            adapter->setShaderForFont(false, false, params, m_fontShaderColor);
            Color shadow = m_shadowColor;
            shadow.m_a *= m_color.m_a;
            adapter->setGlobalColor(shadow);
            adapter->setVertexBuffer(mesh.buffer);
            adapter->DrawVertexBuffer(drawCall, GFX_TRIANGLE_LIST, 0, count);
        }
        setupScissor(adapter, Vec2d(0.0f, 0.0f));
        adapter->setShaderForFont(false, m_fontShaderEnabled, params, m_fontShaderColor);
        adapter->setGlobalColor(m_color);
        adapter->setMatrixTransform(final);
        adapter->setVertexBuffer(mesh.buffer);
        adapter->DrawVertexBuffer(drawCall, GFX_TRIANGLE_LIST, 0, count);
    }
    if (!clipBoxEmpty())
        adapter->setScissorRect(nullptr);
}
} // namespace ZOR
