#pragma once

#include "core/math/ColorInteger.h"
#include "core/math/Vec2d.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/frieze/FriseBuildData.h"

#include <vector>

// The overlay build method's sprite scatter: small sprites cut from a UV
// atlas are laid along every visible edge in a pseudo-random arrangement
// seeded from that edge alone, so a frieze always looks the same. The top
// corners carry a blend index 1..8 that picks one of the overlay
// displacement entries; the bottom corners carry 0 and stay put.

namespace ZOR
{
// One atlas rectangle: (uMin, vMin) and (uMax, vMax).
struct OverlayUvRect
{
    Vec2d m_min = Vec2d(0.0f, 0.0f);
    Vec2d m_max = Vec2d(1.0f, 1.0f);
};

struct OverlayScatterParams
{
    f32 m_height = 1.0f;         // the frieze's build height
    f32 m_overlayScale = 1.0f;   // world size of one atlas unit
    f32 m_overlayDensity = 1.0f; // 1 packs sprites, 0 spreads them most
    ColorInteger m_colorDown = ColorInteger(0xFFFFFFFFu);
    ColorInteger m_colorUp = ColorInteger(0xFFFFFFFFu);
};

// The shared linear congruential step and its [0, 1) value (top 23 bits).
u32 overlayNext(u32 state);
f32 overlayUnit(u32 state);

// Appends one sprite: corners 0 and 2 at the bottom (blend index 0), 1 and
// 3 at the top (blend index spriteIndex mod 256), all at Z 0, as triangles
// (0, 1, 2) and (1, 3, 2). False, with nothing added, when the 16-bit
// indices would not reach the new vertices.
bool buildVB_Overlay_Quad(const Vec2d* corners, const Vec2d* uvs, const ColorInteger* colors, u32 spriteIndex,
                          std::vector<VertexPCBT>& vertices, std::vector<u16>& indices);

// Appends the sprites of the edges to vertices and indices. Snapped edges
// and those whose hidden entry is true (when given) get none. The buffers
// keep to 65,536 vertices: a sprite that would pass that is not added.
// Returns the number of sprites added.
u32 scatterOverlaySprites(const std::vector<edgeFrieze>& edges, const std::vector<bool>* hidden,
                          const std::vector<OverlayUvRect>& atlas, const OverlayScatterParams& params,
                          std::vector<VertexPCBT>& vertices, std::vector<u16>& indices);
} // namespace ZOR
