// The adapter's per-primitive helpers: primitive parameters and global
// overrides, the material distance fade, the rotated sub-view viewports and
// the asynchronous screenshot.

#include <cmath>
#include <limits>

#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AsyncScreenshot.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
// Override weights at or above the first replace the value; at or below the
// second leave it.
constexpr f32 OverrideFullWeight = 0.98f;
constexpr f32 OverrideNoWeight = 0.02f;
// Depth of the rotated sub-view geometry (in front of everything).
constexpr f32 ViewportMaskDepth = -1.0f;
// An axis-aligned top edge has a unit direction component beyond this.
constexpr f32 AxisAlignedLimit = 0.99999f;

u32 currentFrame()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
}

// (1 - w) x a + w x b for red, green and blue by the override weight w.
void blendRGB(const Color& param, const Color& overrideColor, f32 weight, Color& out)
{
    if (weight >= OverrideFullWeight)
    {
        out.m_r = overrideColor.m_r;
        out.m_g = overrideColor.m_g;
        out.m_b = overrideColor.m_b;
    }
    else if (weight <= OverrideNoWeight)
    {
        out.m_r = param.m_r;
        out.m_g = param.m_g;
        out.m_b = param.m_b;
    }
    else
    {
        out.m_r = (1.0f - weight) * param.m_r + weight * overrideColor.m_r;
        out.m_g = (1.0f - weight) * param.m_g + weight * overrideColor.m_g;
        out.m_b = (1.0f - weight) * param.m_b + weight * overrideColor.m_b;
    }
}

Vec3d unitOrZero(const Vec3d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f)
        return Vec3d(0.0f, 0.0f, 0.0f);
    return Vec3d(v.x / length, v.y / length, v.z / length);
}

// x and y components below 0.5 in magnitude dropped, then normalized again.
Vec3d snapToAxes(const Vec3d& v)
{
    Vec3d snapped = v;
    if (std::fabs(snapped.x) < 0.5f)
        snapped.x = 0.0f;
    if (std::fabs(snapped.y) < 0.5f)
        snapped.y = 0.0f;
    return unitOrZero(snapped);
}

f32 dot(const Vec3d& a, const Vec3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3d sub(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.x - b.x, a.y - b.y, a.z - b.z);
}

void setVertex(VertexPCT& vertex, f32 x, f32 y)
{
    vertex.m_pos = Vec3d(x, y, ViewportMaskDepth);
}

// White, texture coordinate (0, 0), y measured from the bottom.
void finishVertices(VertexPCT* vertices, u32 count, f32 screenHeight)
{
    for (u32 i = 0; i < count; ++i)
    {
        vertices[i].m_color = ColorInteger(0xFFFFFFFFu);
        vertices[i].m_uv = Vec2d(0.0f, 0.0f);
        vertices[i].m_pos.y = screenHeight - vertices[i].m_pos.y;
    }
}
} // namespace

void extrudeTriangle(VertexPCT* triangle, f32 amount)
{
    const Vec3d a = triangle[0].m_pos;
    const Vec3d b = triangle[1].m_pos;
    const Vec3d c = triangle[2].m_pos;
    const Vec3d u = unitOrZero(sub(a, b));
    const Vec3d w = unitOrZero(sub(a, c));
    const Vec3d e = unitOrZero(sub(b, c));
    const Vec3d u2 = snapToAxes(u);
    const Vec3d w2 = snapToAxes(w);

    triangle[0].m_pos = Vec3d(a.x + amount * (u2.x + w2.x), a.y + amount * (u2.y + w2.y), a.z + amount * (u2.z + w2.z));
    // A degenerate triangle leaves the edge vertices where they are rather
    // than sending them to infinity.
    const f32 wDotE = std::fabs(dot(w2, e));
    if (wDotE != 0.0f)
    {
        const f32 k = amount / wDotE;
        triangle[1].m_pos = Vec3d(b.x + k * e.x, b.y + k * e.y, b.z + k * e.z);
    }
    const f32 uDotE = std::fabs(dot(u2, e));
    if (uDotE != 0.0f)
    {
        const f32 k = amount / uDotE;
        triangle[2].m_pos = Vec3d(c.x - k * e.x, c.y - k * e.y, c.z - k * e.z);
    }
}

