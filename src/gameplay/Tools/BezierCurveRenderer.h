#pragma once

#include "core/container/vector.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// A curve of cubic Bezier edges drawn as a textured, coloured ribbon of
// patches. Along the curve a fade-in zone, a middle and a fade-out zone
// carry the colour and the width from their start values to their end
// values. The owner clears the renderer every frame, adds its curves, then
// draws it.

namespace ZOR
{
class ObjectRef;
class ResourceContainer;
class Transform3d;
class View;

class BezierCurveRenderer_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BezierCurveRenderer_Template)

public:
    // Loads the material's resources; false when the division mode is not
    // one the patch container knows.
    bool onTemplateLoaded(ResourceContainer* container);
    void onTemplateDelete(ResourceContainer* container);

    f32 m_startLength = 2.0f;
    f32 m_endLength = 2.0f;
    f32 m_startWidth = 1.0f;
    f32 m_midWidth = 1.0f;
    f32 m_endWidth = 1.0f;
    // Legacy text data only: alphas written in front of the colours, which
    // replace them.
    f32 m_startAlpha = 0.0f;
    f32 m_midAlpha = 1.0f;
    f32 m_endAlpha = 0.0f;
    Color m_startColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    Color m_midColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // Curve length of one texture repeat.
    f32 m_tileLength = 1.0f;
    // The texture runs once over the whole curve.
    bool m_stretchTexture = false;
    // Curve length per tessellation step; 0 or less: the container's counts.
    f32 m_subdivisionLength = 0.1f;
    GFXPrimitiveParam m_primitiveParam;
    GFXMaterialSerializable m_material;
    BezierDivMode m_divMode = BezierDiv_4xPerPatch;
};

class BezierCurveRenderer
{
public:
    // A point where a patch starts or ends.
    struct PatchPoint
    {
        f32 m_dist = 0.0f;
        u32 m_edge = 0xFFFFFFFFu;
        f32 m_t = 0.0f;
        Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        f32 m_width = 1.0f;
        // Adaptive curves: the UV-curve edge and parameter giving the
        // point's u, and the weight placing the inner u values (the width,
        // at least 0.1).
        u32 m_uvEdge = 0xFFFFFFFFu;
        f32 m_uvT = 0.0f;
        f32 m_uvWeight = 1.0f;
    };

    // The width used at a distance along the curve, from the zone's width.
    using WidthFunction = f32 (*)(const void* context, f32 width, f32 distance);

    BezierCurveRenderer();
    BezierCurveRenderer(const BezierCurveRenderer&) = delete;
    BezierCurveRenderer& operator=(const BezierCurveRenderer&) = delete;

