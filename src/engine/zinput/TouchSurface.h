#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// Touch surfaces: a surface receives raw touch points from the platform,
// turns them into screen positions and keeps the touches of the current
// frame. The touch-surface manager, embedded in the input adapter, holds the
// registered surfaces and runs their per-frame update. Action mapping and
// gesture handling come with the input manager.

namespace ZOR
{
struct TouchData
{
    u32 index = 0;
    bool pressed = false;
    // Raw points as the platform reports them.
    Vec2d rawCurrent;
    Vec2d rawPrevious;
    // Screen positions, delta and resolution computed from the raw points.
    Vec2d screenCurrent;
    Vec2d screenPrevious;
    Vec2d delta;
    Vec2d resolution;
};

class TouchSurface
{
public:
    TouchSurface(u32 touchWidth, u32 touchHeight);
    virtual ~TouchSurface();

    TouchSurface(const TouchSurface&) = delete;
    TouchSurface& operator=(const TouchSurface&) = delete;

    // Start of a frame: the touches of the previous frame are forgotten.
    virtual void update();
    // End of a frame: nothing further to do for a plain surface.
    virtual void postUpdate();
    virtual Vec2d getTouchResolution() const;
    // A touch already in screen coordinates.
    virtual void setTouchCoordinates(u32 index, const Vec2d& position, bool pressed);
    // Stores a touch whose screen coordinates are filled.
    virtual void pushCookedTouchCoordinates(TouchData& touch);
    // A raw touch: previous and current points, pressed or released. The
    // screen coordinates are computed, then the touch is stored.
    virtual void pushTouchCoordinates(u32 index, const Vec2d& previous, const Vec2d& current, bool pressed);
    // Raw to screen coordinates; a plain surface copies the raw points.
    virtual void updateScreenCoordinatesFromRaw(TouchData& touch);

    i32 getIndex() const { return m_index; }
    u32 getTouchCount() const { return m_touches.size(); }
    const TouchData& getTouch(u32 i) const { return m_touches[i]; }
    // Every touch pushed since the surface was made, and the last one (for
    // the host's checks).
    u64 getTotalTouchCount() const { return m_totalTouches; }
    const TouchData& getLastTouch() const { return m_lastTouch; }

protected:
    void clearTouches() { m_touches.clear(); }

    u32 m_touchWidth;
    u32 m_touchHeight;
    i32 m_index = -1;
    vector<TouchData> m_touches;
    u64 m_totalTouches = 0;
    TouchData m_lastTouch;
};

class TouchSurfacesManager
{
public:
    TouchSurfacesManager() = default;
    ~TouchSurfacesManager() = default;

    TouchSurfacesManager(const TouchSurfacesManager&) = delete;
    TouchSurfacesManager& operator=(const TouchSurfacesManager&) = delete;

    // A surface registered twice is kept once.
    void registerTouchSurface(TouchSurface* surface);
    void unregisterTouchSurface(TouchSurface* surface);
    void update();
    void postUpdate();

    u32 getSurfaceCount() const { return m_surfaces.size(); }
    TouchSurface* getSurface(u32 i) const { return m_surfaces[i]; }

private:
    vector<TouchSurface*> m_surfaces;
};
} // namespace ZOR
