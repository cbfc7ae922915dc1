#include "gameplay/Tools/BezierCurveRenderer.h"

#include "core/log/Log.h"
#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Epsilon = 0.00001f;
// Zone ratios at or below the first give the zone's start colour, at or
// above the second its end colour.
constexpr f32 SnapLow = 0.02f;
constexpr f32 SnapHigh = 0.98f;
constexpr u32 MaxSubdivisions = 128;

f32 edgeEnd(const BezierEdge4<Vec3d>& edge)
{
    return edge.m_startDist + edge.m_length;
}

Bezier4<Vec3d> edgeCurve(const BezierEdge4<Vec3d>& edge)
{
    return Bezier4<Vec3d>(edge.m_p0, edge.m_p1, edge.m_p2, edge.m_p3);
}

// The cubic pieces between consecutive points of a point list: each piece
// starts where the previous ended, on the edge of its first point; a point
// at an edge's end (t = 1) moves the walk to the start of the next edge.
class SegmentWalk
{
public:
    SegmentWalk(const BezierCurve4<Vec3d>& curve,
                const vector<BezierCurveRenderer::PatchPoint, MemoryId::mId_Vector>& points)
        : m_curve(curve), m_points(points)
    {
        const u32 edge = points[0].m_edge < curve.getNumEdges() ? points[0].m_edge : 0;
        m_working = edgeCurve(curve.getEdgeAt(edge));
        m_tPrevious = points[0].m_t;
        if (m_tPrevious > Epsilon)
            m_working = m_working.getSegmentRight(m_tPrevious);
    }

    // The piece from point i to point i + 1.
    Bezier4<Vec3d> next(u32 i)
    {
        const BezierCurveRenderer::PatchPoint& to = m_points[i + 1];
        Bezier4<Vec3d> piece = m_working;
        if (to.m_t < 1.0f)
        {
            const f32 rest = 1.0f - m_tPrevious;
            const f32 s = rest > 0.0f ? (to.m_t - m_tPrevious) / rest : 1.0f;
            Bezier4<Vec3d> right;
            m_working.split(s, piece, right);
            m_working = right;
            m_tPrevious = to.m_t;
        }
        else if (i + 2 < m_points.size() && to.m_edge + 1 < m_curve.getNumEdges())
        {
            m_working = edgeCurve(m_curve.getEdgeAt(to.m_edge + 1));
            m_tPrevious = 0.0f;
        }
        return piece;
    }

private:
    const BezierCurve4<Vec3d>& m_curve;
    const vector<BezierCurveRenderer::PatchPoint, MemoryId::mId_Vector>& m_points;
    Bezier4<Vec3d> m_working;
    f32 m_tPrevious = 0.0f;
};

Color rampColor(const Color& from, const Color& to, f32 r)
{
    return r <= SnapLow ? from : r >= SnapHigh ? to : Color::Interpolate(from, to, r);
}

Vec2d projected(const Vec3d& p, const Transform3d* transform)
{
    const Vec2d flat(p.x, p.y);
    return transform != nullptr ? transform->transformPos(flat) : flat;
}
} // namespace

// One zone of the curve: its points take the width and colour from the
// start values to the end values by their ratio along it; the point closing
// it takes the end values.
struct BezierCurveRenderer::Zone
{
    f32 m_from = 0.0f;
    f32 m_length = 0.0f;
    Color m_startColor;
    Color m_endColor;
    f32 m_startWidth = 1.0f;
    f32 m_endWidth = 1.0f;
    WidthFunction m_width = nullptr;
    const void* m_context = nullptr;

    void set(f32 length, const Color& startColor, const Color& endColor, f32 startWidth, f32 endWidth)
    {
        m_length = length;
        m_startColor = startColor;
        m_endColor = endColor;
        m_startWidth = startWidth;
        m_endWidth = endWidth;
    }
};