void GFXAdapter::setGFXPrimitiveParameters(const GFXPrimitiveParam* param, const RenderPassContext& ctx)
{
    if (param == nullptr)
        param = &m_defaultPrimitiveParam;
    m_currentPrimitiveParam = param;
    const bool follow = param->m_useGlobalOverrides;

    Color color = param->m_colorFactor;
    const f32 colorWeight = m_globalOverrides.m_color.m_a;
    if (follow && colorWeight != 0.0f)
        blendRGB(param->m_colorFactor, m_globalOverrides.m_color, colorWeight, color);
    color.m_a = param->m_colorFactor.m_a;
    if (m_currentPass == GFX_ZLIST_PASS_MASK)
    {
        color.m_r = 0.0f;
        color.m_g = 0.0f;
        color.m_b = 0.0f;
    }
    setGlobalColor(color);

    if (ctx.m_pass == GFX_ZLIST_PASS_ZPREPASS || ctx.m_pass == GFX_ZLIST_PASS_2D)
    {
        setFogColor(param->m_colorFog);
        setUseStaticfog(true);
        return;
    }

    Color fog = param->m_colorFog;
    const f32 fogWeight = m_globalOverrides.m_fog.m_a;
    if (follow && fogWeight != 0.0f)
        blendRGB(param->m_colorFog, m_globalOverrides.m_fog, fogWeight, fog);
    fog.m_a = param->m_colorFog.m_a + (follow ? m_globalOverrides.m_fogAmountAdded : 0.0f);
    setFogColor(fog);

    setUseStaticfog(param->m_useStaticFog);
    if (!param->m_useStaticFog)
        m_fogManager.computeBVVisibility(param->m_fogVolume);
}

f32 GFXAdapter::getFrontLightBrightness() const
{
    const GFXPrimitiveParam* param =
        m_currentPrimitiveParam != nullptr ? m_currentPrimitiveParam : &m_defaultPrimitiveParam;
    f32 brightness = param->m_frontLightBrightness;
    if (param->m_useGlobalOverrides)
        brightness += m_globalOverrides.m_frontLightAdded;
    return brightness;
}

f32 GFXAdapter::computeAlphaFadeFactor(i32 t, f32 s, f32 e, f32 v, f32 d)
{
    const bool exponential = t == 1 || t == 2;
    if (t != 3 && e == s)
    {
        // A zero-length fade: the linear factor is +infinity past the start
        // and -infinity before it, so the exponential types see exp(-0) = 1
        // on either side. The linear type is limited to 1 past the start;
        // before it 0 stands for -infinity, and at the start (0 / 0) 1.
        if (exponential)
            return 1.0f;
        return d >= s ? 1.0f : 0.0f;
    }
    f32 c = t == 3 ? v : 1.0f - ((e - s) - (d - s)) / (e - s);
    if (exponential)
    {
        // At c = 0, v / c is +infinity for v > 0 (both types give 0) and
        // -infinity for v < 0 (exp(+infinity) for type 1, 0 for type 2);
        // v = 0 (0 / 0) gives 0.
        if (c == 0.0f)
            return t == 1 && v < 0.0f ? std::numeric_limits<f32>::infinity() : 0.0f;
        const f32 q = v / c;
        c = t == 1 ? std::exp(-q) : std::exp(-q * q);
    }
    return c;
}

void GFXAdapter::prepareGfxMatAlphaFade(const GFX_MATERIAL& material)
{
    const GFX_MaterialParamsValues& params = material.getMatParams();
    const f32 c = computeAlphaFadeFactor(params.m_ints[0], params.m_floats[0], params.m_floats[1], params.m_floats[2],
                                         m_currentAbsDepthDelta);
    Color color = m_currentGlobalColor;
    color.m_a *= c < 1.0f ? c : 1.0f;
    setGlobalColor(color);
}

