#pragma once

#include "core/math/BezierCurve4.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// The engine's side of a branch of a bezier tree: its current curve and the
// length of that curve that has grown. The game's branch lays the curve
// through its nodes and moves the grown length.

namespace ZOR
{
class BezierBranch
{
public:
    BezierBranch() = default;
    BezierBranch(const BezierBranch&) = delete;
    BezierBranch& operator=(const BezierBranch&) = delete;
    virtual ~BezierBranch() = default;

    const BezierCurve4<Vec3d>& getCurve() const { return m_curve; }
    f32 getGrownLength() const { return m_grownLength; }

protected:
    BezierCurve4<Vec3d> m_curve;
    f32 m_grownLength = 0.0f;
};
} // namespace ZOR