void BezierCurveRenderer_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("startLength", m_startLength);
    serializer->Serialize("endLength", m_endLength);
    serializer->Serialize("startWidth", m_startWidth);
    serializer->Serialize("midWidth", m_midWidth);
    serializer->Serialize("endWidth", m_endWidth);
    // This condition never holds for the binary serializers (their kind
    // carries the binary bit), so cooked binary templates hold neither the
    // alphas nor, further down, the legacy texture path: readers of those
    // files rely on that layout.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("startAlpha", m_startAlpha);
        serializer->Serialize("midAlpha", m_midAlpha);
        serializer->Serialize("endAlpha", m_endAlpha);
    }
    serializer->endMeetsConditionFlags();
    serializer->Serialize("startColor", m_startColor);
    serializer->Serialize("midColor", m_midColor);
    serializer->Serialize("endColor", m_endColor);
    serializer->Serialize("tileLength", m_tileLength);
    serializer->Serialize("stretchTexture", m_stretchTexture);
    serializer->Serialize("subdivisionLength", m_subdivisionLength);
    if (serializer->OpenGroup("primitiveParam"))
    {
        m_primitiveParam.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    m_material.serializeWithLegacyTexture(serializer, flags);
    serializer->SerializeEnum("divMode", m_divMode);
}

bool BezierCurveRenderer_Template::onTemplateLoaded(ResourceContainer* container)
{
    m_material.onLoaded(container);
    switch (m_divMode)
    {
    case BezierDiv_2x8:
    case BezierDiv_2x2:
    case BezierDiv_4x4:
    case BezierDiv_1xPerPatch:
    case BezierDiv_2xPerPatch:
    case BezierDiv_4xPerPatch:
        return true;
    }
    return false;
}

void BezierCurveRenderer_Template::onTemplateDelete(ResourceContainer* container)
{
    m_material.onUnLoaded(container);
}

BezierCurveRenderer::BezierCurveRenderer()
{
    m_patches.setDivMode(BezierDiv_4xPerPatch);
}

void BezierCurveRenderer::onLoaded(const BezierCurveRenderer_Template& tpl)
{
    m_startLength = tpl.m_startLength;
    m_endLength = tpl.m_endLength;
    m_startWidth = tpl.m_startWidth;
    m_midWidth = tpl.m_midWidth;
    m_endWidth = tpl.m_endWidth;
    m_startColor = tpl.m_startColor;
    m_midColor = tpl.m_midColor;
    m_endColor = tpl.m_endColor;
    m_tileLength = tpl.m_tileLength;
    m_stretchTexture = tpl.m_stretchTexture;
    m_invSubdivisionLength = tpl.m_subdivisionLength > 0.0f ? 1.0f / tpl.m_subdivisionLength : 0.0f;
    m_patches.setCommonParam(tpl.m_primitiveParam);
    m_patches.adjustZPassFilterFlag(tpl.m_primitiveParam.m_occludeInfo);
    m_patches.m_material = &tpl.m_material;
    m_patches.addPassFilterFlag(tpl.m_material, tpl.m_primitiveParam.m_occludeInfo);
    m_patches.setDivMode(tpl.m_divMode);
}

f32 BezierCurveRenderer::getMaxWidth() const
{
    f32 w = m_startWidth > m_midWidth ? m_startWidth : m_midWidth;
    return w > m_endWidth ? w : m_endWidth;
}

void BezierCurveRenderer::scaleWidths(f32 factor)
{
    m_startWidth *= factor;
    m_midWidth *= factor;
    m_endWidth *= factor;
    m_tileLength *= factor;
}

void BezierCurveRenderer::prepareDraw()
{
    m_patches.clearList();
    m_points.clear();
}

void BezierCurveRenderer::addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, bool flipV,
                                   f32 uStart, f32 vStart, f32 vEnd)
{
    const f32 total = curve.getTotalLength();
    // A tile length of 0 would divide by zero: such a curve takes the
    // texture once, as a stretched one does.
    const bool once = m_stretchTexture || m_tileLength == 0.0f || std::isnan(m_tileLength);
    const f32 span = once ? 1.0f : total / m_tileLength;
    addCurve(curve, transform, 0.0f, total, Vec2d(uStart, vStart), Vec2d(uStart + span, vEnd), flipV,
             &BezierCurveRenderer::getDefaultScale);
}

