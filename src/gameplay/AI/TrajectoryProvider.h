#pragma once

#include "core/container/SafeArray.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// A trail of the positions an object passed through, kept as a ring of
// points a fixed step apart, so that a chain of bones can be laid along the
// recent path. getPos answers the point a given distance back along the
// trail, from the latest position given.

namespace ZOR
{
class TrajectoryProvider
{
public:
    // A straight trail of floor(length / step) + 10 points from pos back
    // along -dir, ending at pos. A step that is not positive, or a length
    // that gives no ring, is refused (logged): the trail is then empty and
    // only follows the head.
    bool init(f32 length, f32 step, const Vec2d& pos, const Vec2d& dir);
    // Moves the head to pos and appends points every step along the straight
    // line from the newest point while more than a step remains.
    void update(const Vec2d& pos);
    // The point dist back along the trail (the head at 0).
    Vec2d getPos(f32 dist) const;

    f32 getStep() const { return m_step; }
    u32 getPointCount() const { return m_points.size(); }
    const Vec2d& getHead() const { return m_head; }
    f32 getLeftover() const { return m_leftover; }
    u32 getWriteIndex() const { return m_writeIndex; }
    const Vec2d& getPoint(u32 slot) const { return m_points[slot]; }

private:
    // The slot back slots before the write index, cyclically.
    const Vec2d& slotBefore(u64 back) const;

    f32 m_step = 0.0f;
    SafeArray<Vec2d> m_points;
    u32 m_writeIndex = 0;
    Vec2d m_head = Vec2d::Zero();
    // Distance from the newest point to the head, never negative.
    f32 m_leftover = 0.0f;
};
} // namespace ZOR
