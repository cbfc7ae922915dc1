#include "gameplay/Components/UI/DragScrolling.h"

#include <cmath>

namespace ZOR
{
namespace
{
f32 signOf(f32 v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}
} // namespace

void DragScrolling::clearTransition()
{
    m_transition = Transition_None;
    m_progress = -1.0f;
    m_transitionDistance = 0.0f;
    m_transitionDuration = 0.0f;
}

void DragScrolling::dragReset(f32 x)
{
    m_speed = 0.0f;
    m_lastPosition = x;
    m_isDragging = false;
    m_dragDistance = 0.0f;
    m_lastDelta = 0.0f;
    m_prevTransition = Transition_None;
    clearTransition();
}

void DragScrolling::transitionCancel()
{
    m_prevTransition = Transition_None;
    clearTransition();
}

bool DragScrolling::dragMove(f32 x)
{
    const f32 delta = x - m_lastPosition;
    m_lastPosition = x;
    clearTransition();
    m_dragDistance += delta;
    if (m_isDragging)
    {
        m_lastDelta = delta;
        return true;
    }
    if (std::fabs(m_dragDistance) > m_dragThreshold)
    {
        m_isDragging = true;
        return true;
    }
    return false;
}

bool DragScrolling::dragEnd(f32 x)
{
    const f32 delta = x - m_lastPosition;
    m_lastPosition = x;
    if (m_isDragging)
    {
        m_lastDelta = delta;
        m_dragDistance += delta;
        m_isDragging = false;
        return true;
    }
    m_speed = 0.0f;
    m_dragDistance = 0.0f;
    m_lastDelta = 0.0f;
    return false;
}

void DragScrolling::dragTo(f32 from, f32 to)
{
    const f32 c = std::fabs(to - from);
    const f32 v = signOf(to - from) * std::sqrt(c * 1000.0f * m_deceleration);
    momentumSpeed(v, c, c);
    m_transition = Transition_ScrollTo;
    m_progress = 0.0f;
}

bool DragScrolling::transitionIsJustEnd() const
{
    return m_prevTransition != Transition_None && m_transition == Transition_None && m_progress == 1.0f;
}

f64 DragScrolling::damping(f32 t) const
{
    const f64 s = 1.0 - std::fabs(static_cast<f64>(t));
    const f64 r = 1.0 - s;
    return r * r * r * m_curve[0] + 3.0 * r * r * s * m_curve[1] + 3.0 * r * s * s * m_curve[2] +
           s * s * s * m_curve[3];
}

void DragScrolling::momentumSpeed(f32 v, f32 roomNeg, f32 roomPos)
{
    if (v == 0.0f)
    {
        m_transitionDistance = 0.0f;
        m_transitionDuration = 0.0f;
        return;
    }
    const f32 natural = v * v / m_deceleration / 1000.0f;
    f32 speed = std::fabs(v);
    f32 distance = natural;
    if (v > 0.0f && natural > roomPos)
    {
        distance = roomPos;
        speed = std::fabs(v) * roomPos / natural;
    }
    else if (v < 0.0f && natural > roomNeg)
    {
        distance = roomNeg;
        speed = std::fabs(v) * roomNeg / natural;
    }
    m_transitionDistance = signOf(v) * distance;
    m_transitionDuration = speed / (m_momentumDurationFactor * 1000.0f);
}

f32 DragScrolling::dragUpdate(f32 pos, f32 min, f32 max, f32 step, f32 dt)
{
    const i32 entry = m_transition;
    f32 result = pos;
    if (entry != Transition_None)
    {
        const f64 before = damping(m_progress);
        if (m_transitionDuration == 0.0f)
            m_progress = 1.0f;
        else
            m_progress += dt / m_transitionDuration;
        if (m_progress >= 1.0f)
        {
            m_progress = 1.0f;
            m_transition = Transition_None;
        }
        const f64 after = damping(m_progress);
        result = static_cast<f32>(std::fabs(after - before) * m_transitionDistance + pos);
        if (m_progress == 1.0f)
            result = std::floor(result + 0.5f);
    }
    else if (m_isDragging)
    {
        if (dt != 0.0f)
            m_speed = m_speed * (1.0f - m_speedSmoothing) + m_speedSmoothing * m_lastDelta / dt;
        const f32 p = pos + m_lastDelta;
        const f32 r = m_overscrollResistance;
        if (m_overscrollMargin == 0.0f)
            result = p;
        else if (p < min)
            result = min + ((pos - min) * r + m_lastDelta) / r;
        else if (p > max)
            result = max + ((pos - max) * r + m_lastDelta) / r;
        else
            result = p;
    }
    else if (std::fabs(m_speed) > 0.01f)
    {
        if (min < pos && pos < max)
        {
            const f32 roomNeg = std::fabs(min - pos) + m_overscrollMargin;
            const f32 roomPos = m_overscrollMargin + std::fabs(max - pos);
            f32 v = m_speed;
            if (step != 0.0f)
            {
                const f32 k = m_speed < 0.0f ? std::floor(pos / step) : std::ceil(pos / step);
                const f32 d = k * step - pos;
                v = signOf(d) * std::sqrt(std::fabs(d) * 1000.0f * m_deceleration);
            }
            momentumSpeed(v, roomNeg, roomPos);
            m_transition = Transition_Momentum;
            m_progress = 0.0f;
        }
        m_speed = 0.0f;
        m_dragDistance = 0.0f;
        m_lastDelta = 0.0f;
    }
    else
    {
        const bool chained = m_prevTransition != Transition_None;
        const f32 f = chained ? 0.5f : 1.0f;
        bool settle = true;
        f32 target = 0.0f;
        if (pos < min)
            target = min - pos;
        else if (pos > max)
            target = max - pos;
        else if (step != 0.0f)
        {
            target = std::floor(pos / step + 0.5f) * step - pos;
            settle = std::fabs(target) > 0.01f;
        }
        else
            settle = false;
        if (settle)
        {
            m_transition = chained ? Transition_ChainedSettle : Transition_Settle;
            m_progress = chained ? -1.0f : 0.0f;
            m_transitionDistance = f * target;
            m_transitionDuration = f * m_snapDuration;
        }
    }
    m_prevTransition = entry;
    return result;
}
} // namespace ZOR