void BezierCurveRenderer::addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, f32 dStart, f32 dEnd,
                                   const Vec2d& uvStart, const Vec2d& uvEnd, bool flipV, WidthFunction width,
                                   const void* context)
{
    const f32 length = dEnd - dStart;
    if (!(length >= Epsilon))
        return;
    buildPoints(curve, dStart, dEnd, width, context);
    buildPatches(curve, transform, dStart, length, uvStart, uvEnd, flipV);
}

void BezierCurveRenderer::buildPoints(const BezierCurve4<Vec3d>& curve, f32 dStart, f32 dEnd, WidthFunction width,
                                      const void* context)
{
    m_points.clear();
    const f32 length = dEnd - dStart;
    f32 fadeIn = m_startLength;
    f32 middle = length - m_startLength - m_endLength;
    f32 fadeOut = m_endLength;
    if (!(length > m_startLength + m_endLength))
    {
        const f32 both = m_startLength + m_endLength;
        fadeIn = m_startLength * length / both;
        fadeOut = m_endLength * length / both;
        middle = 0.0f;
    }

    u32 edge = 0;
    while (edge < curve.getNumEdges() && edgeEnd(curve.getEdgeAt(edge)) < dStart)
        ++edge;
    if (edge >= curve.getNumEdges())
        return;
    u32 cursor = 0;
    PatchPoint first;
    first.m_dist = dStart;
    first.m_edge = edge;
    f32 fraction = 0.0f;
    first.m_t = curve.getEdgeAt(edge).getTAtDistance(dStart, cursor, fraction);
    first.m_t = first.m_t < 0.0f ? 0.0f : first.m_t;
    first.m_color = fadeIn > 0.0f ? m_startColor : m_midColor;
    first.m_width = width(context, fadeIn > 0.0f ? m_startWidth : m_midWidth, dStart);
    m_points.push_back(first);

    Zone zone;
    zone.m_width = width;
    zone.m_context = context;
    zone.m_from = dStart;
    if (fadeIn > Epsilon)
    {
        zone.set(fadeIn, m_startColor, m_midColor, m_startWidth, m_midWidth);
        addZonePoints(curve, zone, edge, cursor);
    }
    zone.m_from = dStart + (fadeIn > 0.0f ? fadeIn : 0.0f);
    if (middle > Epsilon)
    {
        zone.set(middle, m_midColor, m_midColor, m_midWidth, m_midWidth);
        addZonePoints(curve, zone, edge, cursor);
        zone.m_from += middle;
    }
    if (fadeOut > Epsilon)
    {
        zone.set(fadeOut, m_midColor, m_endColor, m_midWidth, m_endWidth);
        addZonePoints(curve, zone, edge, cursor);
    }
}

void BezierCurveRenderer::addZonePoints(const BezierCurve4<Vec3d>& curve, const Zone& zone, u32& edge, u32& cursor)
{
    const f32 zoneEnd = zone.m_from + zone.m_length;
    while (edge < curve.getNumEdges())
    {
        const BezierEdge4<Vec3d>& current = curve.getEdgeAt(edge);
        const f32 end = edgeEnd(current);
        PatchPoint point;
        point.m_edge = edge;
        if (end <= zoneEnd - Epsilon)
        {
            // An edge ends inside the zone.
            const f32 r = (end - zone.m_from) / zone.m_length;
            point.m_dist = end;
            point.m_t = 1.0f;
            point.m_color = rampColor(zone.m_startColor, zone.m_endColor, r);
            point.m_width =
                zone.m_width(zone.m_context, zone.m_startWidth + r * (zone.m_endWidth - zone.m_startWidth), end);
            m_points.push_back(point);
            ++edge;
            cursor = 0;
            continue;
        }
        // The point closing the zone, moved to the edge end when that is
        // closer than the smallest patch.
        if (zoneEnd + Epsilon < end)
        {
            point.m_dist = zoneEnd;
            f32 fraction = 0.0f;
            point.m_t = current.getTAtDistance(zoneEnd, cursor, fraction);
            point.m_t = point.m_t < 0.0f ? 0.0f : point.m_t;
        }
        else
        {
            point.m_dist = end;
            point.m_t = 1.0f;
            ++edge;
            cursor = 0;
        }
        point.m_color = zone.m_endColor;
        point.m_width = zone.m_width(zone.m_context, zone.m_endWidth, point.m_dist);
        m_points.push_back(point);
        return;
    }
}

