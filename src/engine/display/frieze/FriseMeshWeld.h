#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/types.h"
#include "engine/display/VertexFormat.h"

// Welding of a frieze mesh's duplicate vertices, once per index list before
// the mesh's buffers are made. The vertices are ordered by their distance
// from the origin; walking that order, a vertex at the position of the
// current anchor with the anchor's UV is replaced by the anchor in the index
// list, one at the anchor's position with another UV takes the anchor's data
// but keeps its UV (so both draw the same point and colour), and any other
// vertex becomes the anchor. No vertex is removed; two vertices at one
// position that another position at the same distance separates in that
// order are left apart.

namespace ZOR
{
namespace FriseWeld
{
constexpr f32 Tolerance = 0.00001f;

template <typename Vertex>
f32 sqrDistanceFromOrigin(const Vertex& v)
{
    return v.m_pos.x * v.m_pos.x + v.m_pos.y * v.m_pos.y + v.m_pos.z * v.m_pos.z;
}

template <typename Vertex>
bool isSamePosition(const Vertex& a, const Vertex& b)
{
    const f32 dx = a.m_pos.x - b.m_pos.x;
    const f32 dy = a.m_pos.y - b.m_pos.y;
    const f32 dz = a.m_pos.z - b.m_pos.z;
    return dx * dx + dy * dy + dz * dz < Tolerance;
}

template <typename Vertex>
bool VertexPtrPosLower(const Vertex* a, const Vertex* b)
{
    return sqrDistanceFromOrigin(*a) < sqrDistanceFromOrigin(*b);
}

template <typename Vertex>
bool VertexPtrEqual(const Vertex* a, const Vertex* b)
{
    const f32 du = a->m_uv.x - b->m_uv.x;
    const f32 dv = a->m_uv.y - b->m_uv.y;
    return isSamePosition(*a, *b) && du * du + dv * dv < Tolerance;
}

// What a vertex at the place of its anchor takes from it: all but the UV (an
// animated vertex also takes its motion).
inline void copyWeldedData(VertexPCT& to, const VertexPCT& from)
{
    to.m_pos = from.m_pos;
    to.m_color = from.m_color;
}

inline void copyWeldedData(VertexPNC3T& to, const VertexPNC3T& from)
{
    to.m_pos = from.m_pos;
    to.m_color = from.m_color;
    to.m_uv2 = from.m_uv2;
    to.m_uv3 = from.m_uv3;
    to.m_uv4 = from.m_uv4;
}

// indices: the 16-bit index list; vertices: the whole vertex list of the
// mesh; copyData(to, from) copies what a vertex at the same place shares
// with its anchor (all but the UV).
template <typename Indices, typename Vertices, typename CopyData>
void WeldMeshData(Indices& indices, Vertices& vertices, CopyData copyData)
{
    const u32 count = u32(vertices.size());
    if (count < 2)
        return;
    std::vector<u32> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](u32 a, u32 b) { return VertexPtrPosLower(&vertices[a], &vertices[b]); });
    // Each vertex is replaced by at most one anchor; anchors are never
    // replaced themselves.
    std::vector<u32> replacement(count);
    std::iota(replacement.begin(), replacement.end(), 0u);
    bool welded = false;
    u32 anchor = order[0];
    for (u32 k = 1; k < count; ++k)
    {
        const u32 index = order[k];
        if (VertexPtrEqual(&vertices[anchor], &vertices[index]))
        {
            replacement[index] = anchor;
            welded = true;
        }
        else if (isSamePosition(vertices[anchor], vertices[index]))
            copyData(vertices[index], vertices[anchor]);
        else
            anchor = index;
    }
    if (!welded)
        return;
    for (u32 i = 0; i < u32(indices.size()); ++i)
    {
        if (indices[i] < count)
            indices[i] = u16(replacement[indices[i]]);
    }
}
} // namespace FriseWeld
} // namespace ZOR