    // Takes the template's look; the template (its material) must outlive
    // the renderer's drawing.
    void onLoaded(const BezierCurveRenderer_Template& tpl);
    // Empties the patch and point lists; once per frame before the curves
    // are added.
    void prepareDraw();
    // The whole curve, u running from uStart over the curve length in tiles
    // (or over 1 with a stretched texture), v from vStart to vEnd.
    void addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, bool flipV, f32 uStart, f32 vStart,
                  f32 vEnd);
    // The curve from dStart to dEnd with texture coordinates from uvStart to
    // uvEnd; width(w, d) gives the width drawn at distance d where the zones
    // give w.
    template <typename F>
    void addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, f32 dStart, f32 dEnd,
                  const Vec2d& uvStart, const Vec2d& uvEnd, bool flipV, const F& width)
    {
        const WidthFunction call = [](const void* context, f32 w, f32 d) -> f32
        { return (*static_cast<const F*>(context))(w, d); };
        addCurve(curve, transform, dStart, dEnd, uvStart, uvEnd, flipV, call, &width);
    }
    void addCurve(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, f32 dStart, f32 dEnd,
                  const Vec2d& uvStart, const Vec2d& uvEnd, bool flipV, WidthFunction width, const void* context);
    // The curve from dStart to dEnd with u read from a UV curve of one edge
    // per curve edge: the point at distance x takes the UV curve's value at
    // x + uvShift, less the first point's, plus uvOffset, times uvScale. The
    // colour and width zones lie on [0, visibleLength] whatever stretch is
    // drawn; v runs over midV -/+ extentV / 2.
    template <typename F>
    void addCurveAdaptive(const BezierCurve4<Vec3d>& curve, const BezierCurve4<f32>& uvCurve, f32 dStart, f32 dEnd,
                          f32 uvShift, f32 uvOffset, f32 uvScale, f32 midV, f32 extentV, f32 visibleLength,
                          const F& width)
    {
        const WidthFunction call = [](const void* context, f32 w, f32 d) -> f32
        { return (*static_cast<const F*>(context))(w, d); };
        addCurveAdaptive(curve, uvCurve, dStart, dEnd, uvShift, uvOffset, uvScale, midV, extentV, visibleLength, call,
                         &width);
    }
    void addCurveAdaptive(const BezierCurve4<Vec3d>& curve, const BezierCurve4<f32>& uvCurve, f32 dStart, f32 dEnd,
                          f32 uvShift, f32 uvOffset, f32 uvScale, f32 midV, f32 extentV, f32 visibleLength,
                          WidthFunction width, const void* context);
    // Inserts a point of an adaptive curve at distance x, kept sorted; a
    // point within 0.00001 of one already there is not added. An edge (or
    // UV edge) of 0xFFFFFFFF locates the point (or its UV position uvX) by
    // distance; any other value puts it at the end of that edge.
    void addPointAdaptive(const BezierCurve4<Vec3d>& curve, f32 x, u32 edge, f32 uvX, u32 uvEdge, f32 startZone,
                          f32 endZone, f32 visibleLength, WidthFunction width, const void* context);
    // The width unchanged.
    static f32 getDefaultScale(f32 width, f32 distance)
    {
        (void)distance;
        return width;
    }
    // Queues the patches in the views.
    void draw(const vector<View*>& views, const ObjectRef& ref);

    // Curve length of one texture repeat.
    f32 getTileLength() const { return m_tileLength; }
    void setTileLength(f32 length) { m_tileLength = length; }
    // The largest of the three widths.
    f32 getMaxWidth() const;
    // Scales the three widths and the texture length.
    void scaleWidths(f32 factor);

    // The points of the last curve added.
    const vector<PatchPoint, MemoryId::mId_Vector>& getPoints() const { return m_points; }
    BezierPatchContainer& getPatches() { return m_patches; }
    const BezierPatchContainer& getPatches() const { return m_patches; }

private:
    struct Zone;

    void buildPoints(const BezierCurve4<Vec3d>& curve, f32 dStart, f32 dEnd, WidthFunction width, const void* context);
    void addZonePoints(const BezierCurve4<Vec3d>& curve, const Zone& zone, u32& edge, u32& cursor);
    void buildPatches(const BezierCurve4<Vec3d>& curve, const Transform3d* transform, f32 dStart, f32 length,
                      const Vec2d& uvStart, const Vec2d& uvEnd, bool flipV);
    void buildAdaptivePatches(const BezierCurve4<Vec3d>& curve, const BezierCurve4<f32>& uvCurve, f32 uvOffset,
                              f32 uvScale, f32 midV, f32 extentV);
    u32 segmentCount(f32 length) const;

    f32 m_startLength = 2.0f;
    f32 m_endLength = 2.0f;
    f32 m_startWidth = 1.0f;
    f32 m_midWidth = 1.0f;
    f32 m_endWidth = 1.0f;
    Color m_startColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    Color m_midColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    f32 m_tileLength = 1.0f;
    bool m_stretchTexture = false;
    // 0: the container's tessellation counts.
    f32 m_invSubdivisionLength = 0.0f;
    vector<PatchPoint, MemoryId::mId_Vector> m_points;
    BezierPatchContainer m_patches;
};
} // namespace ZOR
