#include "engine/zinput/TouchSurface.h"

#include "core/log/Log.h"

namespace ZOR
{
TouchSurface::TouchSurface(u32 touchWidth, u32 touchHeight) : m_touchWidth(touchWidth), m_touchHeight(touchHeight) {}

TouchSurface::~TouchSurface() = default;

void TouchSurface::update()
{
    clearTouches();
}

void TouchSurface::postUpdate() {}

Vec2d TouchSurface::getTouchResolution() const
{
    return Vec2d(static_cast<f32>(m_touchWidth), static_cast<f32>(m_touchHeight));
}

void TouchSurface::setTouchCoordinates(u32 index, const Vec2d& position, bool pressed)
{
    TouchData touch;
    touch.index = index;
    touch.pressed = pressed;
    touch.rawCurrent = position;
    touch.rawPrevious = position;
    touch.screenCurrent = position;
    touch.screenPrevious = position;
    touch.resolution = getTouchResolution();
    pushCookedTouchCoordinates(touch);
}

void TouchSurface::pushCookedTouchCoordinates(TouchData& touch)
{
    ++m_totalTouches;
    m_lastTouch = touch;
    if (!m_touches.push_back(touch))
        ZOR_LOG_ERROR("[TouchSurface] no memory for touch %u", touch.index);
}

void TouchSurface::pushTouchCoordinates(u32 index, const Vec2d& previous, const Vec2d& current, bool pressed)
{
    TouchData touch;
    touch.index = index;
    touch.pressed = pressed;
    touch.rawPrevious = previous;
    touch.rawCurrent = current;
    updateScreenCoordinatesFromRaw(touch);
    pushCookedTouchCoordinates(touch);
}

void TouchSurface::updateScreenCoordinatesFromRaw(TouchData& touch)
{
    touch.screenCurrent = touch.rawCurrent;
    touch.screenPrevious = touch.rawPrevious;
    touch.delta = touch.screenCurrent - touch.screenPrevious;
    touch.resolution = getTouchResolution();
}

void TouchSurfacesManager::registerTouchSurface(TouchSurface* surface)
{
    if (!surface || m_surfaces.find(surface) < m_surfaces.size())
        return;
    if (!m_surfaces.push_back(surface))
        ZOR_LOG_ERROR("[TouchSurfacesManager] no memory to register a touch surface");
}

void TouchSurfacesManager::unregisterTouchSurface(TouchSurface* surface)
{
    const u32 index = m_surfaces.find(surface);
    if (index < m_surfaces.size())
        m_surfaces.erase(m_surfaces.begin() + index);
}

void TouchSurfacesManager::update()
{
    for (u32 i = 0; i < m_surfaces.size(); ++i)
        m_surfaces[i]->update();
}

void TouchSurfacesManager::postUpdate()
{
    for (u32 i = 0; i < m_surfaces.size(); ++i)
        m_surfaces[i]->postUpdate();
}
} // namespace ZOR