void GFXAdapter::clearViewportColor(View& parent, View& sub)
{
    parent.setCurrentView();
    setCamera(parent.getCamera());
    VertexPCT vertices[6];
    static const u32 cornerOrder[6] = {0, 1, 2, 0, 2, 3};
    for (u32 i = 0; i < 6; ++i)
    {
        const Vec3d& corner = sub.getCorner(cornerOrder[i]);
        setVertex(vertices[i], corner.x, corner.y);
    }
    drawSubViewOverlay(sub, vertices, 6, true);
}

void GFXAdapter::renderViewportMask(View& parent, View& sub)
{
    parent.setCurrentView();
    setCamera(parent.getCamera());

    const Vec3d& c0 = sub.getCorner(0);
    const Vec3d& c1 = sub.getCorner(1);
    const Vec3d top = unitOrZero(Vec3d(c1.x - c0.x, c1.y - c0.y, 0.0f));
    if (std::fabs(top.x) > AxisAlignedLimit || std::fabs(top.y) > AxisAlignedLimit)
    {
        // Nothing to block, but the sub-view is made current again all the
        // same: its regular pass follows, and drawn under the parent's
        // camera it would show the parent's framing.
        sub.setCurrentView();
        m_currentPass = GFX_ZLIST_PASS_REGULAR;
        setCamera(sub.getCamera());
        return;
    }

    // Leftmost, topmost, rightmost and bottommost corners.
    u32 left = 0, topmost = 0, right = 0, bottom = 0;
    for (u32 i = 1; i < 4; ++i)
    {
        const Vec3d& c = sub.getCorner(i);
        if (c.x < sub.getCorner(left).x)
            left = i;
        if (c.y < sub.getCorner(topmost).y)
            topmost = i;
        if (c.x > sub.getCorner(right).x)
            right = i;
        if (c.y > sub.getCorner(bottom).y)
            bottom = i;
    }
    const Vec3d& L = sub.getCorner(left);
    const Vec3d& T = sub.getCorner(topmost);
    const Vec3d& R = sub.getCorner(right);
    const Vec3d& B = sub.getCorner(bottom);
    const f32 x = static_cast<f32>(sub.getUnclampedX());
    const f32 y = static_cast<f32>(sub.getUnclampedY());
    const f32 w = static_cast<f32>(sub.getUnclampedWidth());
    const f32 h = static_cast<f32>(sub.getUnclampedHeight());

    VertexPCT vertices[12];
    const f32 points[12][2] = {{x, y},         {T.x, T.y}, {L.x, L.y}, {x + w, y}, {R.x, R.y}, {T.x, T.y},
                               {x + w, y + h}, {B.x, B.y}, {R.x, R.y}, {x, y + h}, {L.x, L.y}, {B.x, B.y}};
    for (u32 i = 0; i < 12; ++i)
        setVertex(vertices[i], points[i][0], points[i][1]);
    for (u32 i = 0; i < 4; ++i)
        extrudeTriangle(&vertices[i * 3], 1.0f);

    drawSubViewOverlay(sub, vertices, 12, false);
}

