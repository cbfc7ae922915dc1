#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

// Helpers of the polygon routines: the separating-axis search on face
// normals and the clipping of an incident edge against a reference face.

namespace ZOR
{
class PhysShapePolygon;
class Transform2d;

// A clipped point and the features it comes from.
struct ClipVertex
{
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    u32 m_referenceEdge = 0;
    u32 m_incidentEdge = 0;
    u32 m_incidentVertex = 0;
};

// The placement of a shape at pos turned by angle: columns (cos, sin) and
// (-sin, cos), translation pos.
Transform2d makeShapeTransform(const Vec2d& pos, f32 angle);

// The largest separation of p2 from the face lines of p1 (positive: apart),
// found by a walk from the face that looks towards p2's centroid. edgeIndex
// receives the face when no face separates the two. The largest float for
// a p1 without edges or a p2 without corners.
f32 FindMaxSeparation(const PhysShapePolygon* p1, const Transform2d& xf1, const PhysShapePolygon* p2,
                      const Transform2d& xf2, u32* edgeIndex);
// How far p2's deepest corner lies in front of p1's face edge1.
f32 EdgeSeparation(const PhysShapePolygon* p1, const Transform2d& xf1, u32 edge1, const PhysShapePolygon* p2,
                   const Transform2d& xf2);
// Keeps the part of the segment in[0]-in[1] where normal · p <= offset;
// returns how many points were written to out (0 to 2).
u32 ClipSegmentToLine(const ClipVertex in[2], const Vec2d& normal, f32 offset, ClipVertex out[2]);
} // namespace ZOR
