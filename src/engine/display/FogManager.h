#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// Dynamic fog boxes: world rectangles in which objects are tinted by a colour
// that depends on their depth, fading in over a margin at the rectangle's
// edges. The frame driver empties the manager at the start of each display,
// fog-box components add their boxes while batching, the adapter asks which
// boxes touch each primitive it sets up (computeBVVisibility) and, when it
// commits a shader variant, for the shader constants of at most two of them.

namespace ZOR
{
// One fog box.
class FogParam
{
public:
    FogParam() { updateInternalValue(); }
    FogParam(const AABB& box, const Vec2d& fadeSize, f32 nearDepth, const Color& nearColor, f32 farDepth,
             const Color& farColor, bool useDepthLimit, f32 depthLimit);
    FogParam(const FogParam& other) = default;
    FogParam& operator=(const FogParam& other);

    // Recomputes the inner box, the inner half size and the reciprocals.
    void updateInternalValue();

    AABB m_box = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    // Width of the fade-in margin along x and along y.
    Vec2d m_fadeSize = Vec2d(0.0f, 0.0f);
    f32 m_nearDepth = 0.0f;
    Color m_nearColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    f32 m_farDepth = 1.0f;
    Color m_farColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    // When set, objects whose absolute depth is below |m_depthLimit| ignore
    // the box.
    bool m_useDepthLimit = false;
    f32 m_depthLimit = 0.0f;

    // Derived.
    AABB m_innerBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    Vec2d m_innerHalfSize = Vec2d(0.0f, 0.0f);
    Vec2d m_invFadeSize = Vec2d(0.0f, 0.0f);
    // 1 / (far - near); 0 when both depths are equal (the box then gives its
    // near colour at every depth instead of an infinite slope).
    f32 m_invDepthRange = 1.0f;
};

// Vertex constants of one box (three registers): box centre x, y, 0, 0;
// camera z minus the camera's fog depth offset, far depth, 1 / depth range,
// 1; near alpha, far alpha, 1, 1.
struct ShaderFogParamVS
{
    f32 m_registers[3][4];
};

// Pixel constants of one box (two registers): 1 / fade size x, y, inner half
// size x, y; the object's fog colour.
struct ShaderFogParamPS
{
    f32 m_registers[2][4];
};

class FogManager
{
public:
    static constexpr u32 MaxShaderBoxes = 2;

    // Begins a frame: the boxes of the previous frame are dropped.
    void startFrame();
    // Appends a copy of the box to the frame's boxes.
    void addFogBox(const FogParam& box);

    // Finds the boxes that touch the object's box (touching edges count) and,
    // for each, whether the object lies wholly inside its inner box. Returns
    // whether any box touches it.
    bool computeBVVisibility(const AABB& objectBox);

    // The box's fog colour at a depth: the near colour at or before its near
    // depth, the far colour at or beyond its far depth, linear between.
    static void computeObjectFog(Color& out, const FogParam& box, f32 depth);

    // Shader constants of the first two touching boxes (a box skipped by its
    // depth limit still takes one of the two places); slots receive each
    // produced box's place among the touching boxes.
    void computeShaderFogConstant(vector<ShaderFogParamVS>& vs, vector<ShaderFogParamPS>& ps, vector<u32>& slots,
                                  f32 alphaScale, f32 objectDepth, f32 fogDepth) const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    u32 getBoxCount() const { return m_boxes.size(); }
    const FogParam& getBox(u32 index) const { return m_boxes[index]; }
    u32 getVisibleBoxCount() const { return m_visibleBoxes.size(); }
    u32 getVisibleBox(u32 index) const { return m_visibleBoxes[index]; }
    bool isInsideInner(u32 index) const { return m_insideInner[index] != 0; }

private:
    bool m_enabled = true;
    SafeArray<FogParam, 8> m_boxes;
    SafeArray<u32> m_visibleBoxes;
    SafeArray<u8> m_insideInner;
};
} // namespace ZOR
