#include "engine/display/Primitives/BezierPatch.h"

#include "core/log/Log.h"
#include "core/math/Matrix44.h"
#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFX_ZlistManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Epsilon = 0.00001f;

// trunc(fraction x count) + 1; "no count" stays so for every piece, the
// fade-out piece too (scaling it would give a count no patch asked for, and
// at a fraction of 1 one that does not fit).
u32 scaledSegmentCount(f32 fraction, u32 count)
{
    if (count == BezierPatchParams::NoSegmentCount)
        return count;
    const f32 scaled = fraction * static_cast<f32>(count);
    if (!(scaled >= 0.0f))
        return 1;
    if (scaled >= 4294967040.0f)
        return BezierPatchParams::NoSegmentCount;
    return static_cast<u32>(scaled) + 1;
}

Color withAlpha(const Color& color, f32 alpha)
{
    return Color(color.m_r, color.m_g, color.m_b, alpha);
}
// Splits the positions and u values of 'patch' at t: 'left' takes [0, t],
// 'right' [t, 1]; their other fields are left as they are.
void splitCurves(const BezierPatchParams& patch, f32 t, BezierPatchParams& left, BezierPatchParams& right)
{
    Bezier4<Vec2d> posLeft;
    Bezier4<Vec2d> posRight;
    patch.getPosCurve().split(t, posLeft, posRight);
    Bezier4<f32> uLeft;
    Bezier4<f32> uRight;
    patch.getUCurve().split(t, uLeft, uRight);
    left.setPosCurve(posLeft);
    left.setUCurve(uLeft);
    right.setPosCurve(posRight);
    right.setUCurve(uRight);
}
} // namespace

BezierPatchParams::BezierPatchParams()
{
    m_points[0].m_u = 0.0f;
    m_points[1].m_u = 0.25f;
    m_points[2].m_u = 0.75f;
    m_points[3].m_u = 1.0f;
}

void BezierPatchParams::setUVs(const Vec2d& uv0, const Vec2d& uv1, bool swap)
{
    if (!swap)
    {
        m_points[0].m_u = uv0.x;
        m_points[3].m_u = uv1.x;
        m_vCenter = (uv0.y + uv1.y) * 0.5f;
        m_vSize = uv1.y - uv0.y;
    }
    else
    {
        m_points[0].m_u = uv1.y;
        m_points[3].m_u = uv0.y;
        m_vCenter = (uv0.x + uv1.x) * 0.5f;
        m_vSize = uv1.x - uv0.x;
    }
}

bool BezierPatchParams::computeMidUvWidthValues()
{
    const f32 d01 = (m_points[1].m_pos - m_points[0].m_pos).norm();
    const f32 d12 = (m_points[2].m_pos - m_points[1].m_pos).norm();
    const f32 d23 = (m_points[3].m_pos - m_points[2].m_pos).norm();
    const f32 length = d01 + d12 + d23;
    // Also refuses a polygon whose length is not a number.
    if (!(length >= Epsilon))
        return false;
    const f32 uRange = m_points[3].m_u - m_points[0].m_u;
    m_points[1].m_u = m_points[0].m_u + d01 * uRange / length;
    m_points[2].m_u = m_points[3].m_u - d23 * uRange / length;
    const f32 widthRange = m_points[3].m_width - m_points[0].m_width;
    m_points[1].m_width = m_points[0].m_width + d01 * widthRange / length;
    m_points[2].m_width = m_points[3].m_width - d23 * widthRange / length;
    return true;
}

Bezier4<Vec2d> BezierPatchParams::getPosCurve() const
{
    return Bezier4<Vec2d>(m_points[0].m_pos, m_points[1].m_pos, m_points[2].m_pos, m_points[3].m_pos);
}

Bezier4<f32> BezierPatchParams::getUCurve() const
{
    return Bezier4<f32>(m_points[0].m_u, m_points[1].m_u, m_points[2].m_u, m_points[3].m_u);
}

void BezierPatchParams::setPosCurve(const Bezier4<Vec2d>& curve)
{
    m_points[0].m_pos = curve.m_p0;
    m_points[1].m_pos = curve.m_p1;
    m_points[2].m_pos = curve.m_p2;
    m_points[3].m_pos = curve.m_p3;
}

