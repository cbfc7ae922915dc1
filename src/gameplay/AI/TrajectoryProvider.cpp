#include "gameplay/AI/TrajectoryProvider.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"

#include <cmath>

namespace ZOR
{
namespace
{
// More points than any trail needs; a larger ring is taken for bad input.
constexpr f64 TrajectoryProviderMaxPoints = 1 << 20;
} // namespace

bool TrajectoryProvider::init(f32 length, f32 step, const Vec2d& pos, const Vec2d& dir)
{
    m_points.clear();
    m_writeIndex = 0;
    m_leftover = 0.0f;
    m_head = pos;
    m_step = 0.0f;
    if (!(step > 0.0f))
    {
        ZOR_LOG_ERROR("TrajectoryProvider: step %f is not positive, no trail", static_cast<f64>(step));
        return false;
    }
    const f64 count = std::floor(static_cast<f64>(length) / static_cast<f64>(step)) + 10.0;
    if (!(count >= 1.0 && count <= TrajectoryProviderMaxPoints))
    {
        ZOR_LOG_ERROR("TrajectoryProvider: length %f over step %f gives no usable ring, no trail",
                      static_cast<f64>(length), static_cast<f64>(step));
        return false;
    }
    if (!m_points.resize(static_cast<u32>(count)))
    {
        ZOR_LOG_ERROR("TrajectoryProvider: no memory for %u trail points", static_cast<u32>(count));
        m_points.clear();
        return false;
    }
    m_step = step;
    for (u32 i = 0; i < m_points.size(); ++i)
        m_points[i] = pos - dir * (static_cast<f32>(i) * step);
    return true;
}

const Vec2d& TrajectoryProvider::slotBefore(u64 back) const
{
    const u64 n = m_points.size();
    return m_points[static_cast<u32>((m_writeIndex + n - back % n) % n)];
}

void TrajectoryProvider::update(const Vec2d& pos)
{
    m_head = pos;
    const u32 n = m_points.size();
    if (n == 0)
        return;
    const Vec2d last = slotBefore(1);
    const Vec2d delta = pos - last;
    const f32 d = delta.norm();
    if (!std::isfinite(d))
        return;
    if (!(d > m_step))
    {
        m_leftover = d;
        return;
    }
    // Points go while more than a step remains: ceil(d / step) - 1 of them.
    // The step comes from data: a tiny one asks for more points than the
    // integers hold, and the count is held at their end (the ring keeps its
    // last n points anyway).
    const u64 appended = Math::checkedFloatToInt<u64>(std::ceil(static_cast<f64>(d) / m_step)) - 1;
    const Vec2d dir = delta * (1.0f / d);
    // A ring holds its last n points only: earlier ones would be overwritten.
    const u64 first = appended > n ? appended - n : 0;
    m_writeIndex = static_cast<u32>((m_writeIndex + first) % n);
    for (u64 k = first; k < appended; ++k)
    {
        m_points[m_writeIndex] = last + dir * (static_cast<f32>(k + 1) * m_step);
        m_writeIndex = m_writeIndex + 1 == n ? 0 : m_writeIndex + 1;
    }
    const f32 left = d - static_cast<f32>(appended) * m_step;
    m_leftover = left > 0.0f ? left : 0.0f;
}

Vec2d TrajectoryProvider::getPos(f32 dist) const
{
    if (m_points.empty())
        return m_head;
    if (dist < m_step)
        return m_head + (slotBefore(1) - m_head) * (dist / m_step);
    const f64 r = static_cast<f64>(dist) - m_leftover;
    const f64 steps = r > 0.0 ? r / m_step : 0.0;
    if (!std::isfinite(steps))
        return m_head;
    // Only the slot matters: the whole steps modulo the ring.
    const f64 whole = std::floor(steps);
    const u64 k = static_cast<u64>(std::fmod(whole, static_cast<f64>(m_points.size())));
    const f32 f = static_cast<f32>(steps - whole);
    const Vec2d& a = slotBefore(k + 1);
    const Vec2d& b = slotBefore(k + 2);
    return a + (b - a) * f;
}
} // namespace ZOR
