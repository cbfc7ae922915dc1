#pragma once

#include "core/math/Color.h"
#include "core/types.h"

// A screen transition freezes the last picture and blends it away over a
// given time, above everything else drawn. The graphics adapter owns one:
// its frame start advances the clock (update) and the 2D step renders it
// after the 2D buckets (render). Copying the picture and drawing it with a
// factor are the platform adapter's copyScene and drawScreenTransition.

namespace ZOR
{
class GFXAdapter;

class GFXAdapter_screenTransitionManager
{
public:
    enum State : u32
    {
        State_None = 0,
        State_Idle = 1,
        State_Requested = 2,
        State_Displaying = 3,
        State_DisplayingHold = 4,
        State_Finished = 5,
    };

    enum Curve : u32
    {
        Curve_Linear = 0,
        Curve_FourthRoot = 1,
        Curve_FourthPower = 2,
    };

    // 'adapter' receives copyScene and drawScreenTransition; null means the
    // engine's graphics adapter.
    explicit GFXAdapter_screenTransitionManager(GFXAdapter* adapter = nullptr) : m_adapter(adapter) {}

    // Arms a transition: the next render copies the scene and starts the
    // clock; it then fades over 'duration' seconds along 'curve'.
    void start(f32 duration, const Color& color = Color(0.0f, 0.0f, 0.0f, 1.0f), Curve curve = Curve_Linear);

    // Once per frame: while displaying, measures the elapsed time; past the
    // duration the transition finishes and goes idle in the same call.
    void update();
    // After the 2D buckets: a requested transition copies the scene (drawing
    // nothing); a displaying one draws the copy with the curve's factor.
    void render();

    bool isDisplaying() const { return m_state == State_Displaying || m_state == State_DisplayingHold; }
    u32 getState() const { return m_state; }
    f32 getElapsed() const { return m_elapsed; }
    f32 getDuration() const { return m_duration; }
    const Color& getColor() const { return m_color; }
    u32 getCurve() const { return m_curve; }

    // Factor drawn for 'elapsed' seconds of 'duration' along 'curve'
    // (limited to 0..1 before the curve).
    static f32 computeFactor(f32 elapsed, f32 duration, u32 curve);

private:
    GFXAdapter* adapter() const;

    u32 m_state = State_None;
    i32 m_reservedA = -1;
    u32 m_reservedB = 0;
    f32 m_duration = 0.0f;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    u32 m_curve = Curve_Linear;
    f32 m_elapsed = 0.0f;
    f64 m_startTime = 0.0;
    GFXAdapter* m_adapter;
};
} // namespace ZOR
