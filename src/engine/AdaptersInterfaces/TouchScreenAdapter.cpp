#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR
{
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
    // Screen size times the raw point, over the touch resolution: a touch at
    // the resolution's corner lands exactly on the screen's. A zero
    // resolution maps to 0 (no division by zero).
    auto scale = [](f32 size, f32 raw, f32 touchSize) { return touchSize != 0.0f ? size * raw / touchSize : 0.0f; };
    touch.screenPos = applyScreenMatrix(
        Vec2d(scale(width, touch.rawPos.x, resolution.x), scale(height, touch.rawPos.y, resolution.y)));
    touch.screenPrevPos = applyScreenMatrix(
        Vec2d(scale(width, touch.rawPrevPos.x, resolution.x), scale(height, touch.rawPrevPos.y, resolution.y)));
    touch.screenDelta = touch.screenPos - touch.screenPrevPos;
    touch.resolution = resolution;
}

void TouchScreenAdapter::init(u32 controllerId, bool enabled)
{
    m_controllerId = controllerId;
    m_enabled = enabled;
    if (InputAdapter* input = InputAdapter::getptr())
    {
        input->getTouchSurfacesManager().registerTouchSurface(this);
        m_registered = true;
    }
}
} // namespace ZOR
