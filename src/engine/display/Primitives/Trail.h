#pragma once

#include "core/container/SafeArray.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "engine/display/Primitives/GFXPrimitive.h"

// A ribbon that follows a moving point. Each frame the owner adds the
// current position; the trail keeps the newest positions in a ring (as many
// as its template says), gives each a width, an alpha and a texture
// coordinate running from the head to the tail, and draws the ribbon as a
// strip of two vertices per point through the adapter's drawTrail3D. Long
// jumps can be smoothed by Catmull-Rom subdivision, and the whole trail can
// fade out.

namespace ZOR
{
class AABB;
class Trail_Template;

// One ring entry.
struct TrailPoint
{
    Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
    // Unit direction across the ribbon in the xy plane.
    f32 m_normal[2] = {0.0f, 0.0f};
    f32 m_width = 0.0f;
    // Left edge (t, 0) and right edge (t, 1); t is 0 at the head.
    f32 m_uvLeft[2] = {0.0f, 0.0f};
    f32 m_uvRight[2] = {0.0f, 1.0f};
    f32 m_alpha = 0.0f;
    // The point counts only while this is above 0.
    i32 m_life = 0;
};

class Trail : public GFXPrimitive
{
public:
    // Squared steps below this between two points drop the new point.
    static constexpr f32 MinSquaredStep = 0.001f;
    // Lengths at or below this normalise to zero.
    static constexpr f32 NormalEpsilon = 1e-5f;
    // Jumps of this many spline steps or more are not subdivided (the step
    // between inserted points would be lost in rounding).
    static constexpr f32 MaxSubdivisionSegments = 1e7f;
    // Most points a ring holds, whatever the template asks (the adapter draws
    // at most 64 of them).
    static constexpr u32 MaxPoints = 1024;

    Trail() : GFXPrimitive(Type_Default) {}
    ~Trail() = default;

    // The template is not owned; initData sizes the ring from it.
    void setTemplate(const Trail_Template* tpl) { m_template = tpl; }
    const Trail_Template* getTemplate() const { return m_template; }

    // Current colour = template colour; the ring sized to the template's
    // point count, every life 0. False when the ring cannot be allocated.
    bool initData();
    // No points, every life 0, current colour = template colour.
    void clear();
    // Sets the override colour and the current colour.
    void setColor(const Color& color);
    // Current colour = base colour (override or template) times color.
    void multiplyColor(const Color& color);
    // Fade timer = the template's fade duration.
    void startFade();
    // Runs the fade: false once it is over (the owner stops drawing);
    // otherwise the current colour is the base colour with its alpha scaled
    // by the time left.
    bool fade(f32 dt);

    // Adds the position as the new head (angle orients the first point's
    // normal), with subdivision or minimum distance as the template asks.
    void addPoint(const Vec3d& pos, f32 angle);
    // Width, alpha and texture coordinate of every point behind the head;
    // ages the points when aging is on.
    void update();
    // Grows the box by both edges of every live point.
    void updateAABB(AABB& box) const;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    u32 getCount() const { return m_count; }
    i32 getHead() const { return m_head; }
    // The ring entry `back` steps behind the head (0: the head).
    const TrailPoint& getPoint(u32 back) const { return m_points[ringIndex(m_head - static_cast<i32>(back))]; }
    const SafeArray<TrailPoint>& getPoints() const { return m_points; }
    // Rebuilt by each draw: left and right edge of each point, head first.
    const SafeArray<Vec3d>& getVertices() const { return m_vertices; }
    const Color& getCurrentColor() const { return m_currentColor; }

    void setWidthScale(f32 scale) { m_widthScale = scale; }
    f32 getWidthScale() const { return m_widthScale; }
    // 2D trails: widths times the viewport height, y measured from the top.
    void set2D(bool is2D) { m_is2D = is2D; }
    bool is2D() const { return m_is2D; }
    void setAlphaMultiplier(f32 alpha) { m_alphaMultiplier = alpha; }
    f32 getAlphaMultiplier() const { return m_alphaMultiplier; }
    void setAging(bool aging) { m_aging = aging; }
    bool isAging() const { return m_aging; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isColorOverridden() const { return m_colorOverridden; }
    f32 getFadeTimer() const { return m_fadeTimer; }

private:
    u32 ringIndex(i32 index) const;
    const Color& baseColor() const;
    // Width scale times the viewport height (2D) or 1 (3D).
    f32 widthFactor() const;
    void storePoint(const Vec3d& pos, f32 angle);
    // The head goes: the point before it becomes the head.
    void removeHead();

    const Trail_Template* m_template = nullptr;
    // Kept for the data's sake; the trail does not read them.
    [[maybe_unused]] u32 m_reserved0 = 4;
    [[maybe_unused]] u32 m_reserved1 = 128;
    [[maybe_unused]] i32 m_reserved2 = -1;
    Color m_currentColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_widthScale = 1.0f;
    bool m_is2D = false;
    f32 m_alphaMultiplier = 1.0f;
    f32 m_fadeTimer = 0.0f;
    u32 m_count = 0;
    i32 m_head = -1;
    SafeArray<TrailPoint> m_points;
    SafeArray<Vec3d> m_vertices;
    bool m_aging = false;
    bool m_colorOverridden = false;
    Color m_overrideColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_enabled = true;
};
} // namespace ZOR