void BezierPatchParams::setUCurve(const Bezier4<f32>& curve)
{
    m_points[0].m_u = curve.m_p0;
    m_points[1].m_u = curve.m_p1;
    m_points[2].m_u = curve.m_p2;
    m_points[3].m_u = curve.m_p3;
}

void BezierPatchParams::packGeometry(f32* out) const
{
    for (const ControlPoint& point : m_points)
    {
        *out++ = point.m_pos.x;
        *out++ = point.m_pos.y;
        *out++ = point.m_u;
        *out++ = point.m_width;
    }
    out[0] = m_vCenter;
    out[1] = m_vSize;
    out[2] = 0.0f;
    out[3] = 0.0f;
}

void BezierPatchParams::packColors(f32* out) const
{
    const Color* colors[2] = {&m_startColor, &m_endColor};
    for (const Color* color : colors)
    {
        *out++ = color->m_r;
        *out++ = color->m_g;
        *out++ = color->m_b;
        *out++ = color->m_a;
    }
}

void BezierPatchContainer::clearList()
{
    m_segmentCounts.clear();
    m_buffers.clear();
}

bool BezierPatchContainer::addBezierPatchToList(const BezierPatchParams& params)
{
    const u32 patches = m_segmentCounts.size();
    if (patches >= PatchesPerBuffer * m_buffers.size())
    {
        if (!m_buffers.push_back(GFXAdapter_shaderBuffer()))
        {
            ZOR_LOG_ERROR("BezierPatchContainer: no memory for a shader buffer, patch %u dropped", patches);
            return false;
        }
        m_buffers.back().clear();
    }
    if (!m_segmentCounts.push_back(params.m_segmentCount))
    {
        ZOR_LOG_ERROR("BezierPatchContainer: no memory for the segment count of patch %u, dropped", patches);
        return false;
    }
    GFXAdapter_shaderBuffer& buffer = m_buffers.back();
    params.packGeometry(buffer.m_first + buffer.m_firstFloatCount);
    params.packColors(buffer.m_second + buffer.m_secondFloatCount);
    buffer.m_firstFloatCount += BezierPatchParams::GeometryFloats;
    buffer.m_firstRegisterCount += BezierPatchParams::GeometryFloats / 4;
    buffer.m_secondFloatCount += BezierPatchParams::ColorFloats;
    buffer.m_secondRegisterCount += BezierPatchParams::ColorFloats / 4;
    return true;
}

void BezierPatchContainer::addBezierPatchFadeToList(BezierPatchFadeParams& fade)
{
    BezierPatchParams& params = fade.m_params;
    params.setUVs(fade.m_uvMin, fade.m_uvMax, m_swapUV);
    params.m_points[0].m_width = fade.m_startWidth;
    params.m_points[3].m_width = fade.m_endWidth;
    if (!params.computeMidUvWidthValues())
        return;

    if (std::fabs(fade.m_fadeInEnd) < Epsilon && std::fabs(fade.m_fadeOutStart - 1.0f) < Epsilon)
    {
        addBezierPatchToList(params);
        return;
    }
    if (fade.m_fadeInEnd > fade.m_fadeOutStart)
    {
        // Fades that cross each other: the whole patch, in red to show it.
        params.m_startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        params.m_endColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        addBezierPatchToList(params);
        return;
    }

    BezierPatchParams middle = params;
    f32 fadeOutStart = fade.m_fadeOutStart;
    if (fade.m_fadeInEnd > Epsilon)
    {
        const f32 d = fade.m_fadeInEnd;
        BezierPatchParams fadeIn = middle;
        BezierPatchParams rest = middle;
        splitCurves(middle, d, fadeIn, rest);
        const f32 w0 = middle.m_points[0].m_width;
        const f32 halfWidth = (fade.m_fadeInWidth + w0) * 0.5f;
        fadeIn.m_points[0].m_width = fade.m_fadeInWidth;
        fadeIn.m_points[1].m_width = halfWidth;
        fadeIn.m_points[2].m_width = halfWidth;
        fadeIn.m_points[3].m_width = w0;
        fadeIn.m_startColor = withAlpha(middle.m_startColor, fade.m_fadeInAlpha);
        fadeIn.m_endColor = middle.m_startColor;
        fadeIn.m_segmentCount = scaledSegmentCount(d, middle.m_segmentCount);
        addBezierPatchToList(fadeIn);

        rest.m_segmentCount = scaledSegmentCount(1.0f - d, middle.m_segmentCount);
        middle = rest;
        // A fade-in reaching the very end leaves no fade-out to place.
        fadeOutStart = d < 1.0f ? (fade.m_fadeOutStart - d) / (1.0f - d) : 1.0f;
    }

    if (fadeOutStart < 0.99999f)
    {
        const f32 e = fadeOutStart;
        BezierPatchParams rest = middle;
        BezierPatchParams fadeOut = middle;
        splitCurves(middle, e, rest, fadeOut);
        const f32 w3 = middle.m_points[3].m_width;
        const f32 halfWidth = (w3 + fade.m_fadeOutWidth) * 0.5f;
        fadeOut.m_points[0].m_width = w3;
        fadeOut.m_points[1].m_width = halfWidth;
        fadeOut.m_points[2].m_width = halfWidth;
        fadeOut.m_points[3].m_width = fade.m_fadeOutWidth;
        fadeOut.m_startColor = middle.m_endColor;
        fadeOut.m_endColor = withAlpha(middle.m_endColor, fade.m_fadeOutAlpha);
        fadeOut.m_segmentCount = scaledSegmentCount(1.0f - e, middle.m_segmentCount);
        addBezierPatchToList(fadeOut);

        rest.m_segmentCount = scaledSegmentCount(e, middle.m_segmentCount);
        middle = rest;
    }
    addBezierPatchToList(middle);
}

