#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Curves of one input with a cooked input transform and output clamp: the
// input is scaled and offset, clamped into [x min, x max] (wrapped instead
// with the loop flag), handed to the subclass's computeValue, then scaled,
// offset, inverted with the invert flag and clamped into [y min, y max].
// They belong to the level-logic curve helpers; they live in the engine
// because the camera's shake curves and its weight ease derive from them.

namespace ZOR
{
class CSerializerObject;

class BaseCurveParams
{
public:
    BaseCurveParams() = default;
    virtual ~BaseCurveParams() = default;
    BaseCurveParams(const BaseCurveParams&) = default;
    BaseCurveParams& operator=(const BaseCurveParams&) = default;

    ZOR_DECLARE_SERIALIZE_STRUCT(BaseCurveParams)

public:
    // The transformed, clamped value at t.
    f32 getValue(f32 t) const;
    // The raw curve at x (the input already transformed).
    virtual f32 computeValue(f32 x) const
    {
        return x;
    }

    f32 m_inputOffset = 0.0f;
    f32 m_outputOffset = 0.0f;
    f32 m_inputScale = 1.0f;
    f32 m_outputScale = 1.0f;
    f32 m_xMin = 0.0f;
    f32 m_xMax = 1.0f;
    f32 m_yMin = 0.0f;
    f32 m_yMax = 1.0f;
    bool m_loop = false;
    bool m_invert = false; // runtime: mirrors the value inside [y min, y max]
};

// A logistic S-curve rising from about 0 at 0 to about 1 at 1; no cooked
// fields of its own.
class LogisticParams : public BaseCurveParams
{
public:
    LogisticParams() = default;
    f32 computeValue(f32 x) const override;
};
} // namespace ZOR
