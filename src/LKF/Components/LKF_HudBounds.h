#pragma once

#include "core/math/Vec2d.h"

// The screen rectangle of a HUD element, as its screen sets it while the
// element is shown: corner A is the top-left one (smallest x, largest y),
// corner B the bottom-right one. Absent until set.

namespace ZOR
{
class LKF_HudBounds
{
public:
    void set(const Vec2d& cornerA, const Vec2d& cornerB)
    {
        m_cornerA = cornerA;
        m_cornerB = cornerB;
        m_set = true;
    }
    void clear() { m_set = false; }
    bool isSet() const { return m_set; }
    // The corners when set; false (corners untouched) otherwise.
    bool get(Vec2d& cornerA, Vec2d& cornerB) const
    {
        if (!m_set)
            return false;
        cornerA = m_cornerA;
        cornerB = m_cornerB;
        return true;
    }
    // Bounds included; never true while absent.
    bool contains(const Vec2d& point) const
    {
        return m_set && m_cornerA.x <= point.x && point.x <= m_cornerB.x && m_cornerB.y <= point.y &&
               point.y <= m_cornerA.y;
    }

private:
    Vec2d m_cornerA;
    Vec2d m_cornerB;
    bool m_set = false;
};
} // namespace ZOR