// Draws a rotated sub-view's overlay in the sub-view's screen space: its
// colour quad (in the current clear colour, opaque, no depth) or its corner
// triangles (depth only, always passing). The sub-view is current again
// afterwards, in the regular pass with its own camera.
void GFXAdapter::drawSubViewOverlay(View& sub, VertexPCT* vertices, u32 count, bool colour)
{
    const u32 savedWidth = m_screenWidth;
    const u32 savedHeight = m_screenHeight;
    m_screenWidth = static_cast<u32>(sub.getScreenWidth());
    m_screenHeight = static_cast<u32>(sub.getScreenHeight());
    finishVertices(vertices, count, static_cast<f32>(m_screenHeight));

    m_currentPass = GFX_ZLIST_PASS_2D;
    init2DRender();
    const bool savedDepthInjection = m_useDepthInjection;
    m_useDepthInjection = false;

    DrawCallContext drawCall;
    setGfxMatDefault(drawCall);
    DrawCallStateCache& state = drawCall.m_stateCache;
    state.setColorWriteBits(colour ? DrawCallStateCache::ColorWrite_RGB : 0);
    state.m_blendMode = GFX_BLEND_ALPHA;
    state.m_alphaTestEnable = false;
    state.m_depthTestEnable = !colour;
    state.m_depthWriteEnable = !colour;
    state.m_depthFunc = GFX_CMP_ALWAYS;
    state.m_stencilEnable = false;
    state.m_setGroups =
        DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_AlphaTest | DrawCallStateCache::Group_Depth;
    SetDrawCallState(state, state.m_setGroups, true);
    bindTexture(0, m_whiteOpaqueTexture, true, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
    setVertexFormat(VertexFormat_PCT);
    setDefaultGFXPrimitiveParam();
    // Written directly: the sub-view's clear colour, opaque (the corner draw
    // writes no colour but sets the constant all the same).
    m_currentGlobalColor = Color(m_currentClearColor.m_r, m_currentClearColor.m_g, m_currentClearColor.m_b, 1.0f);
    DrawPrimitive(drawCall, GFX_TRIANGLES, vertices, count);
    end2DRender();

    m_screenWidth = savedWidth;
    m_screenHeight = savedHeight;
    m_useDepthInjection = savedDepthInjection;
    sub.setCurrentView();
    m_currentPass = GFX_ZLIST_PASS_REGULAR;
    setCamera(sub.getCamera());
}

bool GFXAdapter::requestAsyncScreenshot(const AsyncScreenshotConfig& config)
{
    if (m_asyncScreenshotRequested)
        return false;
    m_asyncScreenshotRequested = true;
    m_asyncScreenshotFrame = 0;
    m_asyncScreenshotConfig = config;
    return true;
}

bool GFXAdapter::isAsyncScreenshotDataAvailable() const
{
    return m_asyncScreenshotFrame != 0 &&
           static_cast<u64>(currentFrame()) >= static_cast<u64>(m_asyncScreenshotFrame) + 2;
}

bool GFXAdapter::askAsyncScreenshotData(GFX_AsyncScreenShotResultData& out)
{
    if (!isAsyncScreenshotDataAvailable())
        return false;
    const u32 width = m_asyncScreenshotConfig.m_width;
    const u32 height = m_asyncScreenshotConfig.m_height;
    const u64 size = static_cast<u64>(width) * height * 4;
    u32* pixels = nullptr;
    if (size != 0 && size <= 0xFFFFFFFFu)
        pixels = static_cast<u32*>(Memory::mallocCategory(size, MemoryId::mId_GfxAdapter));
    bool ok = pixels != nullptr;
    if (ok)
        copyScreenshotSurfaceToRGBABuffer(pixels, width, height);
    else
        ZOR_LOG_ERROR("asynchronous screenshot: cannot hold %u x %u pixels", width, height);
    releaseScreenshotSurface();
    m_asyncScreenshotRequested = false;
    m_asyncScreenshotFrame = 0;
    if (!ok)
        return false;
    out.m_pixels = pixels;
    out.m_size = static_cast<u32>(size);
    out.m_width = width;
    out.m_height = height;
    return true;
}

void GFXAdapter::renderAsyncScreenshot(View& view)
{
    ZListViewNode* node = m_zlistManager.getNode(view);
    if (node == nullptr)
        return;
    const u32 width = m_asyncScreenshotConfig.m_width;
    const u32 height = m_asyncScreenshotConfig.m_height;
    init2DRender();
    setOrthoView(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height));

    RenderPassContext ctx(&node->m_screenshotList);
    ctx.m_pass = GFX_ZLIST_PASS_SCREENSHOT;
    ctx.m_passFilter = passBit(GFX_ZLIST_PASS_SCREENSHOT);
    ctx.m_viewport[0] = static_cast<f32>(width);
    ctx.m_viewport[1] = static_cast<f32>(height);
    ctx.m_viewport[2] = 0.0f;
    ctx.m_viewport[3] = 0.0f;
    copyRenderTargetToScreenshot(ctx, width, height);
    drawRenderPass(ctx);
    node->m_screenshotList.reset();

    end2DRender();
    m_asyncScreenshotFrame = currentFrame();
    setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
}
} // namespace ZOR