void BezierCurveRenderer::buildPatches(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, f32 dStart,
                                       f32 length, const Vec2d& uvStart, const Vec2d& uvEnd, bool flipV)
{
    if (m_points.size() < 2)
        return;
    const Color& factor = m_patches.getCommonParam().m_colorFactor;
    const f32 vMid = (uvStart.y + uvEnd.y) * 0.5f;
    const f32 vSpan = flipV ? uvStart.y - uvEnd.y : uvEnd.y - uvStart.y;
    const f32 uPerDistance = (uvEnd.x - uvStart.x) / length;

    SegmentWalk walk(curve, m_points);
    for (u32 i = 0; i + 1 < m_points.size(); ++i)
    {
        const PatchPoint& from = m_points[i];
        const PatchPoint& to = m_points[i + 1];
        const Bezier4<Vec3d> patchCurve = walk.next(i);

        BezierPatchParams patch;
        patch.m_points[0].m_pos = projected(patchCurve.m_p0, transform);
        patch.m_points[1].m_pos = projected(patchCurve.m_p1, transform);
        patch.m_points[2].m_pos = projected(patchCurve.m_p2, transform);
        patch.m_points[3].m_pos = projected(patchCurve.m_p3, transform);
        patch.m_points[0].m_u = uvStart.x + uPerDistance * (from.m_dist - dStart);
        patch.m_points[3].m_u = uvStart.x + uPerDistance * (to.m_dist - dStart);
        patch.m_points[0].m_width = from.m_width;
        patch.m_points[3].m_width = to.m_width;
        patch.m_startColor = factor * from.m_color;
        patch.m_endColor = factor * to.m_color;
        patch.m_vCenter = vMid;
        patch.m_vSize = vSpan;
        patch.m_segmentCount = segmentCount(to.m_dist - from.m_dist);
        if (patch.computeMidUvWidthValues())
            m_patches.addBezierPatchToList(patch);
    }
}

u32 BezierCurveRenderer::segmentCount(f32 length) const
{
    if (!(m_invSubdivisionLength > 0.0f))
        return BezierPatchParams::NoSegmentCount;
    const f32 steps = m_invSubdivisionLength * length;
    return steps >= static_cast<f32>(MaxSubdivisions) ? MaxSubdivisions : steps >= 1.0f ? static_cast<u32>(steps) : 1u;
}

