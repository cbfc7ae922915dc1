#include "engine/display/GFXAdapter_screenTransitionManager.h"

#include <cmath>

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"

namespace ZOR
{
namespace
{
f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}
} // namespace

GFXAdapter* GFXAdapter_screenTransitionManager::adapter() const
{
    return m_adapter ? m_adapter : GFXAdapter::getptr();
}

void GFXAdapter_screenTransitionManager::start(f32 duration, const Color& color, Curve curve)
{
    m_duration = duration;
    m_color = color;
    m_curve = curve;
    m_state = State_Requested;
}

void GFXAdapter_screenTransitionManager::update()
{
    if (m_state == State_Displaying)
    {
        m_elapsed = static_cast<f32>(systemTime() - m_startTime);
        if (m_elapsed > m_duration)
            m_state = State_Finished;
    }
    if (m_state == State_Finished)
        m_state = State_Idle;
}

f32 GFXAdapter_screenTransitionManager::computeFactor(f32 elapsed, f32 duration, u32 curve)
{
    f32 t = elapsed / duration;
    // A zero duration gives NaN or infinity here; both end up limited.
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    if (curve == Curve_FourthRoot)
        t = std::sqrt(std::sqrt(t));
    else if (curve == Curve_FourthPower)
        t = t * t * t * t;
    return t;
}

void GFXAdapter_screenTransitionManager::render()
{
    GFXAdapter* gfx = adapter();
    if (m_state == State_Requested)
    {
        if (gfx)
            gfx->copyScene();
        m_state = State_Displaying;
        m_elapsed = 0.0f;
        // Kept at the clock's precision: the clock counts seconds since
        // 1970, where a float is 128 s coarse, so a 1 s fade started at
        // 1798675200.3 would read 0.8 s elapsed half a second in, and one
        // started 64.1 s past a multiple of 128 would stay at 0 for a minute.
        m_startTime = systemTime();
        return;
    }
    if (isDisplaying() && gfx)
        gfx->drawScreenTransition(computeFactor(m_elapsed, m_duration, m_curve));
}
} // namespace ZOR
