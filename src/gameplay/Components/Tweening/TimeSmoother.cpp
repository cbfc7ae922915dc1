#include "gameplay/Components/Tweening/TimeSmoother.h"

#include "gameplay/Components/Tweening/TweenCoordinates.h"

#include <cmath>

namespace ZOR
{
void TimeSmoother::init(f32 totalTime, f32 length)
{
    m_totalTime = totalTime;
    m_length = length;
    const f32 cruiseTime = totalTime - m_accelTime - m_decelTime;
    const f32 weightedTime = totalTime - m_accelTime * 0.5f - m_decelTime * 0.5f;
    if (cruiseTime < -k_tweenSmall || weightedTime <= 0.0f)
    {
        m_length = 0.0f;
        return;
    }
    const f32 v = (length - m_accelTime * m_startSpeed * 0.5f - m_decelTime * m_endSpeed * 0.5f) / weightedTime;
    m_cruiseSpeed = v;
    m_accelDistance = m_accelTime * 0.5f * (v + m_startSpeed);
    m_cruiseDistance = length - m_accelDistance - m_decelTime * 0.5f * (m_endSpeed + v);
    m_acceleration = m_accelTime != 0.0f ? (v - m_startSpeed) / m_accelTime : 0.0f;
    m_deceleration = m_decelTime != 0.0f ? (m_endSpeed - v) / m_decelTime : 0.0f;
}

f32 TimeSmoother::getSmoothedT(f32 u) const
{
    if (std::fabs(m_length) <= k_tweenSmall)
        return u;
    const f32 t = m_totalTime * u;
    f32 distance;
    if (t < m_accelTime)
        distance = t * m_startSpeed + t * t * m_acceleration * 0.5f;
    else if (t <= m_totalTime - m_decelTime)
        distance = m_accelDistance + (t - m_accelTime) * m_cruiseSpeed;
    else
    {
        const f32 d = t - (m_totalTime - m_decelTime);
        distance = m_accelDistance + m_cruiseDistance + d * m_cruiseSpeed + d * d * m_deceleration * 0.5f;
    }
    return distance / m_length;
}
} // namespace ZOR
