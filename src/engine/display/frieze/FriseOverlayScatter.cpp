#include "engine/display/frieze/FriseOverlayScatter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 MaxVertices = 65536;

f32 fraction(f32 value)
{
    return value - std::floor(value);
}

} // namespace

bool buildVB_Overlay_Quad(const Vec2d* corners, const Vec2d* uvs, const ColorInteger* colors, u32 spriteIndex,
                          std::vector<VertexPCBT>& vertices, std::vector<u16>& indices)
{
    const size_t n = vertices.size();
    if (n + 4 > MaxVertices)
        return false;
    for (u32 i = 0; i < 4; ++i)
    {
        VertexPCBT vertex;
        vertex.m_pos = Vec3d(corners[i].x, corners[i].y, 0.0f);
        vertex.m_color = colors[i];
        vertex.m_blendIndex = (i & 1u) != 0 ? spriteIndex % 256u : 0u;
        vertex.m_uv = uvs[i];
        vertices.push_back(vertex);
    }
    const u16 base = static_cast<u16>(n);
    const u16 triangles[6] = {base, u16(base + 1), u16(base + 2), u16(base + 1), u16(base + 3), u16(base + 2)};
    indices.insert(indices.end(), triangles, triangles + 6);
    return true;
}

u32 overlayNext(u32 state)
{
    return state * 1664525u + 1013904223u;
}

f32 overlayUnit(u32 state)
{
    const u32 bits = 0x3F800000u | (state >> 9);
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}

u32 scatterOverlaySprites(const std::vector<edgeFrieze>& edges, const std::vector<bool>* hidden,
                          const std::vector<OverlayUvRect>& atlas, const OverlayScatterParams& params,
                          std::vector<VertexPCBT>& vertices, std::vector<u16>& indices)
{
    const u32 rectCount = static_cast<u32>(atlas.size());
    if (rectCount == 0)
        return 0;
    const f32 jitter = 1.0f - std::clamp(params.m_overlayDensity, 0.0f, 1.0f);
    const f32 scale = params.m_overlayScale;
    const ColorInteger colors[4] = {params.m_colorDown, params.m_colorUp, params.m_colorDown, params.m_colorUp};
    u32 counter = 0;
    u32 added = 0;
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const edgeFrieze& edge = edges[i];
        if (edge.isSnap() || (hidden != nullptr && i < hidden->size() && (*hidden)[i]))
            continue;
        const Vec2d start = edge.m_points[0];
        const Vec2d sight = edge.m_direction;
        const Vec2d normal = edge.m_normal;
        const f32 norm = edge.m_norm;
        if (!(norm > 0.0f))
            continue;

        const f32 seedValue = std::fabs(start.x) * norm;
        u32 s = seedValue < 4294967296.0f ? static_cast<u32>(seedValue) : 0xFFFFFFFFu;
        u32 rect = 0;
        if (rectCount > 1)
        {
            s = overlayNext(s);
            rect = s % rectCount;
        }
        f32 du = atlas[rect].m_max.x - atlas[rect].m_min.x;
        f32 dv = atlas[rect].m_max.y - atlas[rect].m_min.y;
        f32 w = du * scale;
        const u32 r1 = overlayNext(s);
        const u32 r2 = overlayNext(r1);
        const u32 r3 = overlayNext(r2);
        u32 previous = overlayNext(r3); // r4
        f32 t = 2.0f * jitter * overlayUnit(previous);
        f32 h = dv * scale;
        f32 k = du * static_cast<f32>(r1 % 101u);
        f32 e = params.m_height * fraction(10.0f * overlayUnit(r3));
        u32 mirror = r2;
        // Guards a degenerate atlas (zero widths) against an endless walk.
        u32 guard = 0;
        while (w + t <= norm && guard++ < MaxVertices / 4)
        {
            Vec2d corners[4];
            corners[0] = start + sight * t + normal * e;
            corners[1] = corners[0] + normal * h;
            corners[2] = corners[0] + sight * w;
            corners[3] = corners[2] + normal * h;
            const f32 uMin = atlas[rect].m_min.x + k;
            const f32 uMax = atlas[rect].m_max.x + k;
            const bool straight = overlayUnit(mirror) * 20.0f - 10.0f > 0.0f;
            const f32 uLeft = straight ? uMin : uMax;
            const f32 uRight = straight ? uMax : uMin;
            const f32 vMin = atlas[rect].m_min.y;
            const f32 vMax = atlas[rect].m_max.y;
            const Vec2d uvs[4] = {Vec2d(uLeft, vMax), Vec2d(uLeft, vMin), Vec2d(uRight, vMax), Vec2d(uRight, vMin)};
            ++counter;
            if (!buildVB_Overlay_Quad(corners, uvs, colors, counter, vertices, indices))
                return added;
            ++added;

            const u32 r5 = overlayNext(previous);
            t += std::max(w / 2.0f, 2.0f * jitter * overlayUnit(r5));
            const u32 r6 = overlayNext(r5);
            rect = (r6 % 1001u) % rectCount;
            counter %= 8u;
            const u32 r7 = overlayNext(r6);
            const f32 g = 0.8f + 0.40000004f * overlayUnit(r7);
            du = atlas[rect].m_max.x - atlas[rect].m_min.x;
            dv = atlas[rect].m_max.y - atlas[rect].m_min.y;
            w = g * du * scale;
            h = dv * scale;
            const u32 r8 = overlayNext(r7);
            k = du * static_cast<f32>(r8 % 101u);
            mirror = overlayNext(r8);
            const u32 r10 = overlayNext(mirror);
            e = params.m_height * fraction(10.0f * overlayUnit(r10));
            previous = r10;
        }
    }
    return added;
}
} // namespace ZOR