void BezierCurveRenderer::addCurveAdaptive(const BezierCurve4<Vec3d>& curve, const BezierCurve4<f32>& uvCurve,
                                           f32 dStart, f32 dEnd, f32 uvShift, f32 uvOffset, f32 uvScale, f32 midV,
                                           f32 extentV, f32 visibleLength, WidthFunction width, const void* context)
{
    if (!(dEnd - dStart >= Epsilon) || curve.getNumEdges() == 0)
        return;
    f32 s = m_startLength;
    f32 e = m_endLength;
    if (s + e >= visibleLength)
    {
        const f32 both = s + e;
        s = both > 0.0f ? s * visibleLength / both : 0.0f;
        e = both > 0.0f ? e * visibleLength / both : 0.0f;
    }
    m_points.clear();
    const f32 total = curve.getTotalLength();
    constexpr u32 ByDistance = 0xFFFFFFFFu;
    if (total > dStart + uvShift)
        addPointAdaptive(curve, dStart, ByDistance, dStart + uvShift, ByDistance, s, e, visibleLength, width, context);
    for (u32 i = 0; i < curve.getNumEdges(); ++i)
    {
        const f32 d = edgeEnd(curve.getEdgeAt(i));
        if (!(d > dStart))
            continue;
        if (d < dEnd && total > d + uvShift)
            addPointAdaptive(curve, d, i, d + uvShift, ByDistance, s, e, visibleLength, width, context);
        const f32 back = d - uvShift;
        if (d > uvShift && dStart <= back && back < dEnd && back != dStart)
            addPointAdaptive(curve, back, ByDistance, d, i, s, e, visibleLength, width, context);
    }
    if (total >= dEnd + uvShift)
        addPointAdaptive(curve, dEnd, ByDistance, dEnd + uvShift, ByDistance, s, e, visibleLength, width, context);
    // The zone limits, only inside the stretch: a limit outside it would
    // draw past the stretch, over its neighbour.
    if (s != 0.0f && s > dStart + Epsilon && s <= dEnd)
        addPointAdaptive(curve, s, ByDistance, s + uvShift, ByDistance, s, e, visibleLength, width, context);
    const f32 endZone = visibleLength - e;
    if (e != 0.0f && endZone < dEnd - Epsilon && endZone > dStart + Epsilon)
        addPointAdaptive(curve, endZone, ByDistance, endZone + uvShift, ByDistance, s, e, visibleLength, width,
                         context);
    buildAdaptivePatches(curve, uvCurve, uvOffset, uvScale, midV, extentV);
}

void BezierCurveRenderer::addPointAdaptive(const BezierCurve4<Vec3d>& curve, f32 x, u32 edge, f32 uvX, u32 uvEdge,
                                           f32 startZone, f32 endZone, f32 visibleLength, WidthFunction width,
                                           const void* context)
{
    if (curve.getNumEdges() == 0)
        return;
    u32 at = 0;
    while (at < m_points.size() && m_points[at].m_dist < x)
        ++at;
    if ((at < m_points.size() && std::fabs(m_points[at].m_dist - x) <= Epsilon) ||
        (at > 0 && std::fabs(m_points[at - 1].m_dist - x) <= Epsilon))
        return;
    PatchPoint point;
    point.m_dist = x;
    const u32 last = curve.getNumEdges() - 1;
    if (edge == 0xFFFFFFFFu)
    {
        u32 sample = 0;
        point.m_edge = 0;
        curve.getEdgeAndTAtDistance(point.m_edge, sample, x, point.m_t);
        point.m_t = point.m_t < 0.0f ? 0.0f : point.m_t;
    }
    else
    {
        point.m_edge = edge < last ? edge : last;
        point.m_t = 1.0f;
    }
    if (uvEdge == 0xFFFFFFFFu)
    {
        u32 sample = 0;
        point.m_uvEdge = 0;
        curve.getEdgeAndTAtDistance(point.m_uvEdge, sample, uvX, point.m_uvT);
        point.m_uvT = point.m_uvT < 0.0f ? 0.0f : point.m_uvT;
    }
    else
    {
        point.m_uvEdge = uvEdge < last ? uvEdge : last;
        point.m_uvT = 1.0f;
    }
    f32 w = m_midWidth;
    if (x < startZone)
    {
        const f32 r = x / startZone;
        point.m_color = rampColor(m_startColor, m_midColor, r);
        w = m_startWidth + r * (m_midWidth - m_startWidth);
    }
    else if (x <= visibleLength - endZone)
    {
        point.m_color = m_midColor;
    }
    else
    {
        const f32 r = endZone > 0.0f ? 1.0f - (visibleLength - x) / endZone : 1.0f;
        point.m_color = rampColor(m_midColor, m_endColor, r);
        w = m_midWidth + r * (m_endWidth - m_midWidth);
    }
    point.m_width = width(context, w, x);
    point.m_uvWeight = point.m_width > 0.1f ? point.m_width : 0.1f;
    if (!m_points.insert(m_points.begin() + at, point))
        ZOR_LOG_ERROR("BezierCurveRenderer: no memory for a curve point, point at %f dropped", static_cast<double>(x));
}

