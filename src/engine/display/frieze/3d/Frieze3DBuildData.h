#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// The curve of a 3D frieze: one cubic Bezier segment per pair of consecutive
// distinct points of the frieze's point list, each with a table of its arc
// length, and the collision polyline sampled along it. The 3D pieces of
// Frieze3DRuntimeData are bent along these segments.

namespace ZOR
{
class PolyPointList;

// The two roots of a t^2 + b t + c in [low, high]: both roots when the
// discriminant is positive, the double root twice when it is zero, low and
// high when it is negative; each clamped to [low, high], a NaN becoming low.
void getQuadraticZeros(f32 a, f32 b, f32 c, f32 low, f32 high, f32& first, f32& second);

class BezierCurveFrieze3D
{
public:
    static constexpr u32 LengthSteps = 20;

    Vec2d getPointAtT(f32 t) const;
    // Unit tangent; zero where the derivative is 0.00001 long or less.
    Vec2d getTangentAtT(f32 t) const;
    // Fills lengthTable from 20 equal parameter steps and sets length.
    void computeCurveLength();
    // The parameter at a distance along the curve, from the length table
    // (0 at or before the start, 1 at or past the end).
    f32 getTforDist(f32 distance) const;
    // The box of the curve between t0 and t1 (t0 <= t1), extremes included.
    AABB getBoundingBox(f32 t0, f32 t1) const;

    Vec2d m_p0 = Vec2d(0.0f, 0.0f);
    Vec2d m_p1 = Vec2d(0.0f, 0.0f);
    Vec2d m_p2 = Vec2d(0.0f, 0.0f);
    Vec2d m_p3 = Vec2d(0.0f, 0.0f);
    f32 m_length = 0.0f;
    // [i]: length of the polyline through the points at t = 0 .. (i + 1)/20.
    f32 m_lengthTable[LengthSteps] = {};
};

class Frieze3DBuildData
{
public:
    // Samples per unit of curve length of the collision polyline, and the
    // distance from which a sample is kept when simplifying it.
    static constexpr f32 CollisionSamplesPerUnit = 4.0f;
    static constexpr f32 CollisionTolerance = 0.02f;
    // Samples of one curve at most (a longer curve is sampled more coarsely);
    // also the longest run of samples the simplification drops at once, which
    // keeps its cost linear in the sample count on long straight stretches.
    static constexpr u32 MaxCollisionSamples = 4096;
    // Handles reach this share of the distance to the neighbouring point.
    static constexpr f32 HandleRatio = 0.1f;

    Frieze3DBuildData() { reset(); }

    void reset();
    // The curve through the points (a point equal to the one before it is
    // skipped); none with fewer than 2 points (4 when looping, the last one
    // repeating the first).
    void generateBezier(const PolyPointList& points);
    // The open collision polyline along the curve, from its start (or from
    // its end when reversed), simplified to a tolerance of 0.02. Nothing
    // without a curve.
    void generateCollision(PolyPointList& out, bool reverse) const;

    f32 m_totalLength = 0.0f;
    bool m_isLooping = false;
    vector<BezierCurveFrieze3D, MemoryId::mId_Frieze> m_curves;
};
} // namespace ZOR
