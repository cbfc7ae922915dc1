#pragma once

#include "core/types.h"
#include "engine/zinput/TouchSurface.h"

// The touch screen as a touch surface. Raw touches are scaled from the touch
// resolution to the screen size and then mapped through the graphics
// adapter's screen matrix (identity while no graphics adapter exists).

namespace ZOR
{
class TouchScreenAdapter : public TouchSurface
{
public:
    TouchScreenAdapter();
    // Unregisters the surface from the input adapter's touch-surface manager
    // when the input adapter exists.
    ~TouchScreenAdapter() override;

    // The screen size.
    Vec2d getTouchResolution() const override;
    void updateScreenCoordinatesFromRaw(TouchData& touch) override;

    // Stores the controller id and the switch, then registers the surface
    // with the input adapter's touch-surface manager.
    virtual void init(u32 controllerId, bool enabled);
    virtual u32 getScreenWidth() const = 0;
    virtual u32 getScreenHeight() const = 0;

    bool isEnabled() const { return m_enabled; }

protected:
    bool m_enabled = true;
    bool m_registered = false;
};
} // namespace ZOR
