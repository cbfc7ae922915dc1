#pragma once

#include "core/math/Spline.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"

// A particle curve: a spline over an input range that maps into an output
// range [m_min, m_max] per component. The life-time curve is fed a
// particle's life fraction, the emit curve the generator's running time.

namespace ZOR
{
class ParCurve : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ParCurve, IRTTIObject, 0xF241D702u)
    ZOR_DECLARE_SERIALIZE()

public:
    ParCurve() = default;

    // A curve is used only when its spline has points and its range is
    // positive.
    bool isActive() const { return m_spline.GetNumPoints() > 0 && m_timeRange > 0.0f; }

    // The curve at input t: the spline at t / range mapped into [min, max]
    // per component; without points, the straight ramp from min to max with
    // t / range clamped to [0, 1].
    f32 getValue(f32 t) const;
    void getValue(Vec2d& out, f32 t) const;
    void getValue(Vec3d& out, f32 t) const;

    // Finite range and outputs, keys finite, in time order and of a known
    // interpolation. False with the fault written to reason.
    bool checkCooked(char* reason, u32 reasonSize) const;

    // 1 / range for a positive range, else 0.
    void computeInvTimeRange() { m_invTimeRange = m_timeRange > 0.0f ? 1.0f / m_timeRange : 0.0f; }

    Spline m_spline;
    f32 m_timeRange = 1.0f;
    f32 m_invTimeRange = 1.0f;
    Vec3d m_min = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_max = Vec3d(1.0f, 1.0f, 1.0f);
};

class ParLifeTimeCurve : public ParCurve
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ParLifeTimeCurve, ParCurve, 0x001E7845u)
    ZOR_DECLARE_SERIALIZE()
};

class EmitLifeTimeCurve : public ParCurve
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EmitLifeTimeCurve, ParCurve, 0x746D3E66u)
    ZOR_DECLARE_SERIALIZE()
};

static_assert(ParCurve::s_classCRC == classIdOf("ParCurve"));
static_assert(ParLifeTimeCurve::s_classCRC == classIdOf("ParLifeTimeCurve"));
static_assert(EmitLifeTimeCurve::s_classCRC == classIdOf("EmitLifeTimeCurve"));
} // namespace ZOR
