#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// A curve of control points on [0, 1]: cubic Hermite pieces between points
// ordered by x. Cooked as a list of points (x, y, in tangent, out tangent);
// an out tangent of the largest float in cooked data stands for the in
// tangent.

namespace ZOR
{
struct Curve2DControlPoint
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Curve2DControlPoint)

    // Serializer option that keeps the out-tangent marker as it is read.
    static constexpr u32 SameTangentsKept = 0x04;

    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 m_inTangent = 0.0f;
    f32 m_outTangent = 0.0f;
};

class Curve2D
{
public:
    ZOR_DECLARE_SERIALIZE_STRUCT(Curve2D)

    // The value at x clamped into [0, 1]; 0 for fewer than two points.
    f32 getValue(f32 x) const;

    vector<Curve2DControlPoint, MemoryId::mId_Vector> m_points;
};
} // namespace ZOR
