#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

// Segment and line tools on Vec2d (32-bit floats). Cross products below are
// the 2D cross a.x b.y - a.y b.x.

namespace ZOR
{
// Squared distance between segments a0-a1 and b0-b1; the optional outputs
// receive the closest points.
f32 Segment_Segment_Dist(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d* closestA = nullptr,
                         Vec2d* closestB = nullptr);

// Whether the segments cross (ends included); point receives the crossing
// and the optional t its parameter along a0-a1. Parallel segments: false.
bool Segment_Segment(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d& point,
                     f32* t = nullptr);

// Crossing of the lines p1 + s d1 and p2 + s d2; false when parallel.
bool Line_Line(const Vec2d& p1, const Vec2d& d1, const Vec2d& p2, const Vec2d& d2, Vec2d& point);

// Crossing of the lines through a0, a1 and through b0, b1; false when
// parallel.
bool intersectionLineLine(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d& point);
// The parameter u of that crossing along a0-a1.
bool intersectionLineLineCoeff(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, f32& u);

// Distance from p to the segment a-b.
f32 PointDistToSegment(const Vec2d& p, const Vec2d& a, const Vec2d& b);
} // namespace ZOR
