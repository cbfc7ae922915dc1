#pragma once

#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Curves of one input with a cooked input transform and output clamp: the
// input is scaled and offset, brought into [x min, x max] (clamped, or
// wrapped with the wrap flag), handed to the subclass's computeValue, then
// scaled, offset, inverted with the invert flag and clamped into
// [y min, y max]. They belong to the level-logic curve helpers; they live in
// the engine because the camera's shake curves and its weight ease derive
// from them.

namespace ZOR
{
class CSerializerObject;

class BaseCurveParams : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseCurveParams, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    BaseCurveParams() = default;
    ~BaseCurveParams() override = default;
    BaseCurveParams(const BaseCurveParams&) = default;
    BaseCurveParams& operator=(const BaseCurveParams&) = default;

    // The transformed, clamped value at x.
    f32 getValue(f32 x) const;
    // The shape at x (the input already transformed): 0 for the base.
    virtual f32 computeValue(f32 x) const
    {
        (void)x;
        return 0.0f;
    }

    f32 m_xOffset = 0.0f;
    f32 m_yOffset = 0.0f;
    f32 m_xScale = 1.0f;
    f32 m_yScale = 1.0f;
    f32 m_xMin = 0.0f;
    f32 m_xMax = 1.0f;
    f32 m_yMin = 0.0f;
    f32 m_yMax = 1.0f;
    bool m_wrapInput = false;
    bool m_invert = false; // runtime: mirrors the value inside [y min, y max]
};

// A logistic S-curve rising from about 0 at 0 to about 1 at 1; no cooked
// fields of its own.
class LogisticParams : public BaseCurveParams
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LogisticParams, BaseCurveParams)
    ZOR_DECLARE_SERIALIZE()

public:
    LogisticParams() = default;
    f32 computeValue(f32 x) const override;
    // The span a curve preview draws.
    virtual f32 getDrawPeriod() const { return 2.0f * (m_xMax - m_xMin); }

    f32 m_amplitude = 1.0f; // runtime
};
} // namespace ZOR
