#include "gameplay/Tools/BezierCurveRenderer.h"

#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"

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
}

void BezierCurveRenderer::addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, bool flipV,
                                   f32 uStart, f32 vStart, f32 vEnd)
{
    const f32 total = curve.getTotalLength();
    // A tile length of 0 or less would spread the texture over no length:
    // such a curve takes the texture once, as a stretched one does.
    const f32 span = (m_stretchTexture || !(m_tileLength > 0.0f)) ? 1.0f : total / m_tileLength;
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
            point.m_color = r <= SnapLow    ? zone.m_startColor
                            : r >= SnapHigh ? zone.m_endColor
                                            : Color::Interpolate(zone.m_startColor, zone.m_endColor, r);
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

    Bezier4<Vec3d> working = edgeCurve(curve.getEdgeAt(m_points[0].m_edge));
    f32 tPrevious = m_points[0].m_t;
    if (tPrevious > Epsilon)
        working = working.getSegmentRight(tPrevious);

    for (u32 i = 0; i + 1 < m_points.size(); ++i)
    {
        const PatchPoint& from = m_points[i];
        const PatchPoint& to = m_points[i + 1];
        Bezier4<Vec3d> patchCurve = working;
        if (to.m_t < 1.0f)
        {
            const f32 rest = 1.0f - tPrevious;
            const f32 s = rest > 0.0f ? (to.m_t - tPrevious) / rest : 1.0f;
            Bezier4<Vec3d> right;
            working.split(s, patchCurve, right);
            working = right;
            tPrevious = to.m_t;
        }
        else if (i + 2 < m_points.size() && to.m_edge + 1 < curve.getNumEdges())
        {
            working = edgeCurve(curve.getEdgeAt(to.m_edge + 1));
            tPrevious = 0.0f;
        }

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
        if (m_invSubdivisionLength > 0.0f)
        {
            const f32 steps = m_invSubdivisionLength * (to.m_dist - from.m_dist);
            u32 n = steps >= static_cast<f32>(MaxSubdivisions) ? MaxSubdivisions
                    : steps >= 1.0f                            ? static_cast<u32>(steps)
                                                               : 1u;
            patch.m_segmentCount = n;
        }
        else
        {
            patch.m_segmentCount = BezierPatchParams::NoSegmentCount;
        }
        if (patch.computeMidUvWidthValues())
            m_patches.addBezierPatchToList(patch);
    }
}

void BezierCurveRenderer::draw(const vector<View*>& views, const ObjectRef& ref)
{
    m_patches.batchPrimitives(views, ref);
}
} // namespace ZOR