void BezierCurveRenderer::buildAdaptivePatches(const BezierCurve4<Vec3d>& curve, const BezierCurve4<f32>& uvCurve,
                                               f32 uvOffset, f32 uvScale, f32 midV, f32 extentV)
{
    if (m_points.size() < 2)
        return;
    // The UV value of a point: the UV curve's edge of the point's UV edge,
    // at its parameter (0 when the UV curve has no such edge).
    const auto uvValue = [&uvCurve](const PatchPoint& point) -> f32
    { return point.m_uvEdge < uvCurve.getNumEdges() ? uvCurve.getEdgeAt(point.m_uvEdge).getPos(point.m_uvT) : 0.0f; };
    const f32 uFirst = uvValue(m_points[0]);
    const Color& factor = m_patches.getCommonParam().m_colorFactor;
    SegmentWalk walk(curve, m_points);
    for (u32 i = 0; i + 1 < m_points.size(); ++i)
    {
        const PatchPoint& from = m_points[i];
        const PatchPoint& to = m_points[i + 1];
        const Bezier4<Vec3d> piece = walk.next(i);
        BezierPatchParams patch;
        patch.m_points[0].m_pos = Vec2d(piece.m_p0.x, piece.m_p0.y);
        patch.m_points[1].m_pos = Vec2d(piece.m_p1.x, piece.m_p1.y);
        patch.m_points[2].m_pos = Vec2d(piece.m_p2.x, piece.m_p2.y);
        patch.m_points[3].m_pos = Vec2d(piece.m_p3.x, piece.m_p3.y);
        const f32 u0 = (uvOffset + uvValue(from) - uFirst) * uvScale;
        const f32 u3 = (uvOffset + uvValue(to) - uFirst) * uvScale;
        const f32 a = from.m_uvWeight;
        const f32 b = to.m_uvWeight;
        const f32 leg1 = (patch.m_points[1].m_pos - patch.m_points[0].m_pos).norm() * (a + 0.75f * (b - a));
        const f32 leg2 = (patch.m_points[2].m_pos - patch.m_points[1].m_pos).norm() * (a + b) * 0.5f;
        const f32 leg3 = (patch.m_points[3].m_pos - patch.m_points[2].m_pos).norm() * (a + 0.25f * (b - a));
        const f32 legs = leg1 + leg2 + leg3;
        patch.m_points[0].m_u = u0;
        patch.m_points[3].m_u = u3;
        patch.m_points[1].m_u = legs > 0.0f ? u0 + leg1 * (u3 - u0) / legs : u0;
        patch.m_points[2].m_u = legs > 0.0f ? u3 - leg3 * (u3 - u0) / legs : u3;
        const f32 w0 = from.m_width;
        const f32 w3 = to.m_width;
        patch.m_points[0].m_width = w0;
        patch.m_points[1].m_width = w0 + (w3 - w0) / 3.0f;
        patch.m_points[2].m_width = w0 + 2.0f * (w3 - w0) / 3.0f;
        patch.m_points[3].m_width = w3;
        patch.m_startColor = factor * from.m_color;
        patch.m_endColor = factor * to.m_color;
        patch.m_vCenter = midV;
        patch.m_vSize = extentV;
        patch.m_segmentCount = segmentCount(to.m_dist - from.m_dist);
        m_patches.addBezierPatchToList(patch);
    }
}

void BezierCurveRenderer::draw(const vector<View*>& views, const ObjectRef& ref)
{
    m_patches.batchPrimitives(views, ref);
}
} // namespace ZOR
