#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/GFXAdapter_shaderBuffer.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// Textured ribbons along planar cubic Bezier curves. The curve is evaluated
// on the graphics processor from packed constants: the CPU side only packs
// each patch (four control points with a texture coordinate and a width, two
// end colours, a texture band) into shader buffers of 24 patches, and the
// adapter draws a grid per patch.

namespace ZOR
{
class GFX_MATERIAL;
class ObjectRef;
class View;
struct PrimitiveContext;

// Four control values of a cubic Bezier (f32 or Vec2d).
template <typename T>
class Bezier4
{
public:
    Bezier4() = default;
    Bezier4(const T& p0, const T& p1, const T& p2, const T& p3) : m_p0(p0), m_p1(p1), m_p2(p2), m_p3(p3) {}

    // The curve at t.
    T getPos(f32 t) const
    {
        Bezier4 left;
        Bezier4 right;
        split(t, left, right);
        return left.m_p3;
    }

    // De Casteljau subdivision at t: `left` covers [0, t], `right` [t, 1];
    // both share the curve point at t.
    void split(f32 t, Bezier4& left, Bezier4& right) const
    {
        const T p01 = lerp(m_p0, m_p1, t);
        const T p12 = lerp(m_p1, m_p2, t);
        const T p23 = lerp(m_p2, m_p3, t);
        const T p012 = lerp(p01, p12, t);
        const T p123 = lerp(p12, p23, t);
        const T mid = lerp(p012, p123, t);
        left = Bezier4(m_p0, p01, p012, mid);
        right = Bezier4(mid, p123, p23, m_p3);
    }

    // The part of the curve over [t, 1], as its own curve on [0, 1].
    Bezier4 getSegmentRight(f32 t) const
    {
        Bezier4 left;
        Bezier4 right;
        split(t, left, right);
        return right;
    }

    T m_p0 = T();
    T m_p1 = T();
    T m_p2 = T();
    T m_p3 = T();

private:
    static T lerp(const T& a, const T& b, f32 t) { return a + (b - a) * t; }
};

// One patch.
class BezierPatchParams
{
public:
    static constexpr u32 NoSegmentCount = 0xFFFFFFFFu;
    // Floats a patch takes in the geometry and in the colour block.
    static constexpr u32 GeometryFloats = 20;
    static constexpr u32 ColorFloats = 8;

    struct ControlPoint
    {
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        f32 m_u = 0.0f;
        f32 m_width = 1.0f;
    };

    BezierPatchParams();

    // The texture rectangle: its along-curve extent sets the end points' u,
    // its across extent the band (swapped when the texture is turned).
    void setUVs(const Vec2d& uv0, const Vec2d& uv1, bool swap);
    // Places the inner points' u and width by chord length between the end
    // points' values; false (nothing changed) when the control polygon is
    // shorter than 0.00001.
    bool computeMidUvWidthValues();

    // The patch's positions and u values as cubic curves.
    Bezier4<Vec2d> getPosCurve() const;
    Bezier4<f32> getUCurve() const;
    void setPosCurve(const Bezier4<Vec2d>& curve);
    void setUCurve(const Bezier4<f32>& curve);

    // Its packed geometry (x, y, u, width per point; vCenter, vSize, 0, 0)
    // and colours (start then end, r g b a).
    void packGeometry(f32* out) const;
    void packColors(f32* out) const;

    ControlPoint m_points[4];
    Color m_startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_endColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_vCenter = 0.5f;
    f32 m_vSize = 1.0f;
    // Grid segments along this patch when the container draws per patch.
    u32 m_segmentCount = NoSegmentCount;
};

// A patch faded in at its start and out at its end (curve parameters 0..1).
class BezierPatchFadeParams
{
public:
    BezierPatchParams m_params;
    f32 m_startWidth = 1.0f;
    f32 m_endWidth = 1.0f;
    Vec2d m_uvMin = Vec2d(0.0f, 0.0f);
    Vec2d m_uvMax = Vec2d(1.0f, 1.0f);
    f32 m_fadeInEnd = 0.0f;
    f32 m_fadeInAlpha = 0.0f;
    f32 m_fadeInWidth = 0.0f;
    f32 m_fadeOutStart = 1.0f;
    f32 m_fadeOutAlpha = 0.0f;
    f32 m_fadeOutWidth = 0.0f;
};

// Grid divisions across and along each patch; "PerPatch" draws each patch
// with its own segment count.
enum BezierDivMode : u32
{
    BezierDiv_2x8 = 1,
    BezierDiv_2x2 = 2,
    BezierDiv_4x4 = 4,
    BezierDiv_1xPerPatch = 5,
    BezierDiv_2xPerPatch = 6,
    BezierDiv_4xPerPatch = 7,
};

// The patches of one owner for one frame, drawn with one material.
class BezierPatchContainer : public GFXPrimitive
{
public:
    static constexpr u32 PatchesPerBuffer = 24;
    // vDiv of the per-patch modes.
    static constexpr u32 PerPatchDiv = 128;

    BezierPatchContainer() = default;
    ~BezierPatchContainer() = default;
    BezierPatchContainer(const BezierPatchContainer&) = delete;
    BezierPatchContainer& operator=(const BezierPatchContainer&) = delete;

    // Forgets the patches; the buffers keep their memory.
    void clearList();
    // Packs one patch (a new buffer every 24 patches). False when memory for
    // a new buffer cannot be had (the patch is dropped with a log line).
    bool addBezierPatchToList(const BezierPatchParams& params);
    // Sets the patch's UVs and widths, then adds it whole, or as its fade-in
    // piece, fade-out piece and middle (in that order); a fade whose in-end
    // lies after its out-start is added whole in red.
    void addBezierPatchFadeToList(BezierPatchFadeParams& fade);
    // Sets (hDiv, vDiv) from the mode; other values change nothing.
    void setDivMode(BezierDivMode mode);

    // Queues the container in the views' main lists at depth + depthOffset.
    void batchPrimitives(const vector<View*>& views, const ObjectRef& owner);
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;
    // Binds the material, lets the adapter prepare the grid and sends every
    // buffer (with its patches' segment counts in the per-patch modes, which
    // the adapter bounds to its grid). Without a material nothing is drawn.
    void DrawShaderList(const PrimitiveContext& context, GFXAdapter* adapter);

    void onResourceLoaded() {}
    // Releases the buffers' memory and forgets the patches too: segment
    // counts kept without their buffers would no longer line up with the
    // patches added next.
    void onUnloadResources();

    u32 getPatchCount() const { return m_segmentCounts.size(); }
    u32 getBufferCount() const { return m_buffers.size(); }
    const GFXAdapter_shaderBuffer& getBuffer(u32 i) const { return m_buffers[i]; }
    const SafeArray<u32>& getSegmentCounts() const { return m_segmentCounts; }
    u32 getHDiv() const { return m_hDiv; }
    u32 getVDiv() const { return m_vDiv; }

    u32 m_hDiv = 2;
    u32 m_vDiv = 8;
    f32 m_depth = 0.0f;
    // Not owned.
    const GFX_MATERIAL* m_material = nullptr;
    // The texture is turned: its along-curve coordinate comes from the UV
    // rectangle's y.
    bool m_swapUV = false;
    // Added to m_depth when the container is queued.
    f32 m_depthOffset = 0.0f;

private:
    SafeArray<u32> m_segmentCounts;
    vector<GFXAdapter_shaderBuffer> m_buffers;
};
} // namespace ZOR
