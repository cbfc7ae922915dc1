#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR
{
namespace
{
// The graphics adapter's screen matrix; identity while there is no adapter.
Vec2d applyScreenMatrix(const Vec2d& p)
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    if (!gfx)
        return p;
    const f32(*m)[4] = gfx->m_screenMatrix;
    // p' = r3 + r0 * x + r1 * y + r2 * 0, first two components.
    return Vec2d(m[3][0] + m[0][0] * p.x + m[1][0] * p.y, m[3][1] + m[0][1] * p.x + m[1][1] * p.y);
}
} // namespace

TouchScreenAdapter::TouchScreenAdapter() : TouchSurface(0, 0) {}

TouchScreenAdapter::~TouchScreenAdapter()
{
    if (m_registered)
    {
        if (InputAdapter* input = InputAdapter::getptr())
            input->getTouchSurfacesManager().unregisterTouchSurface(this);
    }
}

Vec2d TouchScreenAdapter::getTouchResolution() const
{
    return Vec2d(static_cast<f32>(getScreenWidth()), static_cast<f32>(getScreenHeight()));
}

void TouchScreenAdapter::updateScreenCoordinatesFromRaw(TouchData& touch)
{
    const f32 width = static_cast<f32>(getScreenWidth());
    const f32 height = static_cast<f32>(getScreenHeight());
    const Vec2d resolution = getTouchResolution();
    // A zero resolution maps nothing (no division by zero).
    const f32 sx = resolution.x != 0.0f ? width / resolution.x : 0.0f;
    const f32 sy = resolution.y != 0.0f ? height / resolution.y : 0.0f;
    const Vec2d current(touch.rawCurrent.x * sx, touch.rawCurrent.y * sy);
    const Vec2d previous(touch.rawPrevious.x * sx, touch.rawPrevious.y * sy);
    touch.screenCurrent = applyScreenMatrix(current);
    touch.screenPrevious = applyScreenMatrix(previous);
    touch.delta = touch.screenCurrent - touch.screenPrevious;
    touch.resolution = resolution;
}

void TouchScreenAdapter::init(u32 index, bool enabled)
{
    m_index = static_cast<i32>(index);
    m_enabled = enabled;
    if (InputAdapter* input = InputAdapter::getptr())
    {
        input->getTouchSurfacesManager().registerTouchSurface(this);
        m_registered = true;
    }
}

} // namespace ZOR
