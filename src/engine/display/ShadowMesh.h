#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"

// The ground shadow of a graphic component: a textured strip of up to four
// segments laid along a line of up to five points, drawn as one mesh with an
// identity world matrix. The component owns it and rebuilds the points and
// the vertex cache each frame the owner asks for the shadow.

namespace ZOR
{
class GFXAdapter;

class ShadowMesh
{
public:
    static constexpr u32 PointCount = 5;
    static constexpr u32 VertexCount = 10;
    // Four quads of two triangles.
    static constexpr u32 IndexCount = 24;

    // Gives the mesh's first element (which must exist) a new index buffer
    // of the strip's four quads, and the mesh an identity world matrix.
    // False when there is no element or the adapter gives no buffer.
    bool attachStripIndices(GFXAdapter& adapter);

    // Segments between the used points.
    u32 getSegmentCount() const { return m_endPoint - m_firstPoint; }

    ZOR_Mesh m_mesh;
    VertexPCT m_vertices[VertexCount] = {};
    // Points 1 to 3 are always used; 0 and 4 only when the strip wraps onto
    // the previous or the next edge.
    Vec3d m_points[PointCount];
    u32 m_firstPoint = 1;
    u32 m_endPoint = 3;
    // The points of this frame are usable.
    bool m_valid = false;
    // 0..1: scales thickness and opacity (and length when placed by ray).
    f32 m_intensity = 1.0f;
    // Set by the owner (per played animation, for example).
    f32 m_sizeMultiplier = 1.0f;
};
} // namespace ZOR