void BezierPatchContainer::setDivMode(BezierDivMode mode)
{
    switch (mode)
    {
    case BezierDiv_2x8:
        m_hDiv = 2;
        m_vDiv = 8;
        break;
    case BezierDiv_2x2:
        m_hDiv = 2;
        m_vDiv = 2;
        break;
    case BezierDiv_4x4:
        m_hDiv = 4;
        m_vDiv = 4;
        break;
    case BezierDiv_1xPerPatch:
        m_hDiv = 1;
        m_vDiv = PerPatchDiv;
        break;
    case BezierDiv_2xPerPatch:
        m_hDiv = 2;
        m_vDiv = PerPatchDiv;
        break;
    case BezierDiv_4xPerPatch:
        m_hDiv = 4;
        m_vDiv = PerPatchDiv;
        break;
    default:
        break;
    }
}

void BezierPatchContainer::batchPrimitives(const vector<View*>& views, const ObjectRef& owner)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, this, m_depth + m_depthOffset, owner);
}

void BezierPatchContainer::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                      f32 absDepthDelta)
{
    if (adapter == nullptr)
        return;
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    const PrimitiveContext context(&pass, &getCommonParam(), depthDelta, depth, absDepthDelta);
    DrawShaderList(context, adapter);
}

void BezierPatchContainer::DrawShaderList(const PrimitiveContext& context, GFXAdapter* adapter)
{
    // Without a material there is nothing the adapter could draw with.
    if (m_buffers.empty() || m_segmentCounts.empty() || m_material == nullptr || adapter == nullptr)
        return;
    DrawCallContext drawCall(&context);
    adapter->setGfxMaterial(drawCall, *m_material);
    u32 hDiv = m_hDiv;
    u32 vDiv = m_vDiv;
    Matrix44 identity = Matrix44::Identity();
    PrimitiveContext prepareContext = context;
    adapter->prepareShaderBezierPatch(prepareContext, &identity, m_depth, hDiv, vDiv);
    const u32 patches = m_segmentCounts.size();
    for (u32 k = 0; k < m_buffers.size(); ++k)
    {
        const u32 first = k * PatchesPerBuffer;
        if (first >= patches)
            break;
        u32* counts = vDiv == PerPatchDiv ? m_segmentCounts.data() + first : nullptr;
        adapter->shaderBezierPatchSendBuffer(drawCall, &m_buffers[k], *m_material, hDiv, vDiv, m_swapUV, counts);
    }
}

void BezierPatchContainer::onUnloadResources()
{
    m_segmentCounts.clear();
    m_buffers = vector<GFXAdapter_shaderBuffer>();
}
} // namespace ZOR
