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
    // A zero resolution maps nothing (no division by zero).
    const f32 sx = resolution.x != 0.0f ? width / resolution.x : 0.0f;
    const f32 sy = resolution.y != 0.0f ? height / resolution.y : 0.0f;
    touch.screenPos = applyScreenMatrix(Vec2d(touch.rawPos.x * sx, touch.rawPos.y * sy));
    touch.screenPrevPos = applyScreenMatrix(Vec2d(touch.rawPrevPos.x * sx, touch.rawPrevPos.y * sy));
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
